// Arithmetic, logic and comparison on single cells.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <utility>

namespace kel::sim {

using namespace layout;
using namespace values;

// The operands are signed cells widened to 32 bits, so -32768 / -1 gives 32768 here without
// overflow, and the caller's cast turns it back into the cell 0x8000. Division truncates toward
// zero and the remainder takes the sign of the dividend: -7 / 2 gives -3 and -1.
std::pair<std::int32_t, std::int32_t> Forth::Words::Divide(Forth&, std::int32_t n, std::int32_t d) {
    if (d == 0) throw ForthError{"division by zero"};
    const std::int32_t q = n / d;
    const std::int32_t r = n % d;
    return std::pair<std::int32_t, std::int32_t>(q, r);
}

// Arithmetic and logic on single cells.
const Forth::Primitive Forth::Words::kArithmetic[] = {
    {"+",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         // Top is changed in place, so a two-operand word pops its right operand and overwrites
         // the left one. The cast keeps the low 16 bits: 0xFFFF + 1 gives 0.
         f.Top() = static_cast<std::uint16_t>(f.Top() + b);
     }},
    {"-",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = static_cast<std::uint16_t>(f.Top() - b);
     }},
    {"*",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = static_cast<std::uint16_t>(f.Top() * b);
     }},
    {"/",
     [](Forth& f) {
         const std::int16_t d = S(f.Pop());
         // The divisor lies on top and has to be popped in a statement of its own, before the
         // dividend is popped inside the call.
         const auto [q, r] = Divide(f, S(f.Pop()), d);
         (void)r;
         f.Push(static_cast<std::uint16_t>(q));
     }},
    {"MOD",
     [](Forth& f) {
         const std::int16_t d = S(f.Pop());
         const auto [q, r] = Divide(f, S(f.Pop()), d);
         (void)q;
         f.Push(static_cast<std::uint16_t>(r));
     }},
    {"/MOD",
     [](Forth& f) {
         const std::int16_t d = S(f.Pop());
         const auto [q, r] = Divide(f, S(f.Pop()), d);
         // The remainder goes first so that the quotient ends on top.
         f.Push(static_cast<std::uint16_t>(r));
         f.Push(static_cast<std::uint16_t>(q));
     }},
    {"*/",
     [](Forth& f) {
         // Declarators are initialised from left to right, which makes the pops run from the top
         // down: divisor, multiplier, then the first factor.
         const std::int32_t d = S(f.Pop()), m = S(f.Pop()), n = S(f.Pop());
         if (d == 0) throw ForthError{"division by zero"};
         // The product keeps its full width until it is divided: 20000 * 3 / 4 gives 15000,
         // although 60000 is no signed cell. A quotient too large for a cell loses its high bits.
         f.Push(static_cast<std::uint16_t>(static_cast<std::int64_t>(n) * m / d));
     }},
    {"*/MOD",
     [](Forth& f) {
         const std::int32_t d = S(f.Pop()), m = S(f.Pop()), n = S(f.Pop());
         if (d == 0) throw ForthError{"division by zero"};
         const std::int64_t p = static_cast<std::int64_t>(n) * m;
         f.Push(static_cast<std::uint16_t>(p % d));
         f.Push(static_cast<std::uint16_t>(p / d));
     }},
    {"NEGATE", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(0u - f.Top()); }},
    {"ABS",
     [](Forth& f) {
         // The most negative cell has no positive counterpart, so 0x8000 stays 0x8000.
         if (S(f.Top()) < 0) f.Top() = static_cast<std::uint16_t>(0u - f.Top());
     }},
    {"MIN",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         // The cells are compared as signed numbers: 0xFFFF is -1 and so is smaller than 1.
         if (S(b) < S(f.Top())) f.Top() = b;
     }},
    {"MAX",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         if (S(b) > S(f.Top())) f.Top() = b;
     }},
    {"1+", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + 1); }},
    {"1-", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() - 1); }},
    {"2+", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + 2); }},
    {"2-", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() - 2); }},
    {"2*", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() << 1); }},
    {"2/", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(S(f.Top()) >> 1); }},
    {"LSHIFT",
     [](Forth& f) {
         const std::uint16_t n = f.Pop();
         // The count may be as large as 65535, and C++ leaves a shift by the width of the type or
         // more undefined, so counts from 16 on give 0 explicitly.
         f.Top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.Top() << n);
     }},
    {"RSHIFT",
     [](Forth& f) {
         const std::uint16_t n = f.Pop();
         // Zeros come in from the left, so 0x8000 shifted by 1 gives 0x4000; 2/ shifts the signed
         // value instead and gives 0xC000.
         f.Top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.Top() >> n);
     }},
    {"AND",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() &= b;
     }},
    {"OR",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() |= b;
     }},
    {"XOR",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() ^= b;
     }},
    {"INVERT", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(~f.Top()); }},
};

// Comparison.
const Forth::Primitive Forth::Words::kComparison[] = {
    {"=",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = Flag(f.Top() == b);
     }},
    {"<>",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = Flag(f.Top() != b);
     }},
    {"<",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = Flag(S(f.Top()) < S(b));
     }},
    {">",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = Flag(S(f.Top()) > S(b));
     }},
    {"U<",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         // Compared without sign: 0xFFFF U< 1 is false, while < takes 0xFFFF as -1 and finds it
         // true.
         f.Top() = Flag(f.Top() < b);
     }},
    {"U>",
     [](Forth& f) {
         const std::uint16_t b = f.Pop();
         f.Top() = Flag(f.Top() > b);
     }},
    {"0=", [](Forth& f) { f.Top() = Flag(f.Top() == 0); }},
    {"NOT", [](Forth& f) { f.Top() = Flag(f.Top() == 0); }},
    {"0<", [](Forth& f) { f.Top() = Flag(S(f.Top()) < 0); }},
    {"0>", [](Forth& f) { f.Top() = Flag(S(f.Top()) > 0); }},
    {"0<>", [](Forth& f) { f.Top() = Flag(f.Top() != 0); }},
    {"WITHIN",
     [](Forth& f) {
         const std::uint16_t hi = f.Pop(), lo = f.Pop();
         // One unsigned comparison tests lo <= value < hi, and the wrapping subtraction lets the
         // range cross zero: with lo 0xFFFE, hi 2 and value 0 it compares 2 with 4 and is true.
         // Equal bounds give a width of 0, which no value is below.
         f.Top() =
             Flag(static_cast<std::uint16_t>(f.Top() - lo) < static_cast<std::uint16_t>(hi - lo));
     }},
    {"TRUE", [](Forth& f) { f.Push(0xFFFF); }},
    {"FALSE", [](Forth& f) { f.Push(0); }},
};

void Forth::Words::AddArithmeticWords(std::vector<Primitive>& to) {
    Append(to, kArithmetic);
    Append(to, kComparison);
}

}  // namespace kel::sim
