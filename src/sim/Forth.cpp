// The machine itself: its memory image and stacks, and COLD, which builds the
// kernel dictionary from the word tables (ForthWordTables.h) and the kernel
// source.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <stdexcept>

namespace kel::sim {

using namespace layout;

Forth::Forth(BoardType type) : type_(type) {
    stack_.reserve(kStackCells);
    returnStack_.reserve(kReturnStackCells);
    Cold();
}

std::uint16_t Forth::cell(std::uint16_t a) const {
    return static_cast<std::uint16_t>(memory_[a] << 8 | memory_[static_cast<std::uint16_t>(a + 1)]);
}

void Forth::setCell(std::uint16_t a, std::uint16_t v) {
    memory_[a] = static_cast<std::uint8_t>(v >> 8);
    memory_[static_cast<std::uint16_t>(a + 1)] = static_cast<std::uint8_t>(v);
}

std::uint16_t Forth::here() const {
    return cell(kDp);
}

std::uint16_t Forth::Here() const {
    return here();
}

std::uint16_t Forth::Cell(std::uint16_t address) const {
    return cell(address);
}

void Forth::allot(int n) {
    const int next = here() + n;
    if (next > 0xFFFF || next < 0) throw ForthError{"dictionary full"};
    setCell(kDp, static_cast<std::uint16_t>(next));
}

void Forth::comma(std::uint16_t v) {
    const std::uint16_t at = here();
    allot(2);
    setCell(at, v);
}

void Forth::commaByte(std::uint8_t v) {
    const std::uint16_t at = here();
    allot(1);
    memory_[at] = v;
}

void Forth::push(std::uint16_t v) {
    if (stack_.size() >= kStackCells) throw ForthError{"stack full"};
    stack_.push_back(v);
}

std::uint16_t Forth::pop() {
    if (stack_.empty()) throw ForthError{"stack empty"};
    const std::uint16_t v = stack_.back();
    stack_.pop_back();
    return v;
}

std::uint16_t& Forth::top() {
    if (stack_.empty()) throw ForthError{"stack empty"};
    return stack_.back();
}

void Forth::need(std::size_t n) const {
    if (stack_.size() < n) throw ForthError{"stack empty"};
}

void Forth::pushDouble(std::uint32_t d) {
    push(static_cast<std::uint16_t>(d));
    push(static_cast<std::uint16_t>(d >> 16));
}

std::uint32_t Forth::popDouble() {
    need(2);
    const std::uint32_t high = pop();
    const std::uint32_t low = pop();
    return high << 16 | low;
}

void Forth::rpush(std::uint16_t v) {
    if (returnStack_.size() >= kReturnStackCells) throw ForthError{"return stack full"};
    returnStack_.push_back(v);
}

std::uint16_t Forth::rpop() {
    if (returnStack_.empty()) throw ForthError{"return stack empty"};
    const std::uint16_t v = returnStack_.back();
    returnStack_.pop_back();
    return v;
}

std::uint16_t& Forth::rtop(std::size_t fromTop) {
    if (returnStack_.size() <= fromTop) throw ForthError{"return stack empty"};
    return returnStack_[returnStack_.size() - 1 - fromTop];
}

std::vector<std::int16_t> Forth::Stack() const {
    std::vector<std::int16_t> out;
    for (std::uint16_t v : stack_) out.push_back(static_cast<std::int16_t>(v));
    return out;
}

void Forth::definePrimitive(const Primitive& p, std::uint16_t token) {
    const bool fig = !TickGivesCodeField(type_);
    if ((p.flags & kAnsOnly) && fig) return;
    if ((p.flags & kFigOnly) && !fig) return;
    if (p.flags & kNoHeader) return;
    createHeader(p.name, token);
    const bool immediate =
        (p.flags & kImmediate) || ((p.flags & kImmediateOnFig) && !TickGivesCodeField(type_));
    if (immediate) memory_[cell(kLast)] |= kImmediateFlag;
}

void Forth::installKernel() {
    primitives_.clear();
    for (const Words::AddGroup addGroup : Words::kGroupsInTokenOrder) addGroup(primitives_);
    for (std::size_t i = 0; i < primitives_.size(); ++i)
        definePrimitive(primitives_[i], static_cast<std::uint16_t>(i));
    setCell(kCatchReturn, xtOf("(END-CATCH)"));
    compileKernelSource();
    Words::InstallFigWords(*this);
    if (here() > kKernelEnd) throw std::logic_error("kernel dictionary too large");
}

void Forth::Cold() {
    memory_.fill(0);
    stack_.clear();
    returnStack_.clear();
    floats_.clear();
    setCell(kBase, 10);
    setCell(kState, 0);
    setCell(kDp, kKernelStart);
    setCell(kContext, kForthHead);
    setCell(kCurrent, kForthHead);
    setCell(kForthHead, 0);
    setCell(kOrderCount, 1);
    setCell(kWordlistLink, 0);
    // The heap: one free block over the whole area (a cell of size, low bit set when used).
    setCell(kHeapStart, static_cast<std::uint16_t>(kHeapEnd - kHeapStart));
    catchFrames_.clear();
    localFrames_.clear();
    clearCompileLocals();
    substitutions_.clear();
    setCell(kSourceAddress, kTib);
    setCell(kSourceLength, 0);
    output_.clear();
    ip_ = 0;
    suspended_ = Suspension::None;
    nestedDepth_ = 0;
    topRunning_ = false;
    skipDepth_ = 0;
    commentOpen_ = false;
    defining_ = false;
    lineActive_ = false;
    installKernel();
    output_.clear();
    setCell(kDp, UserDictionaryStart(type_));
}

}  // namespace kel::sim
