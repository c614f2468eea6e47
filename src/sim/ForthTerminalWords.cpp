// Output to the terminal (characters, numbers, pictured numbers, .S and
// WORDS) and input from the link (KEY, which may wait for the next byte).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <string>
#include <vector>

namespace kel::sim {

using namespace layout;
using namespace values;

// Text at least as wide as the field is typed whole, never cut; a zero or negative width adds no
// spaces.
void Forth::Words::RightAligned(Forth& f, const std::string& text, std::int16_t width) {
    for (int i = static_cast<int>(text.size()); i < width; ++i) f.Emit(' ');
    f.TypeText(text);
}

void Forth::Words::Hold(Forth& f, std::uint8_t c) {
    // The picture grows downward from kPad and kHld points at its leftmost character, so the
    // address steps down before the store. A kHld of 0 wraps to 0xFFFF, which the upper bound
    // rejects.
    const std::uint16_t at = static_cast<std::uint16_t>(f.Cell(kHld) - 1);
    if (at < kHoldStart || at >= kPad) throw ForthError{"picture too long"};
    f.memory_[at] = c;
    f.SetCell(kHld, at);
}

// Takes the lowest digit off the double and leaves the quotient for the next call: 1234 in base 10
// holds '4' and pushes 123. Digits therefore arrive right to left, as Hold needs.
void Forth::Words::Digit(Forth& f) {
    std::uint32_t d = f.PopDouble();
    std::uint32_t base = f.Cell(kBase);
    // A base of 0 would divide by zero, and one above 36 would run past 'Z'.
    if (base < 2 || base > 36) base = 10;
    const std::uint32_t r = d % base;
    d /= base;
    Hold(f, static_cast<std::uint8_t>(r < 10 ? '0' + r : 'A' + r - 10));
    f.PushDouble(d);
}

// Output.
const Forth::Primitive Forth::Words::kOutput[] = {
    {"EMIT", [](Forth& f) { f.Emit(static_cast<std::uint8_t>(f.Pop())); }},
    {"TYPE",
     [](Forth& f) {
         f.Need(2);
         // The length is on top of the stack, and declarators are initialised in order, so n must
         // stay before a.
         const std::uint16_t n = f.Pop(), a = f.Pop();
         f.TypeMemory(a, n);
     }},
    {"CR",
     [](Forth& f) {
         f.Emit('\r');
         f.Emit('\n');
     }},
    {"SPACE", [](Forth& f) { f.Emit(' '); }},
    {"SPACES",
     [](Forth& f) {
         // Read as signed, a count of 0xFFFF is -1 and prints nothing.
         for (std::int16_t n = S(f.Pop()); n > 0; --n) f.Emit(' ');
     }},
    {".", [](Forth& f) { f.PrintSigned(S(f.Pop())); }},
    {"U.", [](Forth& f) { f.PrintUnsigned(f.Pop()); }},
    {"D.", [](Forth& f) { f.PrintSigned(Signed32(f.PopDouble())); }},
    {"UD.", [](Forth& f) { f.PrintUnsigned(f.PopDouble()); }},
    {"?", [](Forth& f) { f.PrintSigned(S(f.Cell(f.Pop()))); }},
    {".R",
     [](Forth& f) {
         const std::int16_t width = S(f.Pop());
         // Widened to 32 bits so that -32768 can be negated; D.R uses 64 bits for the same reason.
         const std::int32_t n = S(f.Pop());
         RightAligned(f, f.FormatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
     }},
    {"U.R",
     [](Forth& f) {
         const std::int16_t width = S(f.Pop());
         RightAligned(f, f.FormatNumber(f.Pop(), false), width);
     }},
    {"D.R",
     [](Forth& f) {
         const std::int16_t width = S(f.Pop());
         const std::int64_t n = Signed32(f.PopDouble());
         RightAligned(f, f.FormatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
     }},
    {"<#", [](Forth& f) { f.SetCell(kHld, kPad); }},
    {"HOLD", [](Forth& f) { Hold(f, static_cast<std::uint8_t>(f.Pop())); }},
    {"HOLDS",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         // Runs from the last character to the first because Hold builds backwards: for "AB" it
         // stores B, then A.
         for (std::uint16_t i = n; i > 0; --i)
             Hold(f, f.memory_[static_cast<std::uint16_t>(a + i - 1)]);
     }},
    {"SIGN",
     [](Forth& f) {
         if (S(f.Pop()) < 0) Hold(f, '-');
     },
     kAnsOnly},
    // fig-Forth's SIGN takes the sign from the cell under the double being converted.
    {"SIGN",
     [](Forth& f) {
         f.Need(3);
         // The top is at the back of the vector, so the cell under the double is third from the
         // end. It is erased from there, leaving the double on top.
         const std::uint16_t n = f.stack_[f.stack_.size() - 3];
         f.stack_.erase(f.stack_.end() - 3);
         if (S(n) < 0) Hold(f, '-');
     },
     kFigOnly},
    {"#", [](Forth& f) { Digit(f); }},
    {"#S",
     [](Forth& f) {
         // Testing after the digit makes zero give "0". Both halves must be zero to stop: 655360
         // leaves 65536 after one decimal digit, and one half of that is already 0.
         do {
             Digit(f);
         } while (f.stack_[f.stack_.size() - 1] != 0 || f.stack_[f.stack_.size() - 2] != 0);
     }},
    {"#>",
     [](Forth& f) {
         f.PopDouble();
         const std::uint16_t at = f.Cell(kHld);
         // The text runs from the last held character up to kPad, so three characters give kPad -
         // 3 and length 3.
         f.Push(at);
         f.Push(static_cast<std::uint16_t>(kPad - at));
     }},
    {".S",
     [](Forth& f) {
         f.TypeText("<" + std::to_string(f.stack_.size()) + "> ");
         const std::vector<std::uint16_t> copyOfStack = f.stack_;
         for (std::uint16_t v : copyOfStack) f.PrintSigned(S(v));
     }},
    {"WORDS",
     [](Forth& f) {
         // Two fetches: kContext holds the address of a wordlist, whose cell holds the address of
         // its newest name.
         std::uint16_t nfa = f.Cell(f.Cell(kContext));
         int column = 0;
         // A zero link ends the list; the guard ends the walk if damaged links form a ring.
         for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
             const std::uint8_t count = f.memory_[nfa];
             const std::uint16_t length = count & kLengthMask;
             if (!(count & kSmudgeFlag)) {
                 if (column + length > 64) {
                     f.TypeText("\r\n");
                     column = 0;
                 }
                 f.TypeText(f.ListedName(nfa));  // fig's null word shows as X
                 f.Emit(' ');
                 column += length + 1;
             }
             // The link cell follows the count byte and the name: a three-letter name at 100 has
             // its link at 104. Smudged names are not shown, but their links are still followed.
             nfa = f.Cell(static_cast<std::uint16_t>(nfa + 1 + length));
         }
     }},
};

// Input from the link.
const Forth::Primitive Forth::Words::kInput[] = {
    {"KEY",
     [](Forth& f) {
         if (f.keys_.empty()) {
             if (f.nestedDepth_ == 0 && f.topRunning_) {
                 // Waiting is possible only in the outermost run. This path pushes nothing and
                 // records the waiting word; a nested run gets the error instead.
                 f.suspended_ = Suspension::Key;
                 f.pendingXt_ = f.w_;
                 return;
             }
             throw ForthError{"no input"};
         }
         f.Push(f.keys_.front());
         f.keys_.pop_front();
         f.lineReadKeys_ = true;
     }},
    {"KEY?", [](Forth& f) { f.Push(Flag(!f.keys_.empty())); }},
};

void Forth::Words::AddTerminalWords(std::vector<Primitive>& to) {
    Append(to, kOutput);
    Append(to, kInput);
}

}  // namespace kel::sim
