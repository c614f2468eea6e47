#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kel::sim {

// The three resident Forth systems a board may run. They differ in where the
// user dictionary starts and in what ' (tick) leaves on the stack.
enum class BoardType { Kel4810Ans, Kel4810Fig, Kel7731Fig };

// "4810ANS", "4810Fig" or "7731Fig" (case-insensitive); nothing for other text.
std::optional<BoardType> ParseBoardType(const std::string& code);
std::string BoardTypeCode(BoardType type);

// First address of the user dictionary after COLD: where uploads expect programs.
std::uint16_t UserDictionaryStart(BoardType type);

// ANS Forth: ' gives the code field; fig-Forth: the parameter field.
bool TickGivesCodeField(BoardType type);

}  // namespace kel::sim
