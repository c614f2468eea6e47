/*
 * Maps a board type to its user dictionary start and its tick behaviour.
 */
#include "sim/BoardType.h"

namespace kel::sim {

std::uint16_t UserDictionaryStart(BoardType type) {
    return type == BoardType::Kel7731Fig ? 0x8000 : 0x8800;
}

bool TickGivesCodeField(BoardType type) {
    return type == BoardType::Kel4810Ans;
}

}  // namespace kel::sim
