// Arithmetic, logic and comparison on single cells.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <utility>

namespace kel::sim {

using namespace layout;
using namespace values;

std::pair<std::int32_t, std::int32_t> Forth::Words::divide(Forth&, std::int32_t n, std::int32_t d) {
    if (d == 0) throw ForthError{"division by zero"};
    const std::int32_t q = n / d;
    const std::int32_t r = n % d;
    return std::pair<std::int32_t, std::int32_t>(q, r);
}

// Arithmetic and logic on single cells.
const Forth::Primitive Forth::Words::kArithmetic[] = {
    {"+",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = static_cast<std::uint16_t>(f.top() + b);
     }},
    {"-",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = static_cast<std::uint16_t>(f.top() - b);
     }},
    {"*",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = static_cast<std::uint16_t>(f.top() * b);
     }},
    {"/",
     [](Forth& f) {
         const std::int16_t d = S(f.pop());
         const auto [q, r] = divide(f, S(f.pop()), d);
         (void)r;
         f.push(static_cast<std::uint16_t>(q));
     }},
    {"MOD",
     [](Forth& f) {
         const std::int16_t d = S(f.pop());
         const auto [q, r] = divide(f, S(f.pop()), d);
         (void)q;
         f.push(static_cast<std::uint16_t>(r));
     }},
    {"/MOD",
     [](Forth& f) {
         const std::int16_t d = S(f.pop());
         const auto [q, r] = divide(f, S(f.pop()), d);
         f.push(static_cast<std::uint16_t>(r));
         f.push(static_cast<std::uint16_t>(q));
     }},
    {"*/",
     [](Forth& f) {
         const std::int32_t d = S(f.pop()), m = S(f.pop()), n = S(f.pop());
         if (d == 0) throw ForthError{"division by zero"};
         f.push(static_cast<std::uint16_t>(static_cast<std::int64_t>(n) * m / d));
     }},
    {"*/MOD",
     [](Forth& f) {
         const std::int32_t d = S(f.pop()), m = S(f.pop()), n = S(f.pop());
         if (d == 0) throw ForthError{"division by zero"};
         const std::int64_t p = static_cast<std::int64_t>(n) * m;
         f.push(static_cast<std::uint16_t>(p % d));
         f.push(static_cast<std::uint16_t>(p / d));
     }},
    {"NEGATE", [](Forth& f) { f.top() = static_cast<std::uint16_t>(0u - f.top()); }},
    {"ABS",
     [](Forth& f) {
         if (S(f.top()) < 0) f.top() = static_cast<std::uint16_t>(0u - f.top());
     }},
    {"MIN",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         if (S(b) < S(f.top())) f.top() = b;
     }},
    {"MAX",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         if (S(b) > S(f.top())) f.top() = b;
     }},
    {"1+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 1); }},
    {"1-", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 1); }},
    {"2+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); }},
    {"2-", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 2); }},
    {"2*", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() << 1); }},
    {"2/", [](Forth& f) { f.top() = static_cast<std::uint16_t>(S(f.top()) >> 1); }},
    {"LSHIFT",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.top() << n);
     }},
    {"RSHIFT",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.top() >> n);
     }},
    {"AND",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() &= b;
     }},
    {"OR",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() |= b;
     }},
    {"XOR",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() ^= b;
     }},
    {"INVERT", [](Forth& f) { f.top() = static_cast<std::uint16_t>(~f.top()); }},
};

// Comparison.
const Forth::Primitive Forth::Words::kComparison[] = {
    {"=",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() == b);
     }},
    {"<>",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() != b);
     }},
    {"<",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(S(f.top()) < S(b));
     }},
    {">",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(S(f.top()) > S(b));
     }},
    {"U<",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() < b);
     }},
    {"U>",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() > b);
     }},
    {"0=", [](Forth& f) { f.top() = Flag(f.top() == 0); }},
    {"NOT", [](Forth& f) { f.top() = Flag(f.top() == 0); }},
    {"0<", [](Forth& f) { f.top() = Flag(S(f.top()) < 0); }},
    {"0>", [](Forth& f) { f.top() = Flag(S(f.top()) > 0); }},
    {"0<>", [](Forth& f) { f.top() = Flag(f.top() != 0); }},
    {"WITHIN",
     [](Forth& f) {
         const std::uint16_t hi = f.pop(), lo = f.pop();
         f.top() =
             Flag(static_cast<std::uint16_t>(f.top() - lo) < static_cast<std::uint16_t>(hi - lo));
     }},
    {"TRUE", [](Forth& f) { f.push(0xFFFF); }},
    {"FALSE", [](Forth& f) { f.push(0); }},
};

void Forth::Words::AddArithmeticWords(std::vector<Primitive>& to) {
    Append(to, kArithmetic);
    Append(to, kComparison);
}

}  // namespace kel::sim
