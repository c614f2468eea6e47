// The string word set (SEARCH, SLITERAL, SUBSTITUTE, ...) and the escaped
// strings of S\".
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kel::sim {

using namespace layout;
using namespace values;

// The text of S\" up to the closing quote, with its escapes replaced.
std::string Forth::Words::ParseEscaped(Forth& f) {
    const std::uint16_t source = f.Cell(kSourceAddress);
    const std::uint16_t length = f.Cell(kSourceLength);
    std::uint16_t in = f.Cell(kToIn);
    auto at = [&](std::uint16_t i) {
        return static_cast<char>(f.memory_[static_cast<std::uint16_t>(source + i)]);
    };
    auto hexDigit = [](char c) {
        const int u = std::toupper(static_cast<unsigned char>(c));
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        return -1;
    };
    std::string text;
    while (in < length && at(in) != '"') {
        char c = at(in++);
        if (c != '\\' || in >= length) {
            text.push_back(c);
            continue;
        }
        c = at(in++);
        switch (c) {
            case 'a':
                text.push_back(7);
                break;
            case 'b':
                text.push_back(8);
                break;
            case 'e':
                text.push_back(27);
                break;
            case 'f':
                text.push_back(12);
                break;
            case 'l':
                text.push_back(10);
                break;
            case 'm':
                text += "\r\n";
                break;
            case 'n':
                text.push_back(10);
                break;
            case 'q':
                text.push_back('"');
                break;
            case 'r':
                text.push_back(13);
                break;
            case 't':
                text.push_back(9);
                break;
            case 'v':
                text.push_back(11);
                break;
            case 'z':
                text.push_back(0);
                break;
            case 'x': {
                const int high = in < length ? hexDigit(at(in)) : -1;
                const int low =
                    in + 1 < length ? hexDigit(at(static_cast<std::uint16_t>(in + 1))) : -1;
                if (high < 0 || low < 0) throw ForthError{"invalid argument"};
                text.push_back(static_cast<char>(high * 16 + low));
                in = static_cast<std::uint16_t>(in + 2);
                break;
            }
            default:
                text.push_back(c);
                break;  // \" and \\ and any other
        }
    }
    if (in < length) ++in;
    f.SetCell(kToIn, in);
    return text;
}

// Compiled: the string goes into the definition; at the prompt it lives in
// one of two buffers taken in turn.
void Forth::Words::CompileOrBufferString(Forth& f, const std::string& text) {
    if (f.Compiling()) {
        f.CompileNamed("(S\")");
        f.CompileString(text);
        return;
    }
    const std::uint16_t buffer =
        static_cast<std::uint16_t>(kStringBuffers + 0x100 * f.stringBufferIndex_);
    f.stringBufferIndex_ = 1 - f.stringBufferIndex_;
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    for (std::size_t i = 0; i < n; ++i) f.memory_[buffer + i] = static_cast<std::uint8_t>(text[i]);
    f.Push(buffer);
    f.Push(static_cast<std::uint16_t>(n));
}

const Forth::Primitive Forth::Words::kStringExtension[] = {
    {"SEARCH",
     [](Forth& f) {
         f.Need(4);
         const std::uint16_t n2 = f.Pop(), a2 = f.Pop(), n1 = f.Pop(), a1 = f.Pop();
         const std::string text = f.StringAt(a1, n1);
         const std::size_t at = text.find(f.StringAt(a2, n2));
         if (at == std::string::npos) {
             f.Push(a1), f.Push(n1), f.Push(0);
         } else {
             f.Push(static_cast<std::uint16_t>(a1 + at));
             f.Push(static_cast<std::uint16_t>(n1 - at));
             f.Push(0xFFFF);
         }
     },
     kAnsOnly},
    {"SLITERAL",
     [](Forth& f) {
         OnlyCompiling(f);
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         f.CompileNamed("(S\")");
         f.CompileString(f.StringAt(a, n));
     },
     kImmediate | kAnsOnly},
    {"REPLACES",
     [](Forth& f) {
         f.Need(4);
         const std::uint16_t n2 = f.Pop(), a2 = f.Pop(), n1 = f.Pop(), a1 = f.Pop();
         f.substitutions_[Upper(f.StringAt(a2, n2))] = f.StringAt(a1, n1);
     },
     kAnsOnly},
    {"SUBSTITUTE",
     [](Forth& f) {
         f.Need(4);
         const std::uint16_t room = f.Pop(), to = f.Pop(), n1 = f.Pop(), a1 = f.Pop();
         const std::string text = f.StringAt(a1, n1);
         std::string out;
         int replaced = 0;
         for (std::size_t i = 0; i < text.size(); ++i) {
             if (text[i] != '%') {
                 out.push_back(text[i]);
                 continue;
             }
             const std::size_t close = text.find('%', i + 1);
             if (close == std::string::npos) {
                 out += text.substr(i);
                 break;
             }
             if (close == i + 1) {
                 out.push_back('%');  // %% stands for one %
             } else {
                 const auto found = f.substitutions_.find(Upper(text.substr(i + 1, close - i - 1)));
                 if (found == f.substitutions_.end()) {
                     out += text.substr(i, close - i);
                     i = close - 1;  // the closing % may open the next name
                     continue;
                 }
                 out += found->second;
                 ++replaced;
             }
             i = close;
         }
         const bool fits = out.size() <= room;
         const std::size_t n = std::min<std::size_t>(out.size(), room);
         for (std::size_t i = 0; i < n; ++i)
             f.memory_[static_cast<std::uint16_t>(to + i)] = static_cast<std::uint8_t>(out[i]);
         f.Push(to);
         f.Push(static_cast<std::uint16_t>(n));
         f.Push(fits ? static_cast<std::uint16_t>(replaced) : static_cast<std::uint16_t>(-78));
     },
     kAnsOnly},
    {"UNESCAPE",
     [](Forth& f) {
         f.Need(3);
         const std::uint16_t to = f.Pop(), n = f.Pop(), a = f.Pop();
         std::string out;
         for (char c : f.StringAt(a, n)) {
             out.push_back(c);
             if (c == '%') out.push_back('%');
         }
         for (std::size_t i = 0; i < out.size(); ++i)
             f.memory_[static_cast<std::uint16_t>(to + i)] = static_cast<std::uint8_t>(out[i]);
         f.Push(to);
         f.Push(static_cast<std::uint16_t>(out.size()));
     },
     kAnsOnly},
};

void Forth::Words::AddStringExtensionWords(std::vector<Primitive>& to) {
    Append(to, kStringExtension);
}

}  // namespace kel::sim
