// The inner words of the fig system: 0 to 3, ;S, ;CODE, DIGIT, (FIND),
// -FIND, NUMBER, TRAVERSE, SMUDGE, INTERPRET, the stack pointers, MON and
// VOCABULARY (LIT, BRANCH and the other fig names of kernel primitives are
// made in ForthFigSource.cpp).
//
// Where a word cannot do on the simulated board what it does on the
// hardware, its comment says what it does here instead:
// - MON: there is no monitor to go to; the board comes straight back by its
//   warm start, which empties the stacks and drops the rest of the line.
// - ;CODE: there is no assembler; the words after ;CODE are compiled as
//   Forth and become the run-time action of the defined words, as after DOES>.
// - SP@ and RP@: the stacks are not in the memory image; both copy their
//   stack into it (top first, at the lowest address, ending at S0 or R0)
//   and leave the address of the top, so that reading through it works.
//   Stores through that address do not change the stack.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace kel::sim {

using namespace layout;
using namespace values;

namespace {

// fig's number of the error a word not found reports.
constexpr int kNotFoundError = 0;

}  // namespace

std::uint16_t Forth::Words::Snapshot(Forth& f, const std::vector<std::uint16_t>& stack,
                                     std::uint16_t end) {
    std::uint16_t at = end;
    for (std::uint16_t v : stack) {
        at = static_cast<std::uint16_t>(at - 2);
        f.SetCell(at, v);
    }
    return at;
}

// The name field of the first word named name in the chain from nfa on.
std::optional<std::uint16_t> Forth::Words::FindFrom(Forth& f, std::string_view name,
                                                    std::uint16_t nfa) {
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        const std::uint8_t count = f.memory_[nfa];
        const std::size_t length = count & kLengthMask;
        if (!(count & kSmudgeFlag) && length == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < length && same; ++i) {
                same = std::toupper(f.memory_[static_cast<std::uint16_t>(nfa + 1 + i)]) ==
                       std::toupper(static_cast<unsigned char>(name[i]));
            }
            if (same) return nfa;
        }
        nfa = f.Cell(static_cast<std::uint16_t>(nfa + 1 + length));
    }
    return std::nullopt;
}

// ( -- pfa b tf | ff ), b the length byte as fig has it: bit 7 set, bit 6
// for a word that runs while compiling, the length in the low five bits.
void Forth::Words::PushFound(Forth& f, std::optional<std::uint16_t> nfa) {
    if (!nfa) {
        f.Push(0);
        return;
    }
    const std::uint8_t count = f.memory_[*nfa];
    f.Push(static_cast<std::uint16_t>(f.NameToCodeField(*nfa) + 2));
    f.Push(static_cast<std::uint16_t>(0x80 | ((count & kImmediateFlag) ? 0x40 : 0) |
                                      (count & kLengthMask)));
    f.Push(Flag(true));
}

