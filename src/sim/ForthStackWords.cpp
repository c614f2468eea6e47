// The words on the data stack and the return stack.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <utility>

namespace kel::sim {

using namespace layout;

// Stack.
const Forth::Primitive Forth::Words::kStack[] = {
    {"DUP", [](Forth& f) { f.Push(f.Top()); }},
    {"DROP", [](Forth& f) { f.Pop(); }},
    {"SWAP",
     [](Forth& f) {
         f.Need(2);
         std::swap(f.stack_[f.stack_.size() - 1], f.stack_[f.stack_.size() - 2]);
     }},
    {"OVER",
     [](Forth& f) {
         f.Need(2);
         f.Push(f.stack_[f.stack_.size() - 2]);
     }},
    {"ROT",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t c = f.Pop(), b = f.Pop(), a = f.Pop();
         f.Push(b), f.Push(c), f.Push(a);
     }},
    {"-ROT",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t c = f.Pop(), b = f.Pop(), a = f.Pop();
         f.Push(c), f.Push(a), f.Push(b);
     }},
    {"NIP",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t b = f.Pop();
         f.Top() = b;
     }},
    {"TUCK",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t b = f.Pop(), a = f.Pop();
         f.Push(b), f.Push(a), f.Push(b);
     }},
    {"PICK",
     [](Forth& f) {
         const std::uint16_t n = f.Pop();
         f.Need(static_cast<std::size_t>(n) + 1);
         f.Push(f.stack_[f.stack_.size() - 1 - n]);
     }},
    {"ROLL",
     [](Forth& f) {
         const std::uint16_t n = f.Pop();
         f.Need(static_cast<std::size_t>(n) + 1);
         const auto it = f.stack_.end() - 1 - n;
         const std::uint16_t v = *it;
         f.stack_.erase(it);
         f.stack_.push_back(v);
     }},
    {"?DUP",
     [](Forth& f) {
         if (f.Top() != 0) f.Push(f.Top());
     }},
    {"2DUP",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t a = f.stack_[f.stack_.size() - 2], b = f.stack_.back();
         f.Push(a), f.Push(b);
     }},
    {"2DROP",
     [](Forth& f) {
         f.Need(2);
         f.Pop(), f.Pop();
     }},
    {"2SWAP",
     [](Forth& f) {
         f.Need(4);
         const std::uint16_t d = f.Pop(), c = f.Pop(), b = f.Pop(), a = f.Pop();
         f.Push(c), f.Push(d), f.Push(a), f.Push(b);
     }},
    {"2OVER",
     [](Forth& f) {
         f.Need(4);
         const std::uint16_t a = f.stack_[f.stack_.size() - 4], b = f.stack_[f.stack_.size() - 3];
         f.Push(a), f.Push(b);
     }},
    {"DEPTH", [](Forth& f) { f.Push(static_cast<std::uint16_t>(f.stack_.size())); }},
    {">R", [](Forth& f) { f.Rpush(f.Pop()); }},
    {"R>", [](Forth& f) { f.Push(f.Rpop()); }},
    {"R@", [](Forth& f) { f.Push(f.Rtop(0)); }},
    {"2>R",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t b = f.Pop(), a = f.Pop();
         f.Rpush(a), f.Rpush(b);
     }},
    {"2R>",
     [](Forth& f) {
         const std::uint16_t b = f.Rpop(), a = f.Rpop();
         f.Push(a), f.Push(b);
     }},
    {"2R@",
     [](Forth& f) {
         f.Push(f.Rtop(1));
         f.Push(f.Rtop(0));
     }},
};

void Forth::Words::AddStackWords(std::vector<Primitive>& to) {
    Append(to, kStack);
}

}  // namespace kel::sim
