// The words that parse the input: WORD, PARSE, SOURCE, EVALUATE, CHAR,
// comments, and the strings of ." S" C" ABORT".
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <algorithm>
#include <string>

namespace kel::sim {

using namespace layout;

void Forth::Words::PushText(Forth& f, std::string_view text) {
    const std::uint16_t start = static_cast<std::uint16_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()) - f.memory_.data());
    f.Push(start);
    f.Push(static_cast<std::uint16_t>(text.size()));
}

// Compiles the text up to the next quote after the run-time word that uses it.
void Forth::Words::CompileQuoted(Forth& f, const char* runtime) {
    OnlyCompiling(f);
    const std::string text(f.Parse('"'));
    f.CompileNamed(runtime);
    f.CompileString(text);
}

// Parsing.
const Forth::Primitive Forth::Words::kParsing[] = {
    {"WORD",
     [](Forth& f) {
         const char delimiter = static_cast<char>(f.Pop());
         const std::uint16_t source = f.Cell(kSourceAddress);
         const std::uint16_t length = f.Cell(kSourceLength);
         std::uint16_t in = f.Cell(kToIn);
         while (in < length &&
                (f.memory_[static_cast<std::uint16_t>(source + in)] ==
                     static_cast<std::uint8_t>(delimiter) ||
                 (delimiter == ' ' && f.memory_[static_cast<std::uint16_t>(source + in)] < ' ')))
             ++in;
         f.SetCell(kToIn, in);
         const std::string text(f.Parse(delimiter));
         const std::size_t n = std::min<std::size_t>(text.size(), 255);
         f.memory_[kWordBuffer] = static_cast<std::uint8_t>(n);
         for (std::size_t i = 0; i < n; ++i)
             f.memory_[kWordBuffer + 1 + i] = static_cast<std::uint8_t>(text[i]);
         f.memory_[kWordBuffer + 1 + n] = ' ';
         f.Push(kWordBuffer);
     }},
    {"PARSE", [](Forth& f) { PushText(f, f.Parse(static_cast<char>(f.Pop()))); }},
    {"PARSE-NAME", [](Forth& f) { PushText(f, f.ParseName()); }},
    {"SOURCE",
     [](Forth& f) {
         f.Push(f.Cell(kSourceAddress));
         f.Push(f.Cell(kSourceLength));
     }},
    {"SOURCE-ID", [](Forth& f) { f.Push(f.Cell(kSourceId)); }},
    {"EVALUATE",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         if (a + n > 0x10000) throw ForthError{"bad address"};
         f.Evaluate(a, n);
     }},
    {"CHAR", [](Forth& f) { f.Push(static_cast<std::uint8_t>(f.ParseNameOrFail()[0])); }},
    {"[CHAR]",
     [](Forth& f) {
         OnlyCompiling(f);
         f.CompileLiteral(static_cast<std::uint8_t>(f.ParseNameOrFail()[0]));
     },
     kImmediate},
    {"(",
     [](Forth& f) {
         f.Parse(')');
         // Only text read from the link: a comment in EVALUATE ends with its string.
         f.commentOpen_ = !f.delimiterFound_ && f.Cell(kSourceId) == 0;
     },
     kImmediate},
    // In a screen being loaded the comment ends with its line of 64 characters.
    {"\\",
     [](Forth& f) {
         const std::uint16_t end = f.Cell(kSourceLength);
         const std::uint16_t in = f.Cell(kToIn);
         const int at = in - (f.delimiterFound_ ? 2 : 1);  // where the \ stands
         const std::uint16_t lineEnd = static_cast<std::uint16_t>((at < 0 ? 0 : at) / 64 * 64 + 64);
         f.SetCell(kToIn, f.Cell(kBlk) != 0 && lineEnd < end ? lineEnd : end);
     },
     kImmediate},
    {".(", [](Forth& f) { f.TypeText(f.Parse(')')); }, kImmediate},
    {".\"",
     [](Forth& f) {
         const std::string text(f.Parse('"'));
         if (f.Compiling()) {
             f.CompileNamed("(.\")");
             f.CompileString(text);
         } else {
             f.TypeText(text);
         }
     },
     kImmediate},
    {"S\"", [](Forth& f) { CompileOrBufferString(f, std::string(f.Parse('"'))); }, kImmediate},
    {"C\"", [](Forth& f) { CompileQuoted(f, "(C\")"); }, kImmediate},
    {"ABORT\"", [](Forth& f) { CompileQuoted(f, "(ABORT\")"); }, kImmediate},
};

void Forth::Words::AddParsingWords(std::vector<Primitive>& to) {
    Append(to, kParsing);
}

}  // namespace kel::sim
