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

std::string_view Forth::Parse(char delimiter) {
    const std::uint16_t source = Cell(kSourceAddress);
    const std::uint16_t length = Cell(kSourceLength);
    std::uint16_t in = Cell(kToIn);
    if (in > length) in = length;
    const std::uint16_t start = in;
    while (in < length && memory_[static_cast<std::uint16_t>(source + in)] != delimiter &&
           !(delimiter == ' ' && IsBlank(memory_[static_cast<std::uint16_t>(source + in)])))
        ++in;
    const std::uint16_t end = in;
    delimiterFound_ = in < length;
    if (in < length) ++in;  // step over the delimiter
    SetCell(kToIn, in);
    return {reinterpret_cast<const char*>(&memory_[static_cast<std::uint16_t>(source + start)]),
            static_cast<std::size_t>(end - start)};
}

std::string_view Forth::ParseName() {
    const std::uint16_t source = Cell(kSourceAddress);
    const std::uint16_t length = Cell(kSourceLength);
    std::uint16_t in = Cell(kToIn);
    while (in < length && IsBlank(memory_[static_cast<std::uint16_t>(source + in)])) ++in;
    SetCell(kToIn, in);
    return Parse(' ');
}

std::string_view Forth::ParseNameOrFail() {
    const std::string_view name = ParseName();
    if (name.empty()) throw ForthError{"missing name"};
    return name;
}

bool Forth::InterpretNextToken() {
    if (commentOpen_) {
        // A comment opened by ( on an earlier line ends at the first ).
        Parse(')');
        commentOpen_ = !delimiterFound_;
        if (commentOpen_) return false;
    }
    const std::string_view token = ParseName();
    if (token.empty()) return false;
    currentWord_ = std::string(token);
    InterpretToken(token);
    return true;
}

// While [IF] or [ELSE] skips, only the words that nest or end the skip count.
bool Forth::SkipConditional(std::string_view token) {
    if (skipDepth_ == 0) return false;
    if (SameName(token, "[IF]")) {
        ++skipDepth_;
    } else if (SameName(token, "[ELSE]")) {
        if (skipDepth_ == 1) skipDepth_ = 0;
    } else if (SameName(token, "[THEN]")) {
        --skipDepth_;
    } else if (SameName(token, "\\")) {
        SetCell(kToIn, Cell(kSourceLength));
    }
    return true;
}

void Forth::InterpretToken(std::string_view token) {
    if (SkipConditional(token)) return;
    if (Compiling() && !compileLocals_.empty()) {
        if (const auto slot = LocalSlot(token)) {
            CompileNamed("(LOCAL@)");
            Comma(*slot);
            return;
        }
    }
    bool immediate = false;
    if (const auto xt = FindName(token, &immediate)) {
        if (Compiling() && !immediate)
            CompileXt(*xt);
        else
            RunFromInterpreter(*xt);
        return;
    }
    const auto number = ParseNumber(token);
    if (!number) {
        const auto real = Cell(kBase) == 10 ? ParseFloat(token) : std::nullopt;
        if (!real) throw ForthError{"not found"};
        if (Compiling()) {
            CompileNamed("(FLIT)");
            std::uint64_t bits;
            std::memcpy(&bits, &*real, sizeof bits);
            for (int i = 3; i >= 0; --i) Comma(static_cast<std::uint16_t>(bits >> (16 * i)));
        } else {
            if (floats_.size() >= kStackCells) throw ForthError{"stack full"};
            floats_.push_back(*real);
        }
        return;
    }
    SetCell(kDpl, static_cast<std::uint16_t>(number->pointDigits));
    if (Compiling()) {
        if (number->isDouble) {
            CompileLiteral(static_cast<std::uint16_t>(number->value));
            CompileLiteral(static_cast<std::uint16_t>(number->value >> 16));
        } else {
            CompileLiteral(static_cast<std::uint16_t>(number->value));
        }
    } else if (number->isDouble) {
        PushDouble(number->value);
    } else {
        Push(static_cast<std::uint16_t>(number->value));
    }
}

void Forth::Evaluate(std::uint16_t address, std::uint16_t length) {
    const std::uint16_t savedAddress = Cell(kSourceAddress);
    const std::uint16_t savedLength = Cell(kSourceLength);
    const std::uint16_t savedIn = Cell(kToIn);
    const std::uint16_t savedId = Cell(kSourceId);
    const std::string savedWord = currentWord_;
    SetCell(kSourceAddress, address);
    SetCell(kSourceLength, length);
    SetCell(kToIn, 0);
    SetCell(kSourceId, 0xFFFF);
    ++nestedDepth_;
    try {
        while (InterpretNextToken()) {
        }
    } catch (...) {
        --nestedDepth_;
        throw;
    }
    --nestedDepth_;
    SetCell(kSourceAddress, savedAddress);
    SetCell(kSourceLength, savedLength);
    SetCell(kToIn, savedIn);
    SetCell(kSourceId, savedId);
    currentWord_ = savedWord;
}

}  // namespace kel::sim
