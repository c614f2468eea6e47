#pragma once

// Small conversions the parts of the simulated Forth share: cells read as
// signed numbers, flags, and names compared or written in upper case.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel::sim::values {

// A well-formed flag: every bit set for true.
inline std::uint16_t Flag(bool b) {
    return b ? 0xFFFF : 0;
}

// A cell read as a signed number.
inline std::int16_t S(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

// A double cell read as a signed number.
inline std::int32_t Signed32(std::uint32_t d) {
    return static_cast<std::int32_t>(d);
}

// Names are the same whatever the case of their letters.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

inline std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace kel::sim::values
