// The programming tools (SEE, DUMP, SYNONYM, [DEFINED], N>R, ...), and
// fig-Forth's ENCLOSE, whose token follows them.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kel::sim {

using namespace layout;
using namespace values;

std::string Forth::Words::nameOfXt(Forth& f, std::uint16_t xt) {
    for (std::uint16_t wid : f.allWordlists()) {
        std::uint16_t nfa = f.cell(wid);
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            const std::uint16_t length = f.memory_[nfa] & kLengthMask;
            if (f.nameToCodeField(nfa) == xt)
                return f.stringAt(static_cast<std::uint16_t>(nfa + 1), length);
            nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + length));
        }
    }
    return {};
}

// SEE: a colon definition as the names it calls, literals and strings shown
// as the source had them, branches with their targets; other words by kind.
void Forth::Words::see(Forth& f, std::uint16_t xt) {
    const std::uint16_t code = f.cell(xt);
    const std::string name = nameOfXt(f, xt);
    auto kind = [&](const char* runtime) { return code == f.tokenOf(runtime); };
    const std::uint16_t body = static_cast<std::uint16_t>(xt + 2);
    if (kind("(DOCON)") || kind("(DOVALUE)")) {
        f.printSigned(S(f.cell(body)));
        f.type(kind("(DOCON)") ? "CONSTANT " : "VALUE ");
        f.type(name);
        return;
    }
    if (kind("(DOVAR)")) {
        f.type("CREATE ");
        f.type(name);
        return;
    }
    if (kind("(DODEFER)")) {
        f.type("DEFER " + name + " IS " + nameOfXt(f, f.cell(body)));
        return;
    }
    if (code >= kTokenLimit) {
        f.type(name + " (DOES> word)");
        return;
    }
    if (!kind("(DOCOL)")) {
        f.type(name + " (primitive)");
        return;
    }
    // Where the definition ends: the next header after it, or HERE.
    std::uint16_t end = f.here();
    for (std::uint16_t wid : f.allWordlists()) {
        std::uint16_t nfa = f.cell(wid);
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            if (nfa > xt && nfa < end) end = nfa;
            nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask)));
        }
    }
    f.type(": " + name + " ");
    const std::uint16_t exitXt = f.xtOf("EXIT");
    for (std::uint16_t ip = body; ip < end;) {
        const std::uint16_t w = f.cell(ip);
        ip = static_cast<std::uint16_t>(ip + 2);
        const std::string called = nameOfXt(f, w);
        if (called == "(LIT)") {
            f.printSigned(S(f.cell(ip)));
            ip = static_cast<std::uint16_t>(ip + 2);
        } else if (called == "(S\")" || called == "(.\")" || called == "(C\")" ||
                   called == "(ABORT\")") {
            const std::uint16_t n = f.memory_[ip];
            f.type(called.substr(1, called.size() - 2) + " " +
                   f.stringAt(static_cast<std::uint16_t>(ip + 1), n) + "\" ");
            ip = static_cast<std::uint16_t>(ip + 1 + n);
        } else if (called == "(BRANCH)" || called == "(0BRANCH)" || called == "(DO)" ||
                   called == "(?DO)" || called == "(LOOP)" || called == "(+LOOP)" ||
                   called == "(TO)" || called == "(2TO)" || called == "COMPILE" ||
                   called == "(LOCAL@)" || called == "(LOCAL!)") {
            f.type(called + " ");
            const std::uint16_t operand = f.cell(ip);
            if (called == "(TO)" || called == "(2TO)" || called == "COMPILE")
                f.type(nameOfXt(f, operand) + " ");
            else
                f.printUnsigned(operand);
            ip = static_cast<std::uint16_t>(ip + 2);
        } else if (called == "(LOCALS)") {
            f.type("(LOCALS) ");
            f.printUnsigned(f.cell(ip));
            f.printUnsigned(f.cell(static_cast<std::uint16_t>(ip + 2)));
            ip = static_cast<std::uint16_t>(ip + 4);
        } else if (called == "(FLIT)") {
            f.type("(FLIT) ");
            ip = static_cast<std::uint16_t>(ip + 8);
        } else if (w == exitXt && ip >= end) {
            f.type(";");
        } else {
            f.type((called.empty() ? "?" : called) + " ");
        }
    }
}

