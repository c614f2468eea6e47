// The outer interpreter: parsing the input, finding or converting each word,
// the skipping of [IF] and [ELSE], and EVALUATE.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"

#include <cstring>

namespace kel::sim {

using namespace layout;
using namespace values;

namespace {

bool IsBlank(std::uint8_t c) {
    return c <= ' ';
}

}  // namespace

std::string_view Forth::parse(char delimiter) {
    const std::uint16_t source = cell(kSourceAddress);
    const std::uint16_t length = cell(kSourceLength);
    std::uint16_t in = cell(kToIn);
    if (in > length) in = length;
    const std::uint16_t start = in;
    while (in < length && memory_[static_cast<std::uint16_t>(source + in)] != delimiter &&
           !(delimiter == ' ' && IsBlank(memory_[static_cast<std::uint16_t>(source + in)])))
        ++in;
    const std::uint16_t end = in;
    delimiterFound_ = in < length;
    if (in < length) ++in;  // step over the delimiter
    setCell(kToIn, in);
    return {reinterpret_cast<const char*>(&memory_[static_cast<std::uint16_t>(source + start)]),
            static_cast<std::size_t>(end - start)};
}

std::string_view Forth::parseName() {
    const std::uint16_t source = cell(kSourceAddress);
    const std::uint16_t length = cell(kSourceLength);
    std::uint16_t in = cell(kToIn);
    while (in < length && IsBlank(memory_[static_cast<std::uint16_t>(source + in)])) ++in;
    setCell(kToIn, in);
    return parse(' ');
}

std::string_view Forth::parseNameOrFail() {
    const std::string_view name = parseName();
    if (name.empty()) throw ForthError{"missing name"};
    return name;
}

bool Forth::interpretNextToken() {
    if (commentOpen_) {
        // A comment opened by ( on an earlier line ends at the first ).
        parse(')');
        commentOpen_ = !delimiterFound_;
        if (commentOpen_) return false;
    }
    const std::string_view token = parseName();
    if (token.empty()) return false;
    currentWord_ = std::string(token);
    interpretToken(token);
    return true;
}

// While [IF] or [ELSE] skips, only the words that nest or end the skip count.
bool Forth::skipConditional(std::string_view token) {
    if (skipDepth_ == 0) return false;
    if (SameName(token, "[IF]")) {
        ++skipDepth_;
    } else if (SameName(token, "[ELSE]")) {
        if (skipDepth_ == 1) skipDepth_ = 0;
    } else if (SameName(token, "[THEN]")) {
        --skipDepth_;
    } else if (SameName(token, "\\")) {
        setCell(kToIn, cell(kSourceLength));
    }
    return true;
}

void Forth::interpretToken(std::string_view token) {
    if (skipConditional(token)) return;
    if (Compiling() && !compileLocals_.empty()) {
        if (const auto slot = localSlot(token)) {
            compileNamed("(LOCAL@)");
            comma(*slot);
            return;
        }
    }
    bool immediate = false;
    if (const auto xt = findName(token, &immediate)) {
        if (Compiling() && !immediate)
            compileXt(*xt);
        else
            runFromInterpreter(*xt);
        return;
    }
    const auto number = parseNumber(token);
    if (!number) {
        const auto real = cell(kBase) == 10 ? parseFloat(token) : std::nullopt;
        if (!real) throw ForthError{"not found"};
        if (Compiling()) {
            compileNamed("(FLIT)");
            std::uint64_t bits;
            std::memcpy(&bits, &*real, sizeof bits);
            for (int i = 3; i >= 0; --i) comma(static_cast<std::uint16_t>(bits >> (16 * i)));
        } else {
            if (floats_.size() >= kStackCells) throw ForthError{"stack full"};
            floats_.push_back(*real);
        }
        return;
    }
    setCell(kDpl, static_cast<std::uint16_t>(number->pointDigits));
    if (Compiling()) {
        if (number->isDouble) {
            compileLiteral(static_cast<std::uint16_t>(number->value));
            compileLiteral(static_cast<std::uint16_t>(number->value >> 16));
        } else {
            compileLiteral(static_cast<std::uint16_t>(number->value));
        }
    } else if (number->isDouble) {
        pushDouble(number->value);
    } else {
        push(static_cast<std::uint16_t>(number->value));
    }
}

void Forth::evaluate(std::uint16_t address, std::uint16_t length) {
    const std::uint16_t savedAddress = cell(kSourceAddress);
    const std::uint16_t savedLength = cell(kSourceLength);
    const std::uint16_t savedIn = cell(kToIn);
    const std::uint16_t savedId = cell(kSourceId);
    const std::string savedWord = currentWord_;
    setCell(kSourceAddress, address);
    setCell(kSourceLength, length);
    setCell(kToIn, 0);
    setCell(kSourceId, 0xFFFF);
    ++nestedDepth_;
    try {
        while (interpretNextToken()) {
        }
    } catch (...) {
        --nestedDepth_;
        throw;
    }
    --nestedDepth_;
    setCell(kSourceAddress, savedAddress);
    setCell(kSourceLength, savedLength);
    setCell(kToIn, savedIn);
    setCell(kSourceId, savedId);
    currentWord_ = savedWord;
}

}  // namespace kel::sim
