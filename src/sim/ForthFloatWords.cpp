// A small floating-point word set on a separate stack of host doubles (8
// bytes in memory, big-endian): enough for programs and test harnesses that
// keep a few real numbers beside their integer work.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace kel::sim {

using namespace layout;

// Significand digits with an optional ".", then E and an optional signed
// exponent: 0E, 1E-12, -1.5E3 (only read while BASE is decimal).
std::optional<double> Forth::parseFloat(std::string_view text) {
    // The text is checked by hand before the conversion because strtod alone is more liberal: it
    // also takes 1.5, hexadecimal forms and "inf".
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, digits = true;
    }
    // The E is what marks a float, so 1.5 is refused here, and so is .E, which has no significand
    // digit.
    if (!digits || i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != 'E')
        return std::nullopt;
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i != text.size()) return std::nullopt;
    // strtod needs a terminated string, which a string_view does not promise. The copy also lets a
    // bare exponent be completed below: 1E becomes 1E0, and 1E- becomes 1E-0.
    std::string copy(text);
    if (std::toupper(static_cast<unsigned char>(copy.back())) == 'E') copy += '0';
    if (copy.size() >= 2 && (copy[copy.size() - 2] == 'E' || copy[copy.size() - 2] == 'e') &&
        (copy.back() == '+' || copy.back() == '-'))
        copy += '0';
    return std::strtod(copy.c_str(), nullptr);
}

double Forth::fpop() {
    if (floats_.empty()) throw ForthError{"floating-point stack empty"};
    const double r = floats_.back();
    floats_.pop_back();
    return r;
}

void Forth::Words::pushFloat(Forth& f, double r) {
    // The limit is the same kStackCells that ENVIRONMENT? reports for FLOATING-STACK; change both
    // together.
    if (f.floats_.size() >= kStackCells) throw ForthError{"floating-point stack full"};
    f.floats_.push_back(r);
}

void Forth::Words::storeFloat(Forth& f, std::uint16_t a, double r) {
    std::uint64_t bits;
    // memcpy takes over the bit pattern without breaking the aliasing rules.
    std::memcpy(&bits, &r, sizeof bits);
    // The shift runs from 56 down to 0, so the most significant byte lands at the lowest address:
    // 1.0 (3FF0000000000000 hex) is stored as 3F F0 and six zero bytes. Addresses wrap from FFFF
    // to 0.
    for (int i = 0; i < 8; ++i)
        f.memory_[static_cast<std::uint16_t>(a + i)] =
            static_cast<std::uint8_t>(bits >> (8 * (7 - i)));
}

double Forth::Words::fetchFloat(const Forth& f, std::uint16_t a) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | f.memory_[static_cast<std::uint16_t>(a + i)];
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

const Forth::Primitive Forth::Words::kFloat[] = {
    {"(FLIT)",
     [](Forth& f) {
         // The literal lies in the threaded code as four cells, most significant first. ip_ has to
         // move past all 8 bytes, or the literal's bits would be executed as code.
         std::uint64_t bits = 0;
         for (int i = 0; i < 4; ++i)
             bits = bits << 16 | f.cell(static_cast<std::uint16_t>(f.ip_ + 2 * i));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 8);
         double r;
         std::memcpy(&r, &bits, sizeof r);
         pushFloat(f, r);
     }},
    {"FDROP", [](Forth& f) { f.fpop(); }},
    {"FDUP",
     [](Forth& f) {
         const double r = f.fpop();
         pushFloat(f, r);
         pushFloat(f, r);
     }},
    {"FOVER",
     [](Forth& f) {
         // The top of the stack is popped first, so the right-hand operand b is declared before a.
         // The two-operand words below depend on this order too.
         const double b = f.fpop(), a = f.fpop();
         pushFloat(f, a), pushFloat(f, b), pushFloat(f, a);
     }},
    {"FSWAP",
     [](Forth& f) {
         const double b = f.fpop(), a = f.fpop();
         pushFloat(f, b), pushFloat(f, a);
     }},
    {"FDEPTH", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.floats_.size())); }},
    {"FNEGATE", [](Forth& f) { pushFloat(f, -f.fpop()); }},
    {"FABS", [](Forth& f) { pushFloat(f, std::fabs(f.fpop())); }},
    {"F+",
     [](Forth& f) {
         const double b = f.fpop(), a = f.fpop();
         pushFloat(f, a + b);
     }},
    {"F-",
     [](Forth& f) {
         const double b = f.fpop(), a = f.fpop();
         pushFloat(f, a - b);
     }},
    {"F*",
     [](Forth& f) {
         const double b = f.fpop(), a = f.fpop();
         pushFloat(f, a * b);
     }},
    {"F/",
     [](Forth& f) {
         const double b = f.fpop(), a = f.fpop();
         pushFloat(f, a / b);
     }},
    {"F~",
     [](Forth& f) {
         // The sign of the tolerance picks the test. Positive: absolute distance. Zero: identical
         // bits, so 0 and -0 differ. Negative: distance relative to the sum of the magnitudes;
         // with -0.1, 100 and 110 are near because 10 < 0.1 * 210.
         const double tolerance = f.fpop(), b = f.fpop(), a = f.fpop();
         bool near;
         if (tolerance > 0)
             near = std::fabs(a - b) < tolerance;
         else if (tolerance == 0)
             near = std::memcmp(&a, &b, sizeof a) == 0;
         else
             near = std::fabs(a - b) < -tolerance * (std::fabs(a) + std::fabs(b));
         f.push(near ? 0xFFFF : 0);
     }},
    {"F0=", [](Forth& f) { f.push(f.fpop() == 0 ? 0xFFFF : 0); }},
    {"F0<", [](Forth& f) { f.push(f.fpop() < 0 ? 0xFFFF : 0); }},
    {"F<",
     [](Forth& f) {
         const double b = f.fpop(), a = f.fpop();
         f.push(a < b ? 0xFFFF : 0);
     }},
    {"F@", [](Forth& f) { pushFloat(f, fetchFloat(f, f.pop())); }},
    {"F!", [](Forth& f) { storeFloat(f, f.pop(), f.fpop()); }},
    {"FLOATS", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() * 8); }},
    {"FLOAT+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 8); }},
    {"FVARIABLE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         // (DOVAR) pushes the address just behind the code field, so the 8 bytes must be allotted
         // directly after the header, before anything else is compiled.
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.allot(8);
     }},
    {"S>F", [](Forth& f) { pushFloat(f, static_cast<std::int16_t>(f.pop())); }},
    {"F>S",
     [](Forth& f) { f.push(static_cast<std::uint16_t>(static_cast<std::int32_t>(f.fpop()))); }},
    {"F.",
     [](Forth& f) {
         char text[64];
         // %g prints at most six significant digits, so even the longest exponent leaves the 64
         // bytes far from full.
         std::snprintf(text, sizeof text, "%g ", f.fpop());
         f.type(text);
     }},
};

void Forth::Words::AddFloatWords(std::vector<Primitive>& to) {
    Append(to, kFloat);
}

}  // namespace kel::sim
