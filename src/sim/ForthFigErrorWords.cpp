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
void Forth::Words::figError(Forth& f, std::int16_t n) {
    if (S(f.cell(kWarning)) < 0) f.runNested(f.xtOf("(ABORT)"));
    throw ForthError{messageText(f, n)};
}

const Forth::Primitive Forth::Words::kFigErrors[] = {
    {"ERROR", [](Forth& f) { figError(f, S(f.pop())); }, kFigOnly},
    {"?ERROR",
     [](Forth& f) {
         f.need(2);
         const std::int16_t n = S(f.pop());
         if (f.pop() != 0) figError(f, n);
     },
     kFigOnly},
    {"MESSAGE",
     [](Forth& f) {
         const std::int16_t n = S(f.pop());
         if (f.cell(kWarning) == 0) {
             f.type("MSG # ");
             f.printSigned(n);
         } else if (n != 0) {
             f.type(messageText(f, n));
             f.emit(' ');
         }
     },
     kFigOnly},
};

void Forth::Words::AddFigErrorWords(std::vector<Primitive>& to) {
    Append(to, kFigErrors);
}

}  // namespace kel::sim
