// A small floating-point word set on a separate stack of host doubles (8
// bytes in memory, big-endian): enough for programs and test harnesses that
// keep a few real numbers beside their integer work.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace kel::sim {

using namespace layout;

// Significand digits with an optional ".", then E and an optional signed
// exponent: 0E, 1E-12, -1.5E3 (only read while BASE is decimal).
std::optional<double> Forth::parseFloat(std::string_view text) {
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

double Forth::fpop() {
    if (floats_.empty()) throw ForthError{"floating-point stack empty"};
    const double r = floats_.back();
    floats_.pop_back();
    return r;
}

void Forth::installFloatWords() {
    auto add = [this](const char* name, Action action) {
        primitives_.push_back(Primitive{name, action, false});
    };
    auto fpush = [](Forth& f, double r) {
        if (f.floats_.size() >= kStackCells) throw ForthError{"floating-point stack full"};
        f.floats_.push_back(r);
    };
    static decltype(fpush) push = fpush;
    auto store = [](Forth& f, std::uint16_t a, double r) {
        std::uint64_t bits;
        std::memcpy(&bits, &r, sizeof bits);
        for (int i = 0; i < 8; ++i)
            f.memory_[static_cast<std::uint16_t>(a + i)] =
                static_cast<std::uint8_t>(bits >> (8 * (7 - i)));
    };
    static decltype(store) storeFloat = store;
    auto fetch = [](const Forth& f, std::uint16_t a) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | f.memory_[static_cast<std::uint16_t>(a + i)];
        double r;
        std::memcpy(&r, &bits, sizeof r);
        return r;
    };
    static decltype(fetch) fetchFloat = fetch;

    add("(FLIT)", [](Forth& f) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 16 | f.cell(static_cast<std::uint16_t>(f.ip_ + 2 * i));
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 8);
        double r;
        std::memcpy(&r, &bits, sizeof r);
        push(f, r);
    });
    add("FDROP", [](Forth& f) { f.fpop(); });
    add("FDUP", [](Forth& f) {
        const double r = f.fpop();
        push(f, r);
        push(f, r);
    });
    add("FOVER", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        push(f, a), push(f, b), push(f, a);
    });
    add("FSWAP", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        push(f, b), push(f, a);
    });
    add("FDEPTH", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.floats_.size())); });
    add("FNEGATE", [](Forth& f) { push(f, -f.fpop()); });
    add("FABS", [](Forth& f) { push(f, std::fabs(f.fpop())); });
    add("F+", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        push(f, a + b);
    });
    add("F-", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        push(f, a - b);
    });
    add("F*", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        push(f, a * b);
    });
    add("F/", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        push(f, a / b);
    });
    add("F~", [](Forth& f) {
        const double tolerance = f.fpop(), b = f.fpop(), a = f.fpop();
        bool near;
        if (tolerance > 0)
            near = std::fabs(a - b) < tolerance;
        else if (tolerance == 0)
            near = std::memcmp(&a, &b, sizeof a) == 0;
        else
            near = std::fabs(a - b) < -tolerance * (std::fabs(a) + std::fabs(b));
        f.push(near ? 0xFFFF : 0);
    });
    add("F0=", [](Forth& f) { f.push(f.fpop() == 0 ? 0xFFFF : 0); });
    add("F0<", [](Forth& f) { f.push(f.fpop() < 0 ? 0xFFFF : 0); });
    add("F<", [](Forth& f) {
        const double b = f.fpop(), a = f.fpop();
        f.push(a < b ? 0xFFFF : 0);
    });
    add("F@", [](Forth& f) { push(f, fetchFloat(f, f.pop())); });
    add("F!", [](Forth& f) { storeFloat(f, f.pop(), f.fpop()); });
    add("FLOATS", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() * 8); });
    add("FLOAT+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 8); });
    add("FVARIABLE", [](Forth& f) {
        const std::string name(f.parseNameOrFail());
        f.createHeader(name, f.tokenOf("(DOVAR)"));
        f.allot(8);
    });
    add("S>F", [](Forth& f) { push(f, static_cast<std::int16_t>(f.pop())); });
    add("F>S",
        [](Forth& f) { f.push(static_cast<std::uint16_t>(static_cast<std::int32_t>(f.fpop()))); });
    add("F.", [](Forth& f) {
        char text[64];
        std::snprintf(text, sizeof text, "%g ", f.fpop());
        f.type(text);
    });
}

}  // namespace kel::sim
