// Double numbers and the mixed arithmetic of single and double cells.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;
using namespace values;

// Double numbers and mixed arithmetic.
const Forth::Primitive Forth::Words::kDouble[] = {
    {"S>D", [](Forth& f) { f.pushDouble(static_cast<std::uint32_t>(S(f.pop()))); }},
    {"D>S", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.popDouble())); }},
    {"UM*",
     [](Forth& f) {
         const std::uint32_t b = f.pop(), a = f.pop();
         f.pushDouble(a * b);
     }},
    {"M*",
     [](Forth& f) {
         const std::int32_t b = S(f.pop()), a = S(f.pop());
         f.pushDouble(static_cast<std::uint32_t>(a * b));
     }},
    {"UM/MOD",
     [](Forth& f) {
         const std::uint32_t d = f.pop();
         const std::uint32_t n = f.popDouble();
         if (d == 0) throw ForthError{"division by zero"};
         f.push(static_cast<std::uint16_t>(n % d));
         f.push(static_cast<std::uint16_t>(n / d));
     }},
    {"SM/REM",
     [](Forth& f) {
         const std::int64_t d = S(f.pop());
         const std::int64_t n = Signed32(f.popDouble());
         if (d == 0) throw ForthError{"division by zero"};
         f.push(static_cast<std::uint16_t>(n % d));
         f.push(static_cast<std::uint16_t>(n / d));
     }},
    {"FM/MOD",
     [](Forth& f) {
         const std::int64_t d = S(f.pop());
         const std::int64_t n = Signed32(f.popDouble());
         if (d == 0) throw ForthError{"division by zero"};
         std::int64_t q = n / d, r = n % d;
         if (r != 0 && ((r < 0) != (d < 0))) --q, r += d;
         f.push(static_cast<std::uint16_t>(r));
         f.push(static_cast<std::uint16_t>(q));
     }},
    {"D+",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.pushDouble(a + b);
     }},
    {"D-",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.pushDouble(a - b);
     }},
    {"M+",
     [](Forth& f) {
         const std::int32_t n = S(f.pop());
         f.pushDouble(f.popDouble() + static_cast<std::uint32_t>(n));
     }},
    {"DNEGATE", [](Forth& f) { f.pushDouble(0u - f.popDouble()); }},
    {"DABS",
     [](Forth& f) {
         const std::uint32_t d = f.popDouble();
         f.pushDouble(Signed32(d) < 0 ? 0u - d : d);
     }},
    {"D2*", [](Forth& f) { f.pushDouble(f.popDouble() << 1); }},
    {"D2/",
     [](Forth& f) { f.pushDouble(static_cast<std::uint32_t>(Signed32(f.popDouble()) >> 1)); }},
    {"D=",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.push(Flag(a == b));
     }},
    {"D<",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.push(Flag(Signed32(a) < Signed32(b)));
     }},
    {"DU<",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.push(Flag(a < b));
     }},
    {"D0=", [](Forth& f) { f.push(Flag(f.popDouble() == 0)); }},
    {"D0<", [](Forth& f) { f.push(Flag(Signed32(f.popDouble()) < 0)); }},
};

void Forth::Words::AddDoubleWords(std::vector<Primitive>& to) {
    Append(to, kDouble);
}

}  // namespace kel::sim
