#pragma once

#include "core/base/BoardType.h"

#include <cstdint>

namespace kel::sim {

using kel::BoardType;

// The three resident Forth systems (kel::BoardType) differ on the board in
// where the user dictionary starts and in what ' (tick) leaves on the stack.

// First address of the user dictionary after COLD: where uploads expect programs.
std::uint16_t UserDictionaryStart(BoardType type);

// ANS Forth: ' gives the code field; fig-Forth: the parameter field.
bool TickGivesCodeField(BoardType type);

}  // namespace kel::sim
