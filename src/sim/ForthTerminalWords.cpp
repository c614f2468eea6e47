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

void Forth::Words::rightAligned(Forth& f, const std::string& text, std::int16_t width) {
    for (int i = static_cast<int>(text.size()); i < width; ++i) f.emit(' ');
    f.type(text);
}

void Forth::Words::hold(Forth& f, std::uint8_t c) {
    const std::uint16_t at = static_cast<std::uint16_t>(f.cell(kHld) - 1);
    if (at < kHoldStart || at >= kPad) throw ForthError{"picture too long"};
    f.memory_[at] = c;
    f.setCell(kHld, at);
}

void Forth::Words::digit(Forth& f) {
    std::uint32_t d = f.popDouble();
    std::uint32_t base = f.cell(kBase);
    if (base < 2 || base > 36) base = 10;
    const std::uint32_t r = d % base;
    d /= base;
    hold(f, static_cast<std::uint8_t>(r < 10 ? '0' + r : 'A' + r - 10));
    f.pushDouble(d);
}

// Output.
const Forth::Primitive Forth::Words::kOutput[] = {
    {"EMIT", [](Forth& f) { f.emit(static_cast<std::uint8_t>(f.pop())); }},
    {"TYPE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         f.typeMemory(a, n);
     }},
    {"CR",
     [](Forth& f) {
         f.emit('\r');
         f.emit('\n');
     }},
    {"SPACE", [](Forth& f) { f.emit(' '); }},
    {"SPACES",
     [](Forth& f) {
         for (std::int16_t n = S(f.pop()); n > 0; --n) f.emit(' ');
     }},
    {".", [](Forth& f) { f.printSigned(S(f.pop())); }},
    {"U.", [](Forth& f) { f.printUnsigned(f.pop()); }},
    {"D.", [](Forth& f) { f.printSigned(Signed32(f.popDouble())); }},
    {"UD.", [](Forth& f) { f.printUnsigned(f.popDouble()); }},
    {"?", [](Forth& f) { f.printSigned(S(f.cell(f.pop()))); }},
    {".R",
     [](Forth& f) {
         const std::int16_t width = S(f.pop());
         const std::int32_t n = S(f.pop());
         rightAligned(f, f.formatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
     }},
    {"U.R",
     [](Forth& f) {
         const std::int16_t width = S(f.pop());
         rightAligned(f, f.formatNumber(f.pop(), false), width);
     }},
    {"D.R",
     [](Forth& f) {
         const std::int16_t width = S(f.pop());
         const std::int64_t n = Signed32(f.popDouble());
         rightAligned(f, f.formatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
     }},
    {"<#", [](Forth& f) { f.setCell(kHld, kPad); }},
    {"HOLD", [](Forth& f) { hold(f, static_cast<std::uint8_t>(f.pop())); }},
    {"HOLDS",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         for (std::uint16_t i = n; i > 0; --i)
             hold(f, f.memory_[static_cast<std::uint16_t>(a + i - 1)]);
     }},
    {"SIGN",
     [](Forth& f) {
         if (S(f.pop()) < 0) hold(f, '-');
     },
     kAnsOnly},
    // fig-Forth's SIGN takes the sign from the cell under the double being converted.
    {"SIGN",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.stack_[f.stack_.size() - 3];
         f.stack_.erase(f.stack_.end() - 3);
         if (S(n) < 0) hold(f, '-');
     },
     kFigOnly},
    {"#", [](Forth& f) { digit(f); }},
    {"#S",
     [](Forth& f) {
         do {
             digit(f);
         } while (f.stack_[f.stack_.size() - 1] != 0 || f.stack_[f.stack_.size() - 2] != 0);
     }},
    {"#>",
     [](Forth& f) {
         f.popDouble();
         const std::uint16_t at = f.cell(kHld);
         f.push(at);
         f.push(static_cast<std::uint16_t>(kPad - at));
     }},
    {".S",
     [](Forth& f) {
         f.type("<" + std::to_string(f.stack_.size()) + "> ");
         const std::vector<std::uint16_t> copyOfStack = f.stack_;
         for (std::uint16_t v : copyOfStack) f.printSigned(S(v));
     }},
    {"WORDS",
     [](Forth& f) {
         std::uint16_t nfa = f.cell(f.cell(kContext));
         int column = 0;
         for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
             const std::uint8_t count = f.memory_[nfa];
             const std::uint16_t length = count & kLengthMask;
             if (!(count & kSmudgeFlag)) {
                 if (column + length > 64) {
                     f.type("\r\n");
                     column = 0;
                 }
                 f.type(f.listedName(nfa));  // fig's null word shows as X
                 f.emit(' ');
                 column += length + 1;
             }
             nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + length));
         }
     }},
};

// Input from the link.
const Forth::Primitive Forth::Words::kInput[] = {
    {"KEY",
     [](Forth& f) {
         if (f.keys_.empty()) {
             if (f.nestedDepth_ == 0 && f.topRunning_) {
                 f.suspended_ = Suspension::Key;
                 f.pendingXt_ = f.w_;
                 return;
             }
             throw ForthError{"no input"};
         }
         f.push(f.keys_.front());
         f.keys_.pop_front();
         f.lineReadKeys_ = true;
     }},
    {"KEY?", [](Forth& f) { f.push(Flag(!f.keys_.empty())); }},
};

void Forth::Words::AddTerminalWords(std::vector<Primitive>& to) {
    Append(to, kOutput);
    Append(to, kInput);
}

}  // namespace kel::sim
