// The defining words: colon definitions, variables, constants, values,
// deferred words, CREATE ... DOES>, IMMEDIATE, RECURSE, FORGET, and fig's
// field conversions (CFA, LFA, NFA, PFA).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <string>

namespace kel::sim {

using namespace layout;

// TO and IS: store into the cell after the code field of the next word,
// which must be of the given kind; compiled, the store happens at run time.
void Forth::Words::StoreIntoNamed(Forth& f, const std::string& name, const char* runtime,
                                  const char* notKind) {
    const auto xt = f.FindName(name, nullptr);
    // A word's kind is the token in its code field. The test for a missing word comes first
    // because *xt may not be read without a value.
    if (!xt || f.Cell(*xt) != f.TokenOf(runtime)) {
        f.currentWord_ = name;
        throw ForthError{xt ? notKind : "not found"};
    }
    if (f.Compiling()) {
        f.CompileNamed("(TO)");
        // The target is fixed while compiling: its execution token follows (TO) as an operand, and
        // the value is taken from the stack only at run time.
        f.Comma(*xt);
    } else {
        f.SetCell(static_cast<std::uint16_t>(*xt + 2), f.Pop());
    }
}

// Fig-Forth field conversions: NFA, LFA and CFA take a parameter field address.
std::uint16_t Forth::Words::NameOf(Forth& f, std::uint16_t cfa) {
    // The search covers the CONTEXT wordlist alone; a word of another wordlist ends in "no name".
    std::uint16_t nfa = f.Cell(f.Cell(kContext));
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        if (f.NameToCodeField(nfa) == cfa) return nfa;
        // The link cell follows the count byte and the characters, so it lies at nfa + 1 + length.
        nfa = f.Cell(static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask)));
    }
    throw ForthError{"no name"};
}

