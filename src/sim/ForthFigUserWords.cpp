// fig-FORTH's run-time actions (user variables, vocabularies, the null
// word), (QUERY), which ends QUERY on every board, and fig's user variables
// with the ANS board's #TIB.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <string>

namespace kel::sim {

using namespace layout;

const Forth::Primitive Forth::Words::kFigRunTime[] = {
    {"(DOUSER)",
     [](Forth& f) {
         f.push(
             static_cast<std::uint16_t>(kUserArea + f.cell(static_cast<std::uint16_t>(f.w_ + 2))));
     },
     kFigOnly | kNoHeader},
    {"(DOVOCABULARY)", [](Forth& f) { f.setOrderEntry(0, static_cast<std::uint16_t>(f.w_ + 2)); },
     kFigOnly | kNoHeader},
    // The null word, found where a line ends on fig systems; shown as X.
    {"(NULL-WORD)", [](Forth& f) { f.setCell(kToIn, f.cell(kSourceLength)); },
     kFigOnly | kNoHeader},
    // ( addr n -- ): the text becomes the terminal's input (QUERY).
    {"(QUERY)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         f.setCell(kSourceAddress, a);
         f.setCell(kSourceLength, n);
         f.setCell(kNumberTib, n);
         f.setCell(kToIn, 0);
         f.setCell(kSourceId, 0);
     }},
};

const Forth::Primitive Forth::Words::kFigUserVariables[] = {
    {"S0", [](Forth& f) { f.push(kS0); }, kFigOnly},
    {"R0", [](Forth& f) { f.push(kR0); }, kFigOnly},
    {"TIB", [](Forth& f) { f.push(kFigTib); }, kFigOnly},
    {"WIDTH", [](Forth& f) { f.push(kWidth); }, kFigOnly},
    {"WARNING", [](Forth& f) { f.push(kWarning); }, kFigOnly},
    {"FENCE", [](Forth& f) { f.push(kFence); }, kFigOnly},
    {"VOC-LINK", [](Forth& f) { f.push(kWordlistLink); }, kFigOnly},
    {"BLK", [](Forth& f) { f.push(kBlk); }, kFigOnly},
    {"IN", [](Forth& f) { f.push(kToIn); }, kFigOnly},
    {"OUT", [](Forth& f) { f.push(kOut); }, kFigOnly},
    {"SCR", [](Forth& f) { f.push(kScr); }, kFigOnly},
    {"OFFSET", [](Forth& f) { f.push(kOffset); }, kFigOnly},
    {"FLD", [](Forth& f) { f.push(kFld); }, kFigOnly},
    {"CSP", [](Forth& f) { f.push(kCsp); }, kFigOnly},
    {"R#", [](Forth& f) { f.push(kRNumber); }, kFigOnly},
    {"PREV", [](Forth& f) { f.push(kPrev); }, kFigOnly},
    {"USE", [](Forth& f) { f.push(kUse); }, kFigOnly},
    {"#TIB", [](Forth& f) { f.push(kNumberTib); }, kAnsOnly},
    // ( n -- ): n USER name; name leaves the address n bytes into the user area.
    {"USER",
     [](Forth& f) {
         const std::uint16_t offset = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOUSER)"));
         f.comma(offset);
     },
     kFigOnly},
    // The cold-start values of the user variables, as fig keeps them at its
    // origin (S0 at 12 hex, ...); COLD rebuilds the system without reading them.
    {"+ORIGIN", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + kOrigin); },
     kFigOnly},
};

void Forth::Words::AddFigUserWords(std::vector<Primitive>& to) {
    Append(to, kFigRunTime);
    Append(to, kFigUserVariables);
}

}  // namespace kel::sim
