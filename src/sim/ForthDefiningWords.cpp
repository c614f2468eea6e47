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
void Forth::Words::storeIntoNamed(Forth& f, const std::string& name, const char* runtime,
                                  const char* notKind) {
    const auto xt = f.findName(name, nullptr);
    if (!xt || f.cell(*xt) != f.tokenOf(runtime)) {
        f.currentWord_ = name;
        throw ForthError{xt ? notKind : "not found"};
    }
    if (f.Compiling()) {
        f.compileNamed("(TO)");
        f.comma(*xt);
    } else {
        f.setCell(static_cast<std::uint16_t>(*xt + 2), f.pop());
    }
}

// Fig-Forth field conversions: NFA, LFA and CFA take a parameter field address.
std::uint16_t Forth::Words::nameOf(Forth& f, std::uint16_t cfa) {
    std::uint16_t nfa = f.cell(f.cell(kContext));
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        if (f.nameToCodeField(nfa) == cfa) return nfa;
        nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask)));
    }
    throw ForthError{"no name"};
}

// Defining words.
const Forth::Primitive Forth::Words::kDefining[] = {
    {":",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOCOL)"));
         f.clearCompileLocals();
         f.memory_[f.cell(kLast)] |= kSmudgeFlag;
         f.colonDepth_ = f.stack_.size();
         f.defining_ = true;
         f.setCell(kState, 0xFFFF);
     }},
    {":NONAME",
     [](Forth& f) {
         const std::uint16_t xt = f.here();
         f.comma(f.tokenOf("(DOCOL)"));
         f.clearCompileLocals();
         f.push(xt);
         f.colonDepth_ = f.stack_.size();
         f.setCell(kState, 0xFFFF);
     }},
    {";",
     [](Forth& f) {
         onlyCompiling(f);
         if (f.stack_.size() != f.colonDepth_) throw ForthError{"unstructured"};
         f.compileNamed("EXIT");
         f.clearCompileLocals();
         if (f.defining_) f.memory_[f.cell(kLast)] &= static_cast<std::uint8_t>(~kSmudgeFlag);
         f.defining_ = false;
         f.setCell(kState, 0);
     },
     kImmediate},
    {"CREATE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
     }},
    {"VARIABLE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.comma(0);
     },
     kAnsOnly},
    // fig-Forth: n VARIABLE name starts with n (0 when the stack is empty, as
    // programs written for the ANS board expect).
    {"VARIABLE",
     [](Forth& f) {
         const std::uint16_t initial = f.stack_.empty() ? 0 : f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.comma(initial);
     },
     kFigOnly},
    {"2VARIABLE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.comma(0);
         f.comma(0);
     }},
    {"CONSTANT",
     [](Forth& f) {
         const std::uint16_t v = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOCON)"));
         f.comma(v);
     }},
    {"2CONSTANT",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t high = f.pop(), low = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DO2CON)"));
         f.comma(high);
         f.comma(low);
     }},
    {"VALUE",
     [](Forth& f) {
         const std::uint16_t v = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVALUE)"));
         f.comma(v);
     }},
    {"TO",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         if (f.Compiling()) {
             if (const auto slot = f.localSlot(name)) {
                 f.compileNamed("(LOCAL!)");
                 f.comma(*slot);
                 return;
             }
         }
         const auto xt = f.findName(name, nullptr);
         if (xt && f.cell(*xt) == f.tokenOf("(DO2VALUE)")) {
             if (f.Compiling()) {
                 f.compileNamed("(2TO)");
                 f.comma(*xt);
             } else {
                 store2Value(f, *xt);
             }
             return;
         }
         storeIntoNamed(f, name, "(DOVALUE)", "not a value");
     },
     kImmediate},
    {"DEFER",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DODEFER)"));
         f.comma(f.xtOf("(UNSET)"));
     }},
    {"IS",
     [](Forth& f) {
         storeIntoNamed(f, std::string(f.parseNameOrFail()), "(DODEFER)", "not deferred");
     },
     kImmediate},
    {"UNUSED",
     [](Forth& f) {
         const std::uint16_t end = f.type_ == BoardType::Kel7731Fig ? 0xA000 : 0xFB80;
         f.push(f.here() < end ? static_cast<std::uint16_t>(end - f.here()) : 0);
     }},
    {"DOES>",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileNamed("(DOES>)");
     },
     kImmediate},
    {"IMMEDIATE", [](Forth& f) { f.memory_[f.cell(kLast)] |= kImmediateFlag; }},
    {"RECURSE",
     [](Forth& f) {
         onlyCompiling(f);
         f.comma(f.lastCodeField());
     },
     kImmediate},
    {"FORGET",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         const auto xt = f.findName(name, nullptr);
         f.currentWord_ = name;
         if (!xt) throw ForthError{"not found"};
         // fig's FENCE (0 on the ANS board) may protect more than the kernel.
         if (*xt < kKernelEnd || static_cast<std::uint16_t>(*xt + 2) < f.cell(kFence))
             throw ForthError{"protected"};
         std::uint16_t nfa = f.cell(f.cell(kCurrent));
         for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
             const std::uint16_t link =
                 static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask));
             if (f.nameToCodeField(nfa) == *xt) {
                 f.setCell(f.cell(kCurrent), f.cell(link));
                 f.setCell(kDp, nfa);
                 return;
             }
             nfa = f.cell(link);
         }
     }},

    {"CFA", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 2); }},
    {"LFA", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 4); }},
    {"NFA", [](Forth& f) { f.top() = nameOf(f, static_cast<std::uint16_t>(f.top() - 2)); }},
    {"PFA", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.nameToCodeField(f.top()) + 2); }},
};

void Forth::Words::AddDefiningWords(std::vector<Primitive>& to) {
    Append(to, kDefining);
}

}  // namespace kel::sim
