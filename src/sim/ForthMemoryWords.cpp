// Memory: fetch and store, the dictionary pointer, fills and moves, the
// kernel's string words, the system variables and EXECUTE.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;
using namespace values;

void Forth::Words::Fill(Forth& f, std::uint8_t c, std::uint16_t a, std::uint16_t n) {
    for (std::uint16_t i = 0; i < n; ++i) f.memory_[static_cast<std::uint16_t>(a + i)] = c;
}

void Forth::Words::Copy(Forth& f, std::uint16_t from, std::uint16_t to, std::uint16_t n, bool up) {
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
    {"@", [](Forth& f) { f.Top() = f.Cell(f.Top()); }},
    {"!",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t a = f.Pop();
         f.SetCell(a, f.Pop());
     }},
    {"C@", [](Forth& f) { f.Top() = f.memory_[f.Top()]; }},
    {"C!",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t a = f.Pop();
         f.memory_[a] = static_cast<std::uint8_t>(f.Pop());
     }},
    {"+!",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t a = f.Pop();
         f.SetCell(a, static_cast<std::uint16_t>(f.Cell(a) + f.Pop()));
     }},
    {"2@",
     [](Forth& f) {
         const std::uint16_t a = f.Pop();
         f.Push(f.Cell(static_cast<std::uint16_t>(a + 2)));
         f.Push(f.Cell(a));
     }},
    {"2!",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t a = f.Pop();
         f.SetCell(a, f.Pop());
         f.SetCell(static_cast<std::uint16_t>(a + 2), f.Pop());
     }},
    {",", [](Forth& f) { f.Comma(f.Pop()); }},
    {"C,", [](Forth& f) { f.CommaByte(static_cast<std::uint8_t>(f.Pop())); }},
    {"ALLOT", [](Forth& f) { f.Allot(S(f.Pop())); }},
    {"HERE", [](Forth& f) { f.Push(f.Here()); }},
    {"PAD", [](Forth& f) { f.Push(kPad); }},
    {"CELL+", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + 2); }},
    {"CELLS", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() * 2); }},
    {"CHAR+", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + 1); }},
    {"CHARS", [](Forth&) {}},
    {"ALIGN", [](Forth&) {}},
    {"ALIGNED", [](Forth& f) { f.Top(); }},
    {"COUNT",
     [](Forth& f) {
         const std::uint16_t a = f.Top();
         f.Top() = static_cast<std::uint16_t>(a + 1);
         f.Push(f.memory_[a]);
     }},
    {"FILL",
     [](Forth& f) {
         f.Need(3);
         const std::uint8_t c = static_cast<std::uint8_t>(f.Pop());
         const std::uint16_t n = f.Pop(), a = f.Pop();
         Fill(f, c, a, n);
     }},
    {"ERASE",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         Fill(f, 0, a, n);
     }},
    {"BLANKS",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         Fill(f, ' ', a, n);
     }},
    {"BLANK",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         Fill(f, ' ', a, n);
     }},
    {"MOVE",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t n = f.Pop(), to = f.Pop(), from = f.Pop();
         Copy(f, from, to, n, to > from);
     }},
    {"CMOVE",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t n = f.Pop(), to = f.Pop(), from = f.Pop();
         Copy(f, from, to, n, false);
     }},
    {"CMOVE>",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t n = f.Pop(), to = f.Pop(), from = f.Pop();
         Copy(f, from, to, n, true);
     }},
};

// Strings.
const Forth::Primitive Forth::Words::kStrings[] = {
    {"COMPARE",
     [](Forth& f) {
         f.Need(4);
         const std::uint16_t n2 = f.Pop(), a2 = f.Pop(), n1 = f.Pop(), a1 = f.Pop();
         const int c = f.StringAt(a1, n1).compare(f.StringAt(a2, n2));
         f.Push(c < 0 ? 0xFFFF : c > 0 ? 1 : 0);
     }},
    {"-TRAILING",
     [](Forth& f) {
         f.Need(2);
         std::uint16_t& n = f.Top();
         const std::uint16_t a = f.stack_[f.stack_.size() - 2];
         while (n > 0 && f.memory_[static_cast<std::uint16_t>(a + n - 1)] == ' ') --n;
     }},
};

// System variables.
const Forth::Primitive Forth::Words::kSystemVariables[] = {
    {"BASE", [](Forth& f) { f.Push(kBase); }},
    {"STATE", [](Forth& f) { f.Push(kState); }},
    {">IN", [](Forth& f) { f.Push(kToIn); }},
    {"DP", [](Forth& f) { f.Push(kDp); }},
    {"CONTEXT", [](Forth& f) { f.Push(kContext); }},
    {"CURRENT", [](Forth& f) { f.Push(kCurrent); }},
    {"SPAN", [](Forth& f) { f.Push(kSpan); }},
    {"DPL", [](Forth& f) { f.Push(kDpl); }},
    {"HLD", [](Forth& f) { f.Push(kHld); }},
    {"LATEST", [](Forth& f) { f.Push(f.Cell(f.Cell(kCurrent))); }},
    {"DECIMAL", [](Forth& f) { f.SetCell(kBase, 10); }},
    {"HEX", [](Forth& f) { f.SetCell(kBase, 16); }},
    {"BL", [](Forth& f) { f.Push(' '); }},
};

// Execution.
const Forth::Primitive Forth::Words::kExecution[] = {
    {"EXECUTE", [](Forth& f) { f.Execute(f.Pop()); }},
    {">BODY", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + 2); }},
};

void Forth::Words::AddMemoryWords(std::vector<Primitive>& to) {
    Append(to, kMemory);
    Append(to, kStrings);
    Append(to, kSystemVariables);
    Append(to, kExecution);
}

}  // namespace kel::sim
