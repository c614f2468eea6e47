// The words that parse the input: WORD, PARSE, SOURCE, EVALUATE, CHAR,
// comments, and the strings of ." S" C" ABORT".
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <algorithm>
#include <string>

namespace kel::sim {

using namespace layout;

void Forth::Words::pushText(Forth& f, std::string_view text) {
    const std::uint16_t start = static_cast<std::uint16_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()) - f.memory_.data());
    f.push(start);
    f.push(static_cast<std::uint16_t>(text.size()));
}

// Compiles the text up to the next quote after the run-time word that uses it.
void Forth::Words::compileQuoted(Forth& f, const char* runtime) {
    onlyCompiling(f);
    const std::string text(f.parse('"'));
    f.compileNamed(runtime);
    f.compileString(text);
}

// Parsing.
const Forth::Primitive Forth::Words::kParsing[] = {
    {"WORD",
     [](Forth& f) {
         const char delimiter = static_cast<char>(f.pop());
         const std::uint16_t source = f.cell(kSourceAddress);
         const std::uint16_t length = f.cell(kSourceLength);
         std::uint16_t in = f.cell(kToIn);
         while (in < length &&
                (f.memory_[static_cast<std::uint16_t>(source + in)] ==
                     static_cast<std::uint8_t>(delimiter) ||
                 (delimiter == ' ' && f.memory_[static_cast<std::uint16_t>(source + in)] < ' ')))
             ++in;
         f.setCell(kToIn, in);
         const std::string text(f.parse(delimiter));
         const std::size_t n = std::min<std::size_t>(text.size(), 255);
         f.memory_[kWordBuffer] = static_cast<std::uint8_t>(n);
         for (std::size_t i = 0; i < n; ++i)
             f.memory_[kWordBuffer + 1 + i] = static_cast<std::uint8_t>(text[i]);
         f.memory_[kWordBuffer + 1 + n] = ' ';
         f.push(kWordBuffer);
     }},
    {"PARSE", [](Forth& f) { pushText(f, f.parse(static_cast<char>(f.pop()))); }},
    {"PARSE-NAME", [](Forth& f) { pushText(f, f.parseName()); }},
    {"SOURCE",
     [](Forth& f) {
         f.push(f.cell(kSourceAddress));
         f.push(f.cell(kSourceLength));
     }},
    {"SOURCE-ID", [](Forth& f) { f.push(f.cell(kSourceId)); }},
    {"EVALUATE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         if (a + n > 0x10000) throw ForthError{"bad address"};
         f.evaluate(a, n);
     }},
    {"CHAR", [](Forth& f) { f.push(static_cast<std::uint8_t>(f.parseNameOrFail()[0])); }},
    {"[CHAR]",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileLiteral(static_cast<std::uint8_t>(f.parseNameOrFail()[0]));
     },
     kImmediate},
    {"(",
     [](Forth& f) {
         f.parse(')');
         // Only text read from the link: a comment in EVALUATE ends with its string.
         f.commentOpen_ = !f.delimiterFound_ && f.cell(kSourceId) == 0;
     },
     kImmediate},
    // In a screen being loaded the comment ends with its line of 64 characters.
    {"\\",
     [](Forth& f) {
         const std::uint16_t end = f.cell(kSourceLength);
         const std::uint16_t in = f.cell(kToIn);
         const int at = in - (f.delimiterFound_ ? 2 : 1);  // where the \ stands
         const std::uint16_t lineEnd = static_cast<std::uint16_t>((at < 0 ? 0 : at) / 64 * 64 + 64);
         f.setCell(kToIn, f.cell(kBlk) != 0 && lineEnd < end ? lineEnd : end);
     },
     kImmediate},
    {".(", [](Forth& f) { f.type(f.parse(')')); }, kImmediate},
    {".\"",
     [](Forth& f) {
         const std::string text(f.parse('"'));
         if (f.Compiling()) {
             f.compileNamed("(.\")");
             f.compileString(text);
         } else {
             f.type(text);
         }
     },
     kImmediate},
    {"S\"", [](Forth& f) { compileOrBufferString(f, std::string(f.parse('"'))); }, kImmediate},
    {"C\"", [](Forth& f) { compileQuoted(f, "(C\")"); }, kImmediate},
    {"ABORT\"", [](Forth& f) { compileQuoted(f, "(ABORT\")"); }, kImmediate},
};

void Forth::Words::AddParsingWords(std::vector<Primitive>& to) {
    Append(to, kParsing);
}

}  // namespace kel::sim