const Forth::Primitive Forth::Words::kTools[] = {
    {"AHEAD",
     [](Forth& f) {
         onlyCompiling(f);
         forwardBranch(f, "(BRANCH)");
     },
     kImmediate},
    {"[DEFINED]",
     [](Forth& f) { f.push(Flag(f.findName(f.parseNameOrFail(), nullptr).has_value())); },
     kImmediate},
    {"[UNDEFINED]",
     [](Forth& f) { f.push(Flag(!f.findName(f.parseNameOrFail(), nullptr).has_value())); },
     kImmediate},
    {"N>R",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.need(n);
         std::vector<std::uint16_t> items(n);
         for (std::uint16_t i = 0; i < n; ++i) items[i] = f.pop();
         for (std::uint16_t i = n; i > 0; --i) f.rpush(items[i - 1]);
         f.rpush(n);
     }},
    {"NR>",
     [](Forth& f) {
         const std::uint16_t n = f.rpop();
         std::vector<std::uint16_t> items(n);
         for (std::uint16_t i = 0; i < n; ++i) items[i] = f.rpop();
         for (std::uint16_t i = n; i > 0; --i) f.push(items[i - 1]);
         f.push(n);
     }},
    {"SYNONYM",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         const std::string old(f.parseNameOrFail());
         bool immediate = false;
         const std::uint16_t xt = foundXt(f, old, &immediate);
         f.createHeader(name, f.tokenOf("(DOSYNONYM)"));
         f.comma(xt);
         if (immediate) f.memory_[f.cell(kLast)] |= kImmediateFlag;
     }},
    {"DUMP",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         char text[8];
         for (std::uint32_t line = 0; line < n; line += 16) {
             const std::uint16_t at = static_cast<std::uint16_t>(a + line);
             std::snprintf(text, sizeof text, "%04X ", at);
             if (line != 0) f.type("\r\n");  // a short dump is one reply line
             f.type(text);
             std::string shown;
             for (std::uint32_t i = 0; i < 16 && line + i < n; ++i) {
                 const std::uint8_t b = f.memory_[static_cast<std::uint16_t>(at + i)];
                 std::snprintf(text, sizeof text, " %02X", b);
                 f.type(text);
                 shown.push_back(b >= ' ' && b < 127 ? static_cast<char>(b) : '.');
             }
             f.type(std::string(3 * (16 - shown.size()) + 2, ' '));
             f.type(shown);
         }
     }},
    {"SEE",
     [](Forth& f) {
         const std::uint16_t xt = foundXt(f, std::string(f.parseNameOrFail()));
         see(f, xt);
     },
     kAnsOnly},
};

const Forth::Primitive Forth::Words::kFigForth[] = {
    // ( addr c -- addr n1 n2 n3 ): offsets of the first character of the word,
    // of the delimiter after it, and of the character after that delimiter.
    {"ENCLOSE",
     [](Forth& f) {
         f.need(2);
         const std::uint8_t delimiter = static_cast<std::uint8_t>(f.pop());
         const std::uint16_t a = f.top();
         auto at = [&](std::uint16_t i) { return f.memory_[static_cast<std::uint16_t>(a + i)]; };
         std::uint16_t i = 0;
         while (at(i) == delimiter && i < 0xFFFF) ++i;
         const std::uint16_t first = i;
         if (at(i) == 0) {
             // A null ends the text: it is a word of its own.
             f.push(first);
             f.push(static_cast<std::uint16_t>(first + 1));
             f.push(static_cast<std::uint16_t>(first + 1));
             return;
         }
         while (at(i) != delimiter && at(i) != 0 && i < 0xFFFF) ++i;
         f.push(first);
         f.push(i);
         f.push(at(i) == 0 ? i : static_cast<std::uint16_t>(i + 1));
     },
     kFigOnly},
};

void Forth::Words::AddToolsWords(std::vector<Primitive>& to) {
    Append(to, kTools);
    Append(to, kFigForth);
}

}  // namespace kel::sim
