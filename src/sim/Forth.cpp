// The machine itself: its memory image and stacks, and COLD, which builds the
// kernel dictionary from the word tables (ForthWordTables.h) and the kernel
// source.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <stdexcept>

namespace kel::sim {

using namespace layout;

// Push and Rpush refuse to grow past the reserved sizes, so a push never reallocates and
// references from Top and Rtop stay valid across it.
Forth::Forth(BoardType type) : type_(type) {
    stack_.reserve(kStackCells);
    returnStack_.reserve(kReturnStackCells);
    Cold();
}

// Bytes 12 34 (hex) read as 0x1234. The address wraps at 16 bits: the cell at 0xFFFF has its low
// byte at 0.
std::uint16_t Forth::Cell(std::uint16_t a) const {
    return static_cast<std::uint16_t>(memory_[a] << 8 | memory_[static_cast<std::uint16_t>(a + 1)]);
}

void Forth::SetCell(std::uint16_t a, std::uint16_t v) {
    memory_[a] = static_cast<std::uint8_t>(v >> 8);
    memory_[static_cast<std::uint16_t>(a + 1)] = static_cast<std::uint8_t>(v);
}

std::uint16_t Forth::Here() const {
    return Cell(kDp);
}

// The sum is made in int so that overflow shows: 0xFFFE + 2 is 65536 and throws, with DP
// unchanged. A negative n gives space back.
void Forth::Allot(int n) {
    const int next = Here() + n;
    if (next > 0xFFFF || next < 0) throw ForthError{"dictionary full"};
    SetCell(kDp, static_cast<std::uint16_t>(next));
}

// Allot comes before the store, so a full dictionary throws with no byte written.
void Forth::Comma(std::uint16_t v) {
    const std::uint16_t at = Here();
    Allot(2);
    SetCell(at, v);
}

void Forth::CommaByte(std::uint8_t v) {
    const std::uint16_t at = Here();
    Allot(1);
    memory_[at] = v;
}

void Forth::Push(std::uint16_t v) {
    if (stack_.size() >= kStackCells) throw ForthError{"stack full"};
    stack_.push_back(v);
}

std::uint16_t Forth::Pop() {
    if (stack_.empty()) throw ForthError{"stack empty"};
    const std::uint16_t v = stack_.back();
    stack_.pop_back();
    return v;
}

std::uint16_t& Forth::Top() {
    if (stack_.empty()) throw ForthError{"stack empty"};
    return stack_.back();
}

void Forth::Need(std::size_t n) const {
    if (stack_.size() < n) throw ForthError{"stack empty"};
}

// The high cell ends on top: 0x00012345 pushes 0x2345, then 1.
void Forth::PushDouble(std::uint32_t d) {
    Push(static_cast<std::uint16_t>(d));
    Push(static_cast<std::uint16_t>(d >> 16));
}

std::uint32_t Forth::PopDouble() {
    // Checked before the first Pop, so a lone cell is still on the stack when the error is thrown.
    Need(2);
    const std::uint32_t high = Pop();
    const std::uint32_t low = Pop();
    return high << 16 | low;
}

void Forth::Rpush(std::uint16_t v) {
    if (returnStack_.size() >= kReturnStackCells) throw ForthError{"return stack full"};
    returnStack_.push_back(v);
}

std::uint16_t Forth::Rpop() {
    if (returnStack_.empty()) throw ForthError{"return stack empty"};
    const std::uint16_t v = returnStack_.back();
    returnStack_.pop_back();
    return v;
}

std::uint16_t& Forth::Rtop(std::size_t fromTop) {
    if (returnStack_.size() <= fromTop) throw ForthError{"return stack empty"};
    return returnStack_[returnStack_.size() - 1 - fromTop];
}

std::vector<std::int16_t> Forth::Stack() const {
    std::vector<std::int16_t> out;
    for (std::uint16_t v : stack_) out.push_back(static_cast<std::int16_t>(v));
    return out;
}

// The token is the primitive's index in primitives_, and becomes the code field's value. A
// primitive skipped here still uses up its index, so tokens are the same on every board type.
void Forth::DefinePrimitive(const Primitive& p, std::uint16_t token) {
    const bool fig = !TickGivesCodeField(type_);
    if ((p.flags & kAnsOnly) && fig) return;
    if ((p.flags & kFigOnly) && !fig) return;
    if (p.flags & kNoHeader) return;
    CreateHeader(p.name, token);
    const bool immediate =
        (p.flags & kImmediate) || ((p.flags & kImmediateOnFig) && !TickGivesCodeField(type_));
    // Sets the flag in the byte kLast points at, so it has to follow CreateHeader before another
    // header is made.
    if (immediate) memory_[Cell(kLast)] |= kImmediateFlag;
}

void Forth::InstallKernel() {
    primitives_.clear();
    for (const Words::AddGroup addGroup : Words::kGroupsInTokenOrder) addGroup(primitives_);
    for (std::size_t i = 0; i < primitives_.size(); ++i)
        DefinePrimitive(primitives_[i], static_cast<std::uint16_t>(i));
    SetCell(kCatchReturn, XtOf("(END-CATCH)"));
    CompileKernelSource();
    Words::InstallFigWords(*this);
    // Thrown as a logic_error, not a ForthError: an oversized kernel is a fault in the program,
    // not in a Forth line.
    if (Here() > kKernelEnd) throw std::logic_error("kernel dictionary too large");
}

// Resets the memory variables before InstallKernel, which needs DP and an empty wordlist to build
// on. The flash, clock, screens and the queue of received keys are not reset here, so bytes
// already waiting are still there afterwards.
void Forth::Cold() {
    memory_.fill(0);
    stack_.clear();
    returnStack_.clear();
    floats_.clear();
    SetCell(kBase, 10);
    SetCell(kState, 0);
    SetCell(kDp, kKernelStart);
    SetCell(kContext, kForthHead);
    SetCell(kCurrent, kForthHead);
    SetCell(kForthHead, 0);
    SetCell(kOrderCount, 1);
    SetCell(kWordlistLink, 0);
    // The heap: one free block over the whole area (a cell of size, low bit set when used).
    SetCell(kHeapStart, static_cast<std::uint16_t>(kHeapEnd - kHeapStart));
    catchFrames_.clear();
    localFrames_.clear();
    ClearCompileLocals();
    substitutions_.clear();
    SetCell(kSourceAddress, kTib);
    SetCell(kSourceLength, 0);
    output_.clear();
    ip_ = 0;
    suspended_ = Suspension::None;
    nestedDepth_ = 0;
    topRunning_ = false;
    skipDepth_ = 0;
    commentOpen_ = false;
    defining_ = false;
    lineActive_ = false;
    InstallKernel();
    // Cleared again to drop anything printed while the kernel was being built.
    output_.clear();
    // Moved last: the kernel is laid down from kKernelStart, and only then does HERE jump to where
    // user programs begin.
    SetCell(kDp, UserDictionaryStart(type_));
}

}  // namespace kel::sim
