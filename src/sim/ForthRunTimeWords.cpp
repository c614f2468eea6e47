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

void Forth::Words::LoopEnd(Forth& f, std::int16_t step) {
    std::uint16_t& index = f.Rtop(0);
    if (LoopStep(index, f.Rtop(1), step)) {
        f.Rpop();
        f.Rpop();
        f.Rpop();
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    } else {
        f.ip_ = f.Cell(f.ip_);
    }
}

std::pair<std::uint16_t, std::uint16_t> Forth::Words::InlineString(Forth& f) {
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
         f.Rpush(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.w_ + 2);
     }},
    {"(DOVAR)", [](Forth& f) { f.Push(static_cast<std::uint16_t>(f.w_ + 2)); }},
    {"(DOCON)", [](Forth& f) { f.Push(f.Cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DOVALUE)", [](Forth& f) { f.Push(f.Cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DODEFER)", [](Forth& f) { f.Execute(f.Cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(UNSET)", [](Forth&) { throw ForthError{"deferred word not set"}; }},
    {"(DO2CON)",
     [](Forth& f) {
         f.Push(f.Cell(static_cast<std::uint16_t>(f.w_ + 4)));
         f.Push(f.Cell(static_cast<std::uint16_t>(f.w_ + 2)));
     }},
};

// Compiled run-time words.
const Forth::Primitive Forth::Words::kCompiledRunTime[] = {
    {"(LIT)",
     [](Forth& f) {
         f.Push(f.Cell(f.ip_));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(BRANCH)", [](Forth& f) { f.ip_ = f.Cell(f.ip_); }},
    {"(0BRANCH)",
     [](Forth& f) {
         if (f.Pop() == 0)
             f.ip_ = f.Cell(f.ip_);
         else
             f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"EXIT",
     [](Forth& f) {
         // The locals of the definition that ends go with it.
         if (!f.localFrames_.empty() && f.localFrames_.back().returnDepth == f.returnStack_.size())
             f.localFrames_.pop_back();
         f.ip_ = f.Rpop();
     }},
    {"(DO)",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t index = f.Pop();
         const std::uint16_t limit = f.Pop();
         f.Rpush(f.Cell(f.ip_));
         f.Rpush(limit);
         f.Rpush(index);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(?DO)",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t index = f.Pop();
         const std::uint16_t limit = f.Pop();
         if (index == limit) {
             f.ip_ = f.Cell(f.ip_);
             return;
         }
         f.Rpush(f.Cell(f.ip_));
         f.Rpush(limit);
         f.Rpush(index);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(LOOP)", [](Forth& f) { LoopEnd(f, 1); }},
    {"(+LOOP)", [](Forth& f) { LoopEnd(f, S(f.Pop())); }},
    {"(LEAVE)",
     [](Forth& f) {
         f.Rpop();
         f.Rpop();
         f.ip_ = f.Rpop();
     }},
    {"UNLOOP",
     [](Forth& f) {
         f.Rpop();
         f.Rpop();
         f.Rpop();
     }},
    {"I", [](Forth& f) { f.Push(f.Rtop(0)); }},
    {"J", [](Forth& f) { f.Push(f.Rtop(3)); }},
    {"(S\")",
     [](Forth& f) {
         const auto [a, n] = InlineString(f);
         f.Push(a);
         f.Push(n);
     }},
    {"(C\")",
     [](Forth& f) {
         const std::uint16_t counted = f.ip_;
         InlineString(f);
         f.Push(counted);
     }},
    {"(.\")",
     [](Forth& f) {
         const auto [a, n] = InlineString(f);
         f.TypeMemory(a, n);
     }},
    {"(ABORT\")",
     [](Forth& f) {
         const auto [a, n] = InlineString(f);
         if (f.Pop() != 0) throw ForthError{-2, f.StringAt(a, n)};
     }},
    {"(DOES>)",
     [](Forth& f) {
         f.SetCell(f.LastCodeField(), f.ip_);
         f.ip_ = f.Rpop();
     }},
    {"(TO)",
     [](Forth& f) {
         const std::uint16_t xt = f.Cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         f.SetCell(static_cast<std::uint16_t>(xt + 2), f.Pop());
     }},
    {"COMPILE",
     [](Forth& f) {
         const std::uint16_t xt = f.Cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         f.Comma(xt);
     }},
};

void Forth::Words::AddRunTimeWords(std::vector<Primitive>& to) {
    Append(to, kRunTime);
    Append(to, kCompiledRunTime);
}

}  // namespace kel::sim
