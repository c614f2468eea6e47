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
    {"S>D", [](Forth& f) { f.PushDouble(static_cast<std::uint32_t>(S(f.Pop()))); }},
    {"D>S", [](Forth& f) { f.Push(static_cast<std::uint16_t>(f.PopDouble())); }},
    {"UM*",
     [](Forth& f) {
         // Widening the cells to 32 unsigned bits before multiplying keeps the whole product:
         // 65535 * 65535 = 4294836225 still fits.
         const std::uint32_t b = f.Pop(), a = f.Pop();
         f.PushDouble(a * b);
     }},
    {"M*",
     [](Forth& f) {
         // Both cells are sign-extended first; even -32768 * -32768 = 1073741824 stays within 32
         // signed bits.
         const std::int32_t b = S(f.Pop()), a = S(f.Pop());
         f.PushDouble(static_cast<std::uint32_t>(a * b));
     }},
    {"UM/MOD",
     [](Forth& f) {
         // The divisor lies on top, so it comes off before the double. Both are already popped
         // when a zero divisor throws.
         const std::uint32_t d = f.Pop();
         const std::uint32_t n = f.PopDouble();
         if (d == 0) throw ForthError{"division by zero"};
         // The remainder goes first so that the quotient ends on top: 65537 by 10 leaves 7, then
         // 6553. A quotient above 65535 keeps only its low 16 bits.
         f.Push(static_cast<std::uint16_t>(n % d));
         f.Push(static_cast<std::uint16_t>(n / d));
     }},
    {"SM/REM",
     [](Forth& f) {
         // 64-bit operands let the most negative double be divided by -1 without overflow.
         const std::int64_t d = S(f.Pop());
         const std::int64_t n = Signed32(f.PopDouble());
         if (d == 0) throw ForthError{"division by zero"};
         // C++ division truncates toward zero, so the remainder takes the dividend's sign: -7 by 2
         // gives remainder -1, quotient -3.
         f.Push(static_cast<std::uint16_t>(n % d));
         f.Push(static_cast<std::uint16_t>(n / d));
     }},
    {"FM/MOD",
     [](Forth& f) {
         const std::int64_t d = S(f.Pop());
         const std::int64_t n = Signed32(f.PopDouble());
         if (d == 0) throw ForthError{"division by zero"};
         std::int64_t q = n / d, r = n % d;
         // Turns the truncated result into a floored one when remainder and divisor differ in
         // sign: -7 by 2 goes from -3, -1 to quotient -4, remainder 1. An exact division needs no
         // correction.
         if (r != 0 && ((r < 0) != (d < 0))) --q, r += d;
         f.Push(static_cast<std::uint16_t>(r));
         f.Push(static_cast<std::uint16_t>(q));
     }},
    {"D+",
     [](Forth& f) {
         const std::uint32_t b = f.PopDouble(), a = f.PopDouble();
         f.PushDouble(a + b);
     }},
    {"D-",
     [](Forth& f) {
         // b was pushed last and is popped first, which makes this a - b; unsigned arithmetic
         // wraps modulo 2^32.
         const std::uint32_t b = f.PopDouble(), a = f.PopDouble();
         f.PushDouble(a - b);
     }},
    {"M+",
     [](Forth& f) {
         // Sign extension lets a negative cell subtract: -1 becomes 0xFFFFFFFF, and adding that
         // wraps to one less.
         const std::int32_t n = S(f.Pop());
         f.PushDouble(f.PopDouble() + static_cast<std::uint32_t>(n));
     }},
    {"DNEGATE", [](Forth& f) { f.PushDouble(0u - f.PopDouble()); }},
    {"DABS",
     [](Forth& f) {
         const std::uint32_t d = f.PopDouble();
         // Negating as unsigned avoids signed overflow; 0x80000000 has no positive counterpart and
         // comes back unchanged.
         f.PushDouble(Signed32(d) < 0 ? 0u - d : d);
     }},
    {"D2*", [](Forth& f) { f.PushDouble(f.PopDouble() << 1); }},
    {"D2/",
     [](Forth& f) { f.PushDouble(static_cast<std::uint32_t>(Signed32(f.PopDouble()) >> 1)); }},
    {"D=",
     [](Forth& f) {
         const std::uint32_t b = f.PopDouble(), a = f.PopDouble();
         f.Push(Flag(a == b));
     }},
    {"D<",
     [](Forth& f) {
         const std::uint32_t b = f.PopDouble(), a = f.PopDouble();
         f.Push(Flag(Signed32(a) < Signed32(b)));
     }},
    {"DU<",
     [](Forth& f) {
         const std::uint32_t b = f.PopDouble(), a = f.PopDouble();
         // Compares the raw bits, so 0xFFFFFFFF is the largest value here, while D< takes it as
         // -1.
         f.Push(Flag(a < b));
     }},
    {"D0=", [](Forth& f) { f.Push(Flag(f.PopDouble() == 0)); }},
    {"D0<", [](Forth& f) { f.Push(Flag(Signed32(f.PopDouble()) < 0)); }},
};

void Forth::Words::AddDoubleWords(std::vector<Primitive>& to) {
    Append(to, kDouble);
}

}  // namespace kel::sim
