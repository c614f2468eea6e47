// ALLOCATE, FREE and RESIZE over a heap of blocks in the memory image.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <algorithm>

namespace kel::sim {

using namespace layout;

namespace {

constexpr std::uint16_t kUsedBit = 1;
constexpr std::uint16_t kBlockHeader = 2;  // a cell: the block's size with the used bit

}  // namespace

// First fit over the blocks of the heap; a block too big is split. Gives the
// address of the data, 0 when no block is free and large enough.
std::uint16_t Forth::Words::HeapAllocate(Forth& f, std::uint16_t size) {
    const std::uint32_t need = (static_cast<std::uint32_t>(size) + kBlockHeader + 1) & ~1u;
    for (std::uint32_t at = kHeapStart; at < kHeapEnd;) {
        const std::uint16_t header = f.Cell(static_cast<std::uint16_t>(at));
        std::uint32_t length = header & ~kUsedBit;
        if (length == 0) break;  // a damaged heap ends the walk
        if (!(header & kUsedBit)) {
            // Join the free blocks that follow.
            for (std::uint32_t next = at + length; next < kHeapEnd;) {
                const std::uint16_t nextHeader = f.Cell(static_cast<std::uint16_t>(next));
                if ((nextHeader & kUsedBit) || nextHeader == 0) break;
                length += nextHeader;
                next += nextHeader;
            }
            if (length >= need) {
                if (length - need >= 2 * kBlockHeader) {
                    f.SetCell(static_cast<std::uint16_t>(at + need),
                              static_cast<std::uint16_t>(length - need));
                    length = need;
                }
                f.SetCell(static_cast<std::uint16_t>(at),
                          static_cast<std::uint16_t>(length | kUsedBit));
                return static_cast<std::uint16_t>(at + kBlockHeader);
            }
            f.SetCell(static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(length));
        }
        at += length;
    }
    return 0;
}

// The header address of the used block whose data starts at address, or 0.
std::uint16_t Forth::Words::HeapBlockOf(Forth& f, std::uint16_t address) {
    for (std::uint32_t at = kHeapStart; at < kHeapEnd;) {
        const std::uint16_t header = f.Cell(static_cast<std::uint16_t>(at));
        const std::uint32_t length = header & ~kUsedBit;
        if (length == 0) break;
        if (at + kBlockHeader == address)
            return (header & kUsedBit) ? static_cast<std::uint16_t>(at) : 0;
        at += length;
    }
    return 0;
}

bool Forth::Words::HeapFree(Forth& f, std::uint16_t address) {
    const std::uint16_t block = HeapBlockOf(f, address);
    if (block == 0) return false;
    f.SetCell(block, static_cast<std::uint16_t>(f.Cell(block) & ~kUsedBit));
    return true;
}

const Forth::Primitive Forth::Words::kMemoryAllocation[] = {
    {"ALLOCATE",
     [](Forth& f) {
         const std::uint16_t address = HeapAllocate(f, f.Pop());
         f.Push(address);
         f.Push(address == 0 ? static_cast<std::uint16_t>(-59) : 0);
     },
     kAnsOnly},
    {"FREE", [](Forth& f) { f.Push(HeapFree(f, f.Pop()) ? 0 : static_cast<std::uint16_t>(-60)); },
     kAnsOnly},
    {"RESIZE",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t size = f.Pop(), old = f.Pop();
         if (old == 0) {
             const std::uint16_t address = HeapAllocate(f, size);
             f.Push(address);
             f.Push(address == 0 ? static_cast<std::uint16_t>(-61) : 0);
             return;
         }
         const std::uint16_t block = HeapBlockOf(f, old);
         if (block == 0) {
             f.Push(old);
             f.Push(static_cast<std::uint16_t>(-61));
             return;
         }
         const std::uint16_t oldSize =
             static_cast<std::uint16_t>((f.Cell(block) & ~kUsedBit) - kBlockHeader);
         // A new block first, so that a failure leaves the old one as it was.
         const std::uint16_t address = HeapAllocate(f, size);
         if (address == 0) {
             f.Push(old);
             f.Push(static_cast<std::uint16_t>(-61));
             return;
         }
         Copy(f, old, address, std::min(oldSize, size), false);
         HeapFree(f, old);
         f.Push(address);
         f.Push(0);
     },
     kAnsOnly},
};

void Forth::Words::AddHeapWords(std::vector<Primitive>& to) {
    Append(to, kMemoryAllocation);
}

}  // namespace kel::sim
