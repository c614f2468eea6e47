#include "sim/BoardType.h"

#include <algorithm>
#include <cctype>

namespace kel::sim {

namespace {
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
}  // namespace

std::optional<BoardType> ParseBoardType(const std::string& code) {
    const std::string upper = Upper(code);
    if (upper == "4810ANS") return BoardType::Kel4810Ans;
    if (upper == "4810FIG") return BoardType::Kel4810Fig;
    if (upper == "7731FIG") return BoardType::Kel7731Fig;
    return std::nullopt;
}

std::string BoardTypeCode(BoardType type) {
    switch (type) {
        case BoardType::Kel4810Ans:
            return "4810ANS";
        case BoardType::Kel4810Fig:
            return "4810Fig";
        case BoardType::Kel7731Fig:
            return "7731Fig";
    }
    return "4810ANS";
}

std::uint16_t UserDictionaryStart(BoardType type) {
    return type == BoardType::Kel7731Fig ? 0x8000 : 0x8800;
}

bool TickGivesCodeField(BoardType type) {
    return type == BoardType::Kel4810Ans;
}

}  // namespace kel::sim