// Defining words.
const Forth::Primitive Forth::Words::kDefining[] = {
    {":",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOCOL)"));
         f.ClearCompileLocals();
         // A smudged header is skipped by FindInWordlist, so until ; the name still means an older
         // word, if there is one. That lets a redefinition call its predecessor.
         f.memory_[f.Cell(kLast)] |= kSmudgeFlag;
         // Control structures keep their addresses and tags on this same stack, so ; can compare
         // depths to see whether all of them were closed.
         f.colonDepth_ = f.stack_.size();
         f.defining_ = true;
         f.SetCell(kState, 0xFFFF);
     }},
    {":NONAME",
     [](Forth& f) {
         const std::uint16_t xt = f.Here();
         f.Comma(f.TokenOf("(DOCOL)"));
         f.ClearCompileLocals();
         // Pushed before the depth is recorded; otherwise ; would take the execution token for an
         // open structure.
         f.Push(xt);
         f.colonDepth_ = f.stack_.size();
         f.SetCell(kState, 0xFFFF);
     }},
    {";",
     [](Forth& f) {
         OnlyCompiling(f);
         // Tested before EXIT is compiled, so a definition with an open structure is never
         // completed or made visible.
         if (f.stack_.size() != f.colonDepth_) throw ForthError{"unstructured"};
         f.CompileNamed("EXIT");
         f.ClearCompileLocals();
         // Clearing the smudge flag is what makes the new name findable; it is done only when
         // defining_ says that a named definition is open.
         if (f.defining_) f.memory_[f.Cell(kLast)] &= static_cast<std::uint8_t>(~kSmudgeFlag);
         f.defining_ = false;
         f.SetCell(kState, 0);
     },
     kImmediate},
    {"CREATE",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVAR)"));
     }},
    {"VARIABLE",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVAR)"));
         f.Comma(0);
     },
     kAnsOnly},
    // fig-Forth: n VARIABLE name starts with n (0 when the stack is empty, as
    // programs written for the ANS board expect).
    {"VARIABLE",
     [](Forth& f) {
         const std::uint16_t initial = f.stack_.empty() ? 0 : f.Pop();
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVAR)"));
         f.Comma(initial);
     },
     kFigOnly},
    {"2VARIABLE",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVAR)"));
         f.Comma(0);
         f.Comma(0);
     }},
    {"CONSTANT",
     [](Forth& f) {
         const std::uint16_t v = f.Pop();
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOCON)"));
         f.Comma(v);
     }},
    {"2CONSTANT",
     [](Forth& f) {
         f.Need(2);
         // The cells are popped from the top, high first, and stored in the same order as 2VALUE
         // does.
         const std::uint16_t high = f.Pop(), low = f.Pop();
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DO2CON)"));
         f.Comma(high);
         f.Comma(low);
     }},
    {"VALUE",
     [](Forth& f) {
         const std::uint16_t v = f.Pop();
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVALUE)"));
         f.Comma(v);
     }},
    {"TO",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         if (f.Compiling()) {
             // Locals are looked up first, and only while compiling, so inside a definition a
             // local hides a value of the same name.
             if (const auto slot = f.LocalSlot(name)) {
                 f.CompileNamed("(LOCAL!)");
                 f.Comma(*slot);
                 return;
             }
         }
         const auto xt = f.FindName(name, nullptr);
         // Two-cell values carry their own token and are handled here, since StoreIntoNamed below
         // accepts a single kind and would answer "not a value".
         if (xt && f.Cell(*xt) == f.TokenOf("(DO2VALUE)")) {
             if (f.Compiling()) {
                 f.CompileNamed("(2TO)");
                 f.Comma(*xt);
             } else {
                 Store2Value(f, *xt);
             }
             return;
         }
         StoreIntoNamed(f, name, "(DOVALUE)", "not a value");
     },
     kImmediate},
    {"DEFER",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DODEFER)"));
         // The cell holds a valid execution token from the start, so running the word before IS
         // has set it executes (UNSET).
         f.Comma(f.XtOf("(UNSET)"));
     }},
    {"IS",
     [](Forth& f) {
         StoreIntoNamed(f, std::string(f.ParseNameOrFail()), "(DODEFER)", "not deferred");
     },
     kImmediate},
    {"UNUSED",
     [](Forth& f) {
         const std::uint16_t end = f.type_ == BoardType::Kel7731Fig ? 0xA000 : 0xFB80;
         // The comparison keeps the unsigned subtraction from wrapping: with HERE at or above the
         // end the answer is 0, not a large number.
         f.Push(f.Here() < end ? static_cast<std::uint16_t>(end - f.Here()) : 0);
     }},
    {"DOES>",
     [](Forth& f) {
         OnlyCompiling(f);
         f.CompileNamed("(DOES>)");
     },
     kImmediate},
    {"IMMEDIATE", [](Forth& f) { f.memory_[f.Cell(kLast)] |= kImmediateFlag; }},
    {"RECURSE",
     [](Forth& f) {
         OnlyCompiling(f);
         // The open definition is smudged and cannot be found by name, so its code field is
         // reached through kLast.
         f.Comma(f.LastCodeField());
     },
     kImmediate},
    {"FORGET",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         const auto xt = f.FindName(name, nullptr);
         // Set ahead of the checks, so that both "not found" and "protected" are reported with
         // this name as the word in error.
         f.currentWord_ = name;
         if (!xt) throw ForthError{"not found"};
         // fig's FENCE (0 on the ANS board) may protect more than the kernel.
         if (*xt < kKernelEnd || static_cast<std::uint16_t>(*xt + 2) < f.Cell(kFence))
             throw ForthError{"protected"};
         std::uint16_t nfa = f.Cell(f.Cell(kCurrent));
         for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
             const std::uint16_t link =
                 static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask));
             if (f.NameToCodeField(nfa) == *xt) {
                 // The wordlist now begins with the word older than the forgotten one, which
                 // unhooks that word and all newer ones of this wordlist in one step.
                 f.SetCell(f.Cell(kCurrent), f.Cell(link));
                 // HERE returns to the count byte of the forgotten header, so the next definition
                 // reuses its space.
                 f.SetCell(kDp, nfa);
                 return;
             }
             nfa = f.Cell(link);
         }
     }},

    {"CFA", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() - 2); }},
    {"LFA", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() - 4); }},
    {"NFA", [](Forth& f) { f.Top() = NameOf(f, static_cast<std::uint16_t>(f.Top() - 2)); }},
    {"PFA", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.NameToCodeField(f.Top()) + 2); }},
};

void Forth::Words::AddDefiningWords(std::vector<Primitive>& to) {
    Append(to, kDefining);
}

}  // namespace kel::sim
