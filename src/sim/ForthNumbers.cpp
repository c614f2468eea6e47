// Numbers in and out in BASE, and the characters the board sends.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"

#include <cctype>

namespace kel::sim {

using namespace layout;

// Digits in BASE, a leading "-", the prefixes $ (hex), # (decimal) and
// % (binary), 'c' for a character; a "." anywhere makes a double number, as
// the date and time of the initialisation line (1710.04) need.
std::optional<Forth::Number> Forth::ParseNumber(std::string_view text) const {
    if (text.size() == 3 && text[0] == '\'' && text[2] == '\'')
        return Number{static_cast<std::uint8_t>(text[1]), false, -1};
    unsigned base = Cell(kBase);
    std::size_t i = 0;
    if (i < text.size()) {
        if (text[i] == '$')
            base = 16, ++i;
        else if (text[i] == '#')
            base = 10, ++i;
        else if (text[i] == '%')
            base = 2, ++i;
    }
    bool negative = false;
    if (i < text.size() && text[i] == '-') negative = true, ++i;
    if (base < 2 || base > 36) return std::nullopt;
    std::uint32_t value = 0;
    bool isDouble = false;
    bool digits = false;
    int pointDigits = -1;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            if (isDouble) return std::nullopt;
            isDouble = true;
            pointDigits = 0;
            continue;
        }
        unsigned digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (std::isalpha(c))
            digit = static_cast<unsigned>(std::toupper(c) - 'A' + 10);
        else
            return std::nullopt;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        digits = true;
        if (isDouble) ++pointDigits;
    }
    if (!digits) return std::nullopt;
    if (negative) value = static_cast<std::uint32_t>(0u - value);
    return Number{value, isDouble, pointDigits};
}

std::string Forth::FormatNumber(std::uint32_t magnitude, bool negative) const {
    unsigned base = Cell(kBase);
    if (base < 2 || base > 36) base = 10;
    std::string digits;
    do {
        const unsigned d = magnitude % base;
        digits.push_back(static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        magnitude /= base;
    } while (magnitude != 0);
    if (negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void Forth::PrintSigned(std::int32_t n) {
    const bool negative = n < 0;
    const std::uint32_t magnitude =
        negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(n))
                 : static_cast<std::uint32_t>(n);
    TypeText(FormatNumber(magnitude, negative));
    Emit(' ');
}

void Forth::PrintUnsigned(std::uint32_t n) {
    TypeText(FormatNumber(n, false));
    Emit(' ');
}

void Forth::Emit(std::uint8_t c) {
    output_.push_back(static_cast<char>(c & 0x7F));
    // OUT counts the characters since the last line end (fig's formatting aid).
    SetCell(kOut, c == '\r' || c == '\n' ? 0 : static_cast<std::uint16_t>(Cell(kOut) + 1));
}

void Forth::TypeText(std::string_view text) {
    for (char c : text) Emit(static_cast<std::uint8_t>(c));
}

void Forth::TypeMemory(std::uint16_t address, std::uint16_t length) {
    for (std::uint16_t i = 0; i < length; ++i)
        Emit(memory_[static_cast<std::uint16_t>(address + i)]);
}

std::string Forth::StringAt(std::uint16_t address, std::uint16_t length) const {
    std::string s;
    for (std::uint16_t i = 0; i < length; ++i)
        s.push_back(static_cast<char>(memory_[static_cast<std::uint16_t>(address + i)]));
    return s;
}

}  // namespace kel::sim
