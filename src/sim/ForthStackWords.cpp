// The words on the data stack and the return stack.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <utility>

namespace kel::sim {

using namespace layout;

// Stack.
const Forth::Primitive Forth::Words::kStack[] = {
    {"DUP", [](Forth& f) { f.push(f.top()); }},
    {"DROP", [](Forth& f) { f.pop(); }},
    {"SWAP",
     [](Forth& f) {
         f.need(2);
         std::swap(f.stack_[f.stack_.size() - 1], f.stack_[f.stack_.size() - 2]);
     }},
    {"OVER",
     [](Forth& f) {
         f.need(2);
         f.push(f.stack_[f.stack_.size() - 2]);
     }},
    {"ROT",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t c = f.pop(), b = f.pop(), a = f.pop();
         f.push(b), f.push(c), f.push(a);
     }},
    {"-ROT",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t c = f.pop(), b = f.pop(), a = f.pop();
         f.push(c), f.push(a), f.push(b);
     }},
    {"NIP",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t b = f.pop();
         f.top() = b;
     }},
    {"TUCK",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t b = f.pop(), a = f.pop();
         f.push(b), f.push(a), f.push(b);
     }},
    {"PICK",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.need(static_cast<std::size_t>(n) + 1);
         f.push(f.stack_[f.stack_.size() - 1 - n]);
     }},
    {"ROLL",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.need(static_cast<std::size_t>(n) + 1);
         const auto it = f.stack_.end() - 1 - n;
         const std::uint16_t v = *it;
         f.stack_.erase(it);
         f.stack_.push_back(v);
     }},
    {"?DUP",
     [](Forth& f) {
         if (f.top() != 0) f.push(f.top());
     }},
    {"2DUP",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t a = f.stack_[f.stack_.size() - 2], b = f.stack_.back();
         f.push(a), f.push(b);
     }},
    {"2DROP",
     [](Forth& f) {
         f.need(2);
         f.pop(), f.pop();
     }},
    {"2SWAP",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t d = f.pop(), c = f.pop(), b = f.pop(), a = f.pop();
         f.push(c), f.push(d), f.push(a), f.push(b);
     }},
    {"2OVER",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t a = f.stack_[f.stack_.size() - 4], b = f.stack_[f.stack_.size() - 3];
         f.push(a), f.push(b);
     }},
    {"DEPTH", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.stack_.size())); }},
    {">R", [](Forth& f) { f.rpush(f.pop()); }},
    {"R>", [](Forth& f) { f.push(f.rpop()); }},
    {"R@", [](Forth& f) { f.push(f.rtop(0)); }},
    {"2>R",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t b = f.pop(), a = f.pop();
         f.rpush(a), f.rpush(b);
     }},
    {"2R>",
     [](Forth& f) {
         const std::uint16_t b = f.rpop(), a = f.rpop();
         f.push(a), f.push(b);
     }},
    {"2R@",
     [](Forth& f) {
         f.push(f.rtop(1));
         f.push(f.rtop(0));
     }},
};

void Forth::Words::AddStackWords(std::vector<Primitive>& to) {
    Append(to, kStack);
}

}  // namespace kel::sim
