// fig-FORTH's error words with its message numbers.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;
using namespace values;

// fig's ERROR: with WARNING negative (ABORT) runs first; the error then ends
// the line in the board's reply format, with message n as its reason.
void Forth::Words::FigError(Forth& f, std::int16_t n) {
    if (S(f.Cell(kWarning)) < 0) f.RunNested(f.XtOf("(ABORT)"));
    throw ForthError{MessageText(f, n)};
}

const Forth::Primitive Forth::Words::kFigErrors[] = {
    {"ERROR", [](Forth& f) { FigError(f, S(f.Pop())); }, kFigOnly},
    {"?ERROR",
     [](Forth& f) {
         f.Need(2);
         const std::int16_t n = S(f.Pop());
         if (f.Pop() != 0) FigError(f, n);
     },
     kFigOnly},
    {"MESSAGE",
     [](Forth& f) {
         const std::int16_t n = S(f.Pop());
         if (f.Cell(kWarning) == 0) {
             f.TypeText("MSG # ");
             f.PrintSigned(n);
         } else if (n != 0) {
             f.TypeText(MessageText(f, n));
             f.Emit(' ');
         }
     },
     kFigOnly},
};

void Forth::Words::AddFigErrorWords(std::vector<Primitive>& to) {
    Append(to, kFigErrors);
}

}  // namespace kel::sim