const Forth::Primitive Forth::Words::kFigInner[] = {
    {"0", [](Forth& f) { f.Push(0); }, kFigOnly},
    {"1", [](Forth& f) { f.Push(1); }, kFigOnly},
    {"2", [](Forth& f) { f.Push(2); }, kFigOnly},
    {"3", [](Forth& f) { f.Push(3); }, kFigOnly},
    // In a definition the end of it; at the interpreter the end of the screen
    // being loaded (or of the line).
    {";S",
     [](Forth& f) {
         if (f.ip_ == 0)
             f.SetCell(kToIn, f.Cell(kSourceLength));
         else
             f.primitives_[f.TokenOf("EXIT")].action(f);
     },
     kFigOnly},
    {";CODE",
     [](Forth& f) {
         OnlyCompiling(f);
         if (f.stack_.size() != f.colonDepth_) throw ForthError{"unstructured"};
         f.CompileNamed("(;CODE)");
     },
     kImmediate | kFigOnly},
    // ( c n1 -- n2 tf | ff ): the value of c as a digit of radix n1.
    {"DIGIT",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t base = f.Pop();
         const int c = std::toupper(static_cast<std::uint8_t>(f.Pop()));
         const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
         if (d >= 0 && d < base) {
             f.Push(static_cast<std::uint16_t>(d));
             f.Push(Flag(true));
         } else {
             f.Push(0);
         }
     },
     kFigOnly},
    // ( addr1 addr2 -- pfa b tf | ff ): the counted name at addr1, searched
    // from the name field addr2 on.
    {"(FIND)",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t nfa = f.Pop(), counted = f.Pop();
         PushFound(
             f, FindFrom(f, f.StringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]),
                         nfa));
     },
     kFigOnly},
    // The next word of the input, looked up in CONTEXT and then in CURRENT.
    {"-FIND",
     [](Forth& f) {
         const std::string name(f.ParseName());
         auto found = FindFrom(f, name, f.Cell(f.OrderEntry(0)));
         if (!found) found = FindFrom(f, name, f.Cell(f.Cell(kCurrent)));
         PushFound(f, name.empty() ? std::nullopt : found);
     },
     kFigOnly},
    // ( addr -- d ): the counted text at addr as a signed double; a "." sets DPL.
    {"NUMBER",
     [](Forth& f) {
         const std::uint16_t counted = f.Pop();
         const std::string text =
             f.StringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]);
         const std::uint32_t base = f.Cell(kBase);
         const bool negative = !text.empty() && text[0] == '-';
         std::uint32_t value = 0;
         std::int16_t dpl = -1;
         for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
             const int c = std::toupper(static_cast<unsigned char>(text[i]));
             if (c == '.') {
                 dpl = 0;
                 continue;
             }
             const int d = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                  : -1;
             if (d < 0 || static_cast<std::uint32_t>(d) >= base) {
                 f.currentWord_ = text;
                 FigError(f, kNotFoundError);
             }
             value = value * base + static_cast<std::uint32_t>(d);
             if (dpl >= 0) ++dpl;
         }
         f.SetCell(kDpl, static_cast<std::uint16_t>(dpl));
         f.PushDouble(negative ? 0u - value : value);
     },
     kFigOnly},
    // ( addr1 n -- addr2 ): from the count byte (n = 1) to the last letter of
    // the name, or back from the last letter (n = -1) to the count byte.
    {"TRAVERSE",
     [](Forth& f) {
         f.Need(2);
         const std::int16_t direction = S(f.Pop());
         const std::uint16_t at = f.Pop();
         if (direction >= 0) {
             f.Push(static_cast<std::uint16_t>(at + (f.memory_[at] & kLengthMask)));
             return;
         }
         for (std::uint16_t wid : f.AllWordlists()) {
             std::uint16_t nfa = f.Cell(wid);
             for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
                 const std::uint16_t length = f.memory_[nfa] & kLengthMask;
                 if (static_cast<std::uint16_t>(nfa + length) == at) {
                     f.Push(nfa);
                     return;
                 }
                 nfa = f.Cell(static_cast<std::uint16_t>(nfa + 1 + length));
             }
         }
         throw ForthError{"bad address"};
     },
     kFigOnly},
    {"SMUDGE", [](Forth& f) { f.memory_[f.Cell(f.Cell(kCurrent))] ^= kSmudgeFlag; }, kFigOnly},
    // The outer interpreter over the rest of the input.
    {"INTERPRET",
     [](Forth& f) {
         ++f.nestedDepth_;
         try {
             while (f.InterpretNextToken()) {
             }
         } catch (...) {
             --f.nestedDepth_;
             throw;
         }
         --f.nestedDepth_;
     },
     kFigOnly},
    {"SP@", [](Forth& f) { f.Push(Snapshot(f, f.stack_, kDataStackImageEnd)); }, kFigOnly},
    {"SP!", [](Forth& f) { f.stack_.clear(); }, kFigOnly},
    {"RP@", [](Forth& f) { f.Push(Snapshot(f, f.returnStack_, kReturnStackImageEnd)); }, kFigOnly},
    // Empties the return stack: a running definition carries on to its end
    // and then returns to the interpreter, its caller being gone.
    {"RP!",
     [](Forth& f) {
         f.returnStack_.clear();
         f.localFrames_.clear();
         if (f.ip_ != 0) f.Rpush(0);
     },
     kFigOnly},
    {"MON",
     [](Forth&) {
         throw ForthError{-1, "aborted"};
     },
     kFigOnly},
    {"VOCABULARY",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVOCABULARY)"));
         // Its search goes on into the vocabulary it was made in, as fig's do.
         const std::uint16_t wid = f.Here();
         f.Comma(f.Cell(f.Cell(kCurrent)));
         f.Comma(f.Cell(kWordlistLink));
         f.SetCell(kWordlistLink, wid);
     },
     kFigOnly},
};

void Forth::Words::AddFigInnerWords(std::vector<Primitive>& to) {
    Append(to, kFigInner);
}

}  // namespace kel::sim
