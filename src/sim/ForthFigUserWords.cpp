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
         f.Push(
             static_cast<std::uint16_t>(kUserArea + f.Cell(static_cast<std::uint16_t>(f.w_ + 2))));
     },
     kFigOnly | kNoHeader},
    {"(DOVOCABULARY)", [](Forth& f) { f.SetOrderEntry(0, static_cast<std::uint16_t>(f.w_ + 2)); },
     kFigOnly | kNoHeader},
    // The null word, found where a line ends on fig systems; shown as X.
    {"(NULL-WORD)", [](Forth& f) { f.SetCell(kToIn, f.Cell(kSourceLength)); },
     kFigOnly | kNoHeader},
    // ( addr n -- ): the text becomes the terminal's input (QUERY).
    {"(QUERY)",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         f.SetCell(kSourceAddress, a);
         f.SetCell(kSourceLength, n);
         f.SetCell(kNumberTib, n);
         f.SetCell(kToIn, 0);
         f.SetCell(kSourceId, 0);
     }},
};

const Forth::Primitive Forth::Words::kFigUserVariables[] = {
    {"S0", [](Forth& f) { f.Push(kS0); }, kFigOnly},
    {"R0", [](Forth& f) { f.Push(kR0); }, kFigOnly},
    {"TIB", [](Forth& f) { f.Push(kFigTib); }, kFigOnly},
    {"WIDTH", [](Forth& f) { f.Push(kWidth); }, kFigOnly},
    {"WARNING", [](Forth& f) { f.Push(kWarning); }, kFigOnly},
    {"FENCE", [](Forth& f) { f.Push(kFence); }, kFigOnly},
    {"VOC-LINK", [](Forth& f) { f.Push(kWordlistLink); }, kFigOnly},
    {"BLK", [](Forth& f) { f.Push(kBlk); }, kFigOnly},
    {"IN", [](Forth& f) { f.Push(kToIn); }, kFigOnly},
    {"OUT", [](Forth& f) { f.Push(kOut); }, kFigOnly},
    {"SCR", [](Forth& f) { f.Push(kScr); }, kFigOnly},
    {"OFFSET", [](Forth& f) { f.Push(kOffset); }, kFigOnly},
    {"FLD", [](Forth& f) { f.Push(kFld); }, kFigOnly},
    {"CSP", [](Forth& f) { f.Push(kCsp); }, kFigOnly},
    {"R#", [](Forth& f) { f.Push(kRNumber); }, kFigOnly},
    {"PREV", [](Forth& f) { f.Push(kPrev); }, kFigOnly},
    {"USE", [](Forth& f) { f.Push(kUse); }, kFigOnly},
    {"#TIB", [](Forth& f) { f.Push(kNumberTib); }, kAnsOnly},
    // ( n -- ): n USER name; name leaves the address n bytes into the user area.
    {"USER",
     [](Forth& f) {
         const std::uint16_t offset = f.Pop();
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOUSER)"));
         f.Comma(offset);
     },
     kFigOnly},
    // The cold-start values of the user variables, as fig keeps them at its
    // origin (S0 at 12 hex, ...); COLD rebuilds the system without reading them.
    {"+ORIGIN", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + kOrigin); },
     kFigOnly},
};

void Forth::Words::AddFigUserWords(std::vector<Primitive>& to) {
    Append(to, kFigRunTime);
    Append(to, kFigUserVariables);
}

}  // namespace kel::sim
