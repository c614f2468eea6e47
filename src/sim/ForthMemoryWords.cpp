// Memory: fetch and store, the dictionary pointer, fills and moves, the
// kernel's string words, the system variables and EXECUTE.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;
using namespace values;

void Forth::Words::fill(Forth& f, std::uint8_t c, std::uint16_t a, std::uint16_t n) {
    for (std::uint16_t i = 0; i < n; ++i) f.memory_[static_cast<std::uint16_t>(a + i)] = c;
}

void Forth::Words::copy(Forth& f, std::uint16_t from, std::uint16_t to, std::uint16_t n, bool up) {
    if (up) {
        for (std::uint16_t i = n; i > 0; --i)
            f.memory_[static_cast<std::uint16_t>(to + i - 1)] =
                f.memory_[static_cast<std::uint16_t>(from + i - 1)];
    } else {
        for (std::uint16_t i = 0; i < n; ++i)
            f.memory_[static_cast<std::uint16_t>(to + i)] =
                f.memory_[static_cast<std::uint16_t>(from + i)];
    }
}

// Memory.
const Forth::Primitive Forth::Words::kMemory[] = {
    {"@", [](Forth& f) { f.top() = f.cell(f.top()); }},
    {"!",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t a = f.pop();
         f.setCell(a, f.pop());
     }},
    {"C@", [](Forth& f) { f.top() = f.memory_[f.top()]; }},
    {"C!",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t a = f.pop();
         f.memory_[a] = static_cast<std::uint8_t>(f.pop());
     }},
    {"+!",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t a = f.pop();
         f.setCell(a, static_cast<std::uint16_t>(f.cell(a) + f.pop()));
     }},
    {"2@",
     [](Forth& f) {
         const std::uint16_t a = f.pop();
         f.push(f.cell(static_cast<std::uint16_t>(a + 2)));
         f.push(f.cell(a));
     }},
    {"2!",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t a = f.pop();
         f.setCell(a, f.pop());
         f.setCell(static_cast<std::uint16_t>(a + 2), f.pop());
     }},
    {",", [](Forth& f) { f.comma(f.pop()); }},
    {"C,", [](Forth& f) { f.commaByte(static_cast<std::uint8_t>(f.pop())); }},
    {"ALLOT", [](Forth& f) { f.allot(S(f.pop())); }},
    {"HERE", [](Forth& f) { f.push(f.here()); }},
    {"PAD", [](Forth& f) { f.push(kPad); }},
    {"CELL+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); }},
    {"CELLS", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() * 2); }},
    {"CHAR+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 1); }},
    {"CHARS", [](Forth&) {}},
    {"ALIGN", [](Forth&) {}},
    {"ALIGNED", [](Forth& f) { f.top(); }},
    {"COUNT",
     [](Forth& f) {
         const std::uint16_t a = f.top();
         f.top() = static_cast<std::uint16_t>(a + 1);
         f.push(f.memory_[a]);
     }},
    {"FILL",
     [](Forth& f) {
         f.need(3);
         const std::uint8_t c = static_cast<std::uint8_t>(f.pop());
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, c, a, n);
     }},
    {"ERASE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, 0, a, n);
     }},
    {"BLANKS",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, ' ', a, n);
     }},
    {"BLANK",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, ' ', a, n);
     }},
    {"MOVE",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
         copy(f, from, to, n, to > from);
     }},
    {"CMOVE",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
         copy(f, from, to, n, false);
     }},
    {"CMOVE>",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
         copy(f, from, to, n, true);
     }},
};

// Strings.
const Forth::Primitive Forth::Words::kStrings[] = {
    {"COMPARE",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t n2 = f.pop(), a2 = f.pop(), n1 = f.pop(), a1 = f.pop();
         const int c = f.stringAt(a1, n1).compare(f.stringAt(a2, n2));
         f.push(c < 0 ? 0xFFFF : c > 0 ? 1 : 0);
     }},
    {"-TRAILING",
     [](Forth& f) {
         f.need(2);
         std::uint16_t& n = f.top();
         const std::uint16_t a = f.stack_[f.stack_.size() - 2];
         while (n > 0 && f.memory_[static_cast<std::uint16_t>(a + n - 1)] == ' ') --n;
     }},
};

// System variables.
const Forth::Primitive Forth::Words::kSystemVariables[] = {
    {"BASE", [](Forth& f) { f.push(kBase); }},
    {"STATE", [](Forth& f) { f.push(kState); }},
    {">IN", [](Forth& f) { f.push(kToIn); }},
    {"DP", [](Forth& f) { f.push(kDp); }},
    {"CONTEXT", [](Forth& f) { f.push(kContext); }},
    {"CURRENT", [](Forth& f) { f.push(kCurrent); }},
    {"SPAN", [](Forth& f) { f.push(kSpan); }},
    {"DPL", [](Forth& f) { f.push(kDpl); }},
    {"HLD", [](Forth& f) { f.push(kHld); }},
    {"LATEST", [](Forth& f) { f.push(f.cell(f.cell(kCurrent))); }},
    {"DECIMAL", [](Forth& f) { f.setCell(kBase, 10); }},
    {"HEX", [](Forth& f) { f.setCell(kBase, 16); }},
    {"BL", [](Forth& f) { f.push(' '); }},
};

// Execution.
const Forth::Primitive Forth::Words::kExecution[] = {
    {"EXECUTE", [](Forth& f) { f.execute(f.pop()); }},
    {">BODY", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); }},
};

void Forth::Words::AddMemoryWords(std::vector<Primitive>& to) {
    Append(to, kMemory);
    Append(to, kStrings);
    Append(to, kSystemVariables);
    Append(to, kExecution);
}

}  // namespace kel::sim
