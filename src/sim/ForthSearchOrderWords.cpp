// Wordlists and the search order.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;
using namespace values;

const Forth::Primitive Forth::Words::kSearchOrder[] = {
    {"FORTH-WORDLIST", [](Forth& f) { f.push(kForthHead); }, kAnsOnly},
    {"WORDLIST",
     [](Forth& f) {
         const std::uint16_t wid = f.here();
         f.comma(0);                      // newest word
         f.comma(f.cell(kWordlistLink));  // the wordlist made before
         f.setCell(kWordlistLink, wid);
         f.push(wid);
     },
     kAnsOnly},
    {"GET-ORDER",
     [](Forth& f) {
         const std::size_t count = f.orderCount();
         for (std::size_t i = count; i > 0; --i) f.push(f.orderEntry(i - 1));
         f.push(static_cast<std::uint16_t>(count));
     },
     kAnsOnly},
    {"SET-ORDER",
     [](Forth& f) {
         const std::int16_t n = S(f.pop());
         if (n == -1) {
             f.setCell(kOrderCount, 1);
             f.setOrderEntry(0, kForthHead);
             return;
         }
         if (n < 0 || static_cast<std::size_t>(n) > kOrderLimit)
             throw ForthError{"search order full"};
         f.need(static_cast<std::size_t>(n));
         for (std::int16_t i = 0; i < n; ++i) f.setOrderEntry(static_cast<std::size_t>(i), f.pop());
         f.setCell(kOrderCount, static_cast<std::uint16_t>(n));
     },
     kAnsOnly},
    {"GET-CURRENT", [](Forth& f) { f.push(f.cell(kCurrent)); }, kAnsOnly},
    {"SET-CURRENT", [](Forth& f) { f.setCell(kCurrent, f.pop()); }, kAnsOnly},
    {"DEFINITIONS",
     [](Forth& f) {
         if (f.orderCount() == 0) throw ForthError{"search order empty"};
         f.setCell(kCurrent, f.orderEntry(0));
     }},
    {"SEARCH-WORDLIST",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t wid = f.pop(), n = f.pop(), a = f.pop();
         bool immediate = false;
         const auto xt = f.findInWordlist(f.stringAt(a, n), wid, &immediate);
         if (!xt) {
             f.push(0);
             return;
         }
         f.push(*xt);
         f.push(immediate ? 1 : 0xFFFF);
     },
     kAnsOnly},
    {"ONLY",
     [](Forth& f) {
         f.setCell(kOrderCount, 1);
         f.setOrderEntry(0, kForthHead);
     },
     kAnsOnly},
    {"ALSO",
     [](Forth& f) {
         const std::size_t count = f.orderCount();
         if (count >= kOrderLimit) throw ForthError{"search order full"};
         for (std::size_t i = count; i > 0; --i) f.setOrderEntry(i, f.orderEntry(i - 1));
         f.setCell(kOrderCount, static_cast<std::uint16_t>(count + 1));
     },
     kAnsOnly},
    {"PREVIOUS",
     [](Forth& f) {
         const std::size_t count = f.orderCount();
         if (count == 0) throw ForthError{"search order empty"};
         for (std::size_t i = 0; i + 1 < count; ++i) f.setOrderEntry(i, f.orderEntry(i + 1));
         f.setCell(kOrderCount, static_cast<std::uint16_t>(count - 1));
     },
     kAnsOnly},
    {"FORTH",
     [](Forth& f) {
         if (f.orderCount() == 0) f.setCell(kOrderCount, 1);
         f.setOrderEntry(0, kForthHead);
     }},
    {"ORDER",
     [](Forth& f) {
         auto show = [&f](std::uint16_t wid) {
             if (wid == kForthHead) {
                 f.type("FORTH ");
             } else {
                 const std::uint16_t base = f.cell(kBase);
                 f.setCell(kBase, 16);
                 f.type("$");
                 f.printUnsigned(wid);
                 f.setCell(kBase, base);
             }
         };
         for (std::size_t i = 0; i < f.orderCount(); ++i) show(f.orderEntry(i));
         f.type("  CURRENT: ");
         show(f.cell(kCurrent));
     },
     kAnsOnly},
};

void Forth::Words::AddSearchOrderWords(std::vector<Primitive>& to) {
    Append(to, kSearchOrder);
}

}  // namespace kel::sim
