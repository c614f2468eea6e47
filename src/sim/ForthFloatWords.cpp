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
std::optional<double> Forth::ParseFloat(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, digits = true;
    }
    if (!digits || i >= text.size() || std::toupper(static_cast<unsigned char>(text[i])) != 'E')
        return std::nullopt;
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i != text.size()) return std::nullopt;
    std::string copy(text);
    if (std::toupper(static_cast<unsigned char>(copy.back())) == 'E') copy += '0';
    if (copy.size() >= 2 && (copy[copy.size() - 2] == 'E' || copy[copy.size() - 2] == 'e') &&
        (copy.back() == '+' || copy.back() == '-'))
        copy += '0';
    return std::strtod(copy.c_str(), nullptr);
}

double Forth::Fpop() {
    if (floats_.empty()) throw ForthError{"floating-point stack empty"};
    const double r = floats_.back();
    floats_.pop_back();
    return r;
}

void Forth::Words::PushFloat(Forth& f, double r) {
    if (f.floats_.size() >= kStackCells) throw ForthError{"floating-point stack full"};
    f.floats_.push_back(r);
}

void Forth::Words::StoreFloat(Forth& f, std::uint16_t a, double r) {
    std::uint64_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    for (int i = 0; i < 8; ++i)
        f.memory_[static_cast<std::uint16_t>(a + i)] =
            static_cast<std::uint8_t>(bits >> (8 * (7 - i)));
}

double Forth::Words::FetchFloat(const Forth& f, std::uint16_t a) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | f.memory_[static_cast<std::uint16_t>(a + i)];
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

const Forth::Primitive Forth::Words::kFloat[] = {
    {"(FLIT)",
     [](Forth& f) {
         std::uint64_t bits = 0;
         for (int i = 0; i < 4; ++i)
             bits = bits << 16 | f.Cell(static_cast<std::uint16_t>(f.ip_ + 2 * i));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 8);
         double r;
         std::memcpy(&r, &bits, sizeof r);
         PushFloat(f, r);
     }},
    {"FDROP", [](Forth& f) { f.Fpop(); }},
    {"FDUP",
     [](Forth& f) {
         const double r = f.Fpop();
         PushFloat(f, r);
         PushFloat(f, r);
     }},
    {"FOVER",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         PushFloat(f, a), PushFloat(f, b), PushFloat(f, a);
     }},
    {"FSWAP",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         PushFloat(f, b), PushFloat(f, a);
     }},
    {"FDEPTH", [](Forth& f) { f.Push(static_cast<std::uint16_t>(f.floats_.size())); }},
    {"FNEGATE", [](Forth& f) { PushFloat(f, -f.Fpop()); }},
    {"FABS", [](Forth& f) { PushFloat(f, std::fabs(f.Fpop())); }},
    {"F+",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         PushFloat(f, a + b);
     }},
    {"F-",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         PushFloat(f, a - b);
     }},
    {"F*",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         PushFloat(f, a * b);
     }},
    {"F/",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         PushFloat(f, a / b);
     }},
    {"F~",
     [](Forth& f) {
         const double tolerance = f.Fpop(), b = f.Fpop(), a = f.Fpop();
         bool near;
         if (tolerance > 0)
             near = std::fabs(a - b) < tolerance;
         else if (tolerance == 0)
             near = std::memcmp(&a, &b, sizeof a) == 0;
         else
             near = std::fabs(a - b) < -tolerance * (std::fabs(a) + std::fabs(b));
         f.Push(near ? 0xFFFF : 0);
     }},
    {"F0=", [](Forth& f) { f.Push(f.Fpop() == 0 ? 0xFFFF : 0); }},
    {"F0<", [](Forth& f) { f.Push(f.Fpop() < 0 ? 0xFFFF : 0); }},
    {"F<",
     [](Forth& f) {
         const double b = f.Fpop(), a = f.Fpop();
         f.Push(a < b ? 0xFFFF : 0);
     }},
    {"F@", [](Forth& f) { PushFloat(f, FetchFloat(f, f.Pop())); }},
    {"F!", [](Forth& f) { StoreFloat(f, f.Pop(), f.Fpop()); }},
    {"FLOATS", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() * 8); }},
    {"FLOAT+", [](Forth& f) { f.Top() = static_cast<std::uint16_t>(f.Top() + 8); }},
    {"FVARIABLE",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DOVAR)"));
         f.Allot(8);
     }},
    {"S>F", [](Forth& f) { PushFloat(f, static_cast<std::int16_t>(f.Pop())); }},
    {"F>S",
     [](Forth& f) { f.Push(static_cast<std::uint16_t>(static_cast<std::int32_t>(f.Fpop()))); }},
    {"F.",
     [](Forth& f) {
         char text[64];
         std::snprintf(text, sizeof text, "%g ", f.Fpop());
         f.TypeText(text);
     }},
};

void Forth::Words::AddFloatWords(std::vector<Primitive>& to) {
    Append(to, kFloat);
}

}  // namespace kel::sim
