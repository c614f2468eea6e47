// Wordlists and the search order.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;
using namespace values;

const Forth::Primitive Forth::Words::kSearchOrder[] = {
    {"FORTH-WORDLIST", [](Forth& f) { f.Push(kForthHead); }, kAnsOnly},
    {"WORDLIST",
     [](Forth& f) {
         const std::uint16_t wid = f.Here();
         f.Comma(0);                      // newest word
         f.Comma(f.Cell(kWordlistLink));  // the wordlist made before
         f.SetCell(kWordlistLink, wid);
         f.Push(wid);
     },
     kAnsOnly},
    {"GET-ORDER",
     [](Forth& f) {
         const std::size_t count = f.OrderCount();
         for (std::size_t i = count; i > 0; --i) f.Push(f.OrderEntry(i - 1));
         f.Push(static_cast<std::uint16_t>(count));
     },
     kAnsOnly},
    {"SET-ORDER",
     [](Forth& f) {
         const std::int16_t n = S(f.Pop());
         if (n == -1) {
             f.SetCell(kOrderCount, 1);
             f.SetOrderEntry(0, kForthHead);
             return;
         }
         if (n < 0 || static_cast<std::size_t>(n) > kOrderLimit)
             throw ForthError{"search order full"};
         f.Need(static_cast<std::size_t>(n));
         for (std::int16_t i = 0; i < n; ++i) f.SetOrderEntry(static_cast<std::size_t>(i), f.Pop());
         f.SetCell(kOrderCount, static_cast<std::uint16_t>(n));
     },
     kAnsOnly},
    {"GET-CURRENT", [](Forth& f) { f.Push(f.Cell(kCurrent)); }, kAnsOnly},
    {"SET-CURRENT", [](Forth& f) { f.SetCell(kCurrent, f.Pop()); }, kAnsOnly},
    {"DEFINITIONS",
     [](Forth& f) {
         if (f.OrderCount() == 0) throw ForthError{"search order empty"};
         f.SetCell(kCurrent, f.OrderEntry(0));
     }},
    {"SEARCH-WORDLIST",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t wid = f.Pop(), n = f.Pop(), a = f.Pop();
         bool immediate = false;
         const auto xt = f.FindInWordlist(f.StringAt(a, n), wid, &immediate);
         if (!xt) {
             f.Push(0);
             return;
         }
         f.Push(*xt);
         f.Push(immediate ? 1 : 0xFFFF);
     },
     kAnsOnly},
    {"ONLY",
     [](Forth& f) {
         f.SetCell(kOrderCount, 1);
         f.SetOrderEntry(0, kForthHead);
     },
     kAnsOnly},
    {"ALSO",
     [](Forth& f) {
         const std::size_t count = f.OrderCount();
         if (count >= kOrderLimit) throw ForthError{"search order full"};
         for (std::size_t i = count; i > 0; --i) f.SetOrderEntry(i, f.OrderEntry(i - 1));
         f.SetCell(kOrderCount, static_cast<std::uint16_t>(count + 1));
     },
     kAnsOnly},
    {"PREVIOUS",
     [](Forth& f) {
         const std::size_t count = f.OrderCount();
         if (count == 0) throw ForthError{"search order empty"};
         for (std::size_t i = 0; i + 1 < count; ++i) f.SetOrderEntry(i, f.OrderEntry(i + 1));
         f.SetCell(kOrderCount, static_cast<std::uint16_t>(count - 1));
     },
     kAnsOnly},
    {"FORTH",
     [](Forth& f) {
         if (f.OrderCount() == 0) f.SetCell(kOrderCount, 1);
         f.SetOrderEntry(0, kForthHead);
     }},
    {"ORDER",
     [](Forth& f) {
         auto show = [&f](std::uint16_t wid) {
             if (wid == kForthHead) {
                 f.TypeText("FORTH ");
             } else {
                 const std::uint16_t base = f.Cell(kBase);
                 f.SetCell(kBase, 16);
                 f.TypeText("$");
                 f.PrintUnsigned(wid);
                 f.SetCell(kBase, base);
             }
         };
         for (std::size_t i = 0; i < f.OrderCount(); ++i) show(f.OrderEntry(i));
         f.TypeText("  CURRENT: ");
         show(f.Cell(kCurrent));
     },
     kAnsOnly},
};

void Forth::Words::AddSearchOrderWords(std::vector<Primitive>& to) {
    Append(to, kSearchOrder);
}

}  // namespace kel::sim
