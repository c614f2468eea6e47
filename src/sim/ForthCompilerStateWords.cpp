// The compiler's state ([ and ]), literals, ' and ['], the words that
// compile other words (POSTPONE, [COMPILE]), and FIND.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <string>

namespace kel::sim {

using namespace layout;

// The execution token of the named word; a word not found ends the line with
// its name as the word in error.
std::uint16_t Forth::Words::FoundXt(Forth& f, const std::string& name, bool* immediate) {
    const auto xt = f.FindName(name, immediate);
    if (!xt) {
        f.currentWord_ = name;
        throw ForthError{"not found"};
    }
    return *xt;
}

// Compiler state and literals.
const Forth::Primitive Forth::Words::kCompilerState[] = {
    {"[", [](Forth& f) { f.SetCell(kState, 0); }, kImmediate},
    {"]", [](Forth& f) { f.SetCell(kState, 0xFFFF); }},
    {"LITERAL",
     [](Forth& f) {
         OnlyCompiling(f);
         f.CompileLiteral(f.Pop());
     },
     kImmediate},
    {"2LITERAL",
     [](Forth& f) {
         OnlyCompiling(f);
         f.Need(2);
         const std::uint16_t high = f.Pop(), low = f.Pop();
         f.CompileLiteral(low);
         f.CompileLiteral(high);
     },
     kImmediate},
    {"'",
     [](Forth& f) {
         const std::uint16_t xt = FoundXt(f, std::string(f.ParseNameOrFail()));
         if (TickGivesCodeField(f.type_)) {
             f.Push(xt);
         } else if (f.Compiling()) {
             // fig-Forth's ' is immediate: in a definition it compiles the address.
             f.CompileLiteral(static_cast<std::uint16_t>(xt + 2));
         } else {
             f.Push(static_cast<std::uint16_t>(xt + 2));
         }
     },
     kImmediateOnFig},
    {"[']",
     [](Forth& f) {
         OnlyCompiling(f);
         const std::uint16_t xt = FoundXt(f, std::string(f.ParseNameOrFail()));
         f.CompileLiteral(TickGivesCodeField(f.type_) ? xt : static_cast<std::uint16_t>(xt + 2));
     },
     kImmediate},
    {"POSTPONE",
     [](Forth& f) {
         OnlyCompiling(f);
         bool immediate = false;
         const std::uint16_t xt = FoundXt(f, std::string(f.ParseNameOrFail()), &immediate);
         if (immediate) {
             f.Comma(xt);
         } else {
             f.CompileNamed("COMPILE");
             f.Comma(xt);
         }
     },
     kImmediate},
    {"[COMPILE]",
     [](Forth& f) {
         OnlyCompiling(f);
         const std::uint16_t xt = FoundXt(f, std::string(f.ParseNameOrFail()));
         f.Comma(xt);
     },
     kImmediate},
    {"FIND",
     [](Forth& f) {
         const std::uint16_t counted = f.Top();
         bool immediate = false;
         const auto xt = f.FindName(
             f.StringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]), &immediate);
         if (!xt) {
             f.Push(0);
             return;
         }
         f.Top() = *xt;
         f.Push(immediate ? 1 : 0xFFFF);
     }},
};

void Forth::Words::AddCompilerStateWords(std::vector<Primitive>& to) {
    Append(to, kCompilerState);
}

}  // namespace kel::sim
