/*
 * Keeps disc blocks in a sparse map: a write replaces the whole block, and reading an absent one
 * stores nothing.
 */
#include "sim/ScreenStore.h"

namespace kel::sim {

ScreenStore::Block ScreenStore::Read(std::uint16_t block) const {
    const auto found = written_.find(block);
    if (found != written_.end()) return found->second;
    Block blank;
    blank.fill(' ');
    return blank;
}

void ScreenStore::Write(std::uint16_t block, const Block& bytes) {
    written_[block] = bytes;
}

}  // namespace kel::sim
