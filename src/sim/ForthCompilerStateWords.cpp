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
std::uint16_t Forth::Words::foundXt(Forth& f, const std::string& name, bool* immediate) {
    const auto xt = f.findName(name, immediate);
    if (!xt) {
        f.currentWord_ = name;
        throw ForthError{"not found"};
    }
    return *xt;
}

// Compiler state and literals.
const Forth::Primitive Forth::Words::kCompilerState[] = {
    {"[", [](Forth& f) { f.setCell(kState, 0); }, kImmediate},
    {"]", [](Forth& f) { f.setCell(kState, 0xFFFF); }},
    {"LITERAL",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileLiteral(f.pop());
     },
     kImmediate},
    {"2LITERAL",
     [](Forth& f) {
         onlyCompiling(f);
         f.need(2);
         const std::uint16_t high = f.pop(), low = f.pop();
         f.compileLiteral(low);
         f.compileLiteral(high);
     },
     kImmediate},
    {"'",
     [](Forth& f) {
         const std::uint16_t xt = foundXt(f, std::string(f.parseNameOrFail()));
         if (TickGivesCodeField(f.type_)) {
             f.push(xt);
         } else if (f.Compiling()) {
             // fig-Forth's ' is immediate: in a definition it compiles the address.
             f.compileLiteral(static_cast<std::uint16_t>(xt + 2));
         } else {
             f.push(static_cast<std::uint16_t>(xt + 2));
         }
     },
     kImmediateOnFig},
    {"[']",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t xt = foundXt(f, std::string(f.parseNameOrFail()));
         f.compileLiteral(TickGivesCodeField(f.type_) ? xt : static_cast<std::uint16_t>(xt + 2));
     },
     kImmediate},
    {"POSTPONE",
     [](Forth& f) {
         onlyCompiling(f);
         bool immediate = false;
         const std::uint16_t xt = foundXt(f, std::string(f.parseNameOrFail()), &immediate);
         if (immediate) {
             f.comma(xt);
         } else {
             f.compileNamed("COMPILE");
             f.comma(xt);
         }
     },
     kImmediate},
    {"[COMPILE]",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t xt = foundXt(f, std::string(f.parseNameOrFail()));
         f.comma(xt);
     },
     kImmediate},
    {"FIND",
     [](Forth& f) {
         const std::uint16_t counted = f.top();
         bool immediate = false;
         const auto xt = f.findName(
             f.stringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]), &immediate);
         if (!xt) {
             f.push(0);
             return;
         }
         f.top() = *xt;
         f.push(immediate ? 1 : 0xFFFF);
     }},
};

void Forth::Words::AddCompilerStateWords(std::vector<Primitive>& to) {
    Append(to, kCompilerState);
}

}  // namespace kel::sim
