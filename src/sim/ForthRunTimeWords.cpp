// The run-time actions of the defining words and the words that compiled
// definitions call: literals, branches, loops, inline strings. They come
// first among the primitives, so that token 0 is the one that stops
// zeroed memory from being executed.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <utility>

namespace kel::sim {

using namespace layout;
using namespace values;

namespace {

// The loop ends when the index crosses the boundary between limit - 1 and limit.
bool LoopStep(std::uint16_t& index, std::uint16_t limit, std::int16_t step) {
    const std::int32_t offset = static_cast<std::uint16_t>(index - limit);
    const std::int32_t next = offset + step;
    index = static_cast<std::uint16_t>(index + step);
    return next > 0xFFFF || next < 0;
}

}  // namespace

void Forth::Words::loopEnd(Forth& f, std::int16_t step) {
    std::uint16_t& index = f.rtop(0);
    if (LoopStep(index, f.rtop(1), step)) {
        f.rpop();
        f.rpop();
        f.rpop();
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    } else {
        f.ip_ = f.cell(f.ip_);
    }
}

std::pair<std::uint16_t, std::uint16_t> Forth::Words::inlineString(Forth& f) {
    const std::uint16_t address = static_cast<std::uint16_t>(f.ip_ + 1);
    const std::uint16_t length = f.memory_[f.ip_];
    f.ip_ = static_cast<std::uint16_t>(f.ip_ + 1 + length);
    return std::pair<std::uint16_t, std::uint16_t>(address, length);
}

// Token 0 first, so that executing zeroed memory stops with an error.
const Forth::Primitive Forth::Words::kRunTime[] = {
    {"(NULL)", [](Forth&) { throw ForthError{"not executable"}; }},
    // Run-time actions of the defining words.
    {"(DOCOL)",
     [](Forth& f) {
         f.rpush(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.w_ + 2);
     }},
    {"(DOVAR)", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.w_ + 2)); }},
    {"(DOCON)", [](Forth& f) { f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DOVALUE)", [](Forth& f) { f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DODEFER)", [](Forth& f) { f.execute(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(UNSET)", [](Forth&) { throw ForthError{"deferred word not set"}; }},
    {"(DO2CON)",
     [](Forth& f) {
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 4)));
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2)));
     }},
};

// Compiled run-time words.
const Forth::Primitive Forth::Words::kCompiledRunTime[] = {
    {"(LIT)",
     [](Forth& f) {
         f.push(f.cell(f.ip_));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(BRANCH)", [](Forth& f) { f.ip_ = f.cell(f.ip_); }},
    {"(0BRANCH)",
     [](Forth& f) {
         if (f.pop() == 0)
             f.ip_ = f.cell(f.ip_);
         else
             f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"EXIT",
     [](Forth& f) {
         // The locals of the definition that ends go with it.
         if (!f.localFrames_.empty() && f.localFrames_.back().returnDepth == f.returnStack_.size())
             f.localFrames_.pop_back();
         f.ip_ = f.rpop();
     }},
    {"(DO)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t index = f.pop();
         const std::uint16_t limit = f.pop();
         f.rpush(f.cell(f.ip_));
         f.rpush(limit);
         f.rpush(index);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(?DO)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t index = f.pop();
         const std::uint16_t limit = f.pop();
         if (index == limit) {
             f.ip_ = f.cell(f.ip_);
             return;
         }
         f.rpush(f.cell(f.ip_));
         f.rpush(limit);
         f.rpush(index);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(LOOP)", [](Forth& f) { loopEnd(f, 1); }},
    {"(+LOOP)", [](Forth& f) { loopEnd(f, S(f.pop())); }},
    {"(LEAVE)",
     [](Forth& f) {
         f.rpop();
         f.rpop();
         f.ip_ = f.rpop();
     }},
    {"UNLOOP",
     [](Forth& f) {
         f.rpop();
         f.rpop();
         f.rpop();
     }},
    {"I", [](Forth& f) { f.push(f.rtop(0)); }},
    {"J", [](Forth& f) { f.push(f.rtop(3)); }},
    {"(S\")",
     [](Forth& f) {
         const auto [a, n] = inlineString(f);
         f.push(a);
         f.push(n);
     }},
    {"(C\")",
     [](Forth& f) {
         const std::uint16_t counted = f.ip_;
         inlineString(f);
         f.push(counted);
     }},
    {"(.\")",
     [](Forth& f) {
         const auto [a, n] = inlineString(f);
         f.typeMemory(a, n);
     }},
    {"(ABORT\")",
     [](Forth& f) {
         const auto [a, n] = inlineString(f);
         if (f.pop() != 0) throw ForthError{-2, f.stringAt(a, n)};
     }},
    {"(DOES>)",
     [](Forth& f) {
         f.setCell(f.lastCodeField(), f.ip_);
         f.ip_ = f.rpop();
     }},
    {"(TO)",
     [](Forth& f) {
         const std::uint16_t xt = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         f.setCell(static_cast<std::uint16_t>(xt + 2), f.pop());
     }},
    {"COMPILE",
     [](Forth& f) {
         const std::uint16_t xt = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         f.comma(xt);
     }},
};

void Forth::Words::AddRunTimeWords(std::vector<Primitive>& to) {
    Append(to, kRunTime);
    Append(to, kCompiledRunTime);
}

}  // namespace kel::sim
