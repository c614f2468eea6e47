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

// Searches each wordlist from its newest name and returns the first whose code field is xt, or an
// empty string. See relies on the empty result to show cells that match no word.
std::string Forth::Words::NameOfXt(Forth& f, std::uint16_t xt) {
    for (std::uint16_t wid : f.AllWordlists()) {
        std::uint16_t nfa = f.Cell(wid);
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            const std::uint16_t length = f.memory_[nfa] & kLengthMask;
            if (f.NameToCodeField(nfa) == xt)
                return f.StringAt(static_cast<std::uint16_t>(nfa + 1), length);
            nfa = f.Cell(static_cast<std::uint16_t>(nfa + 1 + length));
        }
    }
    return {};
}

// SEE: a colon definition as the names it calls, literals and strings shown
// as the source had them, branches with their targets; other words by kind.
void Forth::Words::See(Forth& f, std::uint16_t xt) {
    // The code field tells the kind of word: it is compared with the tokens of the run-time
    // actions, and the data or threaded code starts two bytes after it.
    const std::uint16_t code = f.Cell(xt);
    const std::string name = NameOfXt(f, xt);
    auto kind = [&](const char* runtime) { return code == f.TokenOf(runtime); };
    const std::uint16_t body = static_cast<std::uint16_t>(xt + 2);
    if (kind("(DOCON)") || kind("(DOVALUE)")) {
        f.PrintSigned(S(f.Cell(body)));
        f.TypeText(kind("(DOCON)") ? "CONSTANT " : "VALUE ");
        f.TypeText(name);
        return;
    }
    if (kind("(DOVAR)")) {
        f.TypeText("CREATE ");
        f.TypeText(name);
        return;
    }
    if (kind("(DODEFER)")) {
        f.TypeText("DEFER " + name + " IS " + NameOfXt(f, f.Cell(body)));
        return;
    }
    // Values below kTokenLimit are tokens of primitives; anything from there up is taken as the
    // address of DOES> code.
    if (code >= kTokenLimit) {
        f.TypeText(name + " (DOES> word)");
        return;
    }
    if (!kind("(DOCOL)")) {
        f.TypeText(name + " (primitive)");
        return;
    }
    // Where the definition ends: the next header after it, or HERE.
    std::uint16_t end = f.Here();
    // Wordlists share one dictionary space, so the next header may belong to another list and all
    // must be searched. With xt at 1000, headers at 1040 and 1100 and HERE at 1200, end becomes
    // 1040.
    for (std::uint16_t wid : f.AllWordlists()) {
        std::uint16_t nfa = f.Cell(wid);
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            if (nfa > xt && nfa < end) end = nfa;
            nfa = f.Cell(static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask)));
        }
    }
    f.TypeText(": " + name + " ");
    const std::uint16_t exitXt = f.XtOf("EXIT");
    for (std::uint16_t ip = body; ip < end;) {
        const std::uint16_t w = f.Cell(ip);
        // From here ip points past the called cell, at its inline operand if it has one. Each
        // branch below must skip exactly that operand, or the rest of the definition is read out
        // of step.
        ip = static_cast<std::uint16_t>(ip + 2);
        const std::string called = NameOfXt(f, w);
        if (called == "(LIT)") {
            f.PrintSigned(S(f.Cell(ip)));
            ip = static_cast<std::uint16_t>(ip + 2);
        } else if (called == "(S\")" || called == "(.\")" || called == "(C\")" ||
                   called == "(ABORT\")") {
            const std::uint16_t n = f.memory_[ip];
            // Dropping the outer parentheses turns (S") into S", as in the source.
            f.TypeText(called.substr(1, called.size() - 2) + " " +
                   f.StringAt(static_cast<std::uint16_t>(ip + 1), n) + "\" ");
            // A count byte and n characters with no padding: a five-character string moves ip by
            // 6.
            ip = static_cast<std::uint16_t>(ip + 1 + n);
        } else if (called == "(BRANCH)" || called == "(0BRANCH)" || called == "(DO)" ||
                   called == "(?DO)" || called == "(LOOP)" || called == "(+LOOP)" ||
                   called == "(TO)" || called == "(2TO)" || called == "COMPILE" ||
                   called == "(LOCAL@)" || called == "(LOCAL!)") {
            f.TypeText(called + " ");
            const std::uint16_t operand = f.Cell(ip);
            // These three are followed by the xt of another word, shown by name; the others carry
            // a branch target or a local's number, shown unsigned.
            if (called == "(TO)" || called == "(2TO)" || called == "COMPILE")
                f.TypeText(NameOfXt(f, operand) + " ");
            else
                f.PrintUnsigned(operand);
            ip = static_cast<std::uint16_t>(ip + 2);
        } else if (called == "(LOCALS)") {
            f.TypeText("(LOCALS) ");
            f.PrintUnsigned(f.Cell(ip));
            f.PrintUnsigned(f.Cell(static_cast<std::uint16_t>(ip + 2)));
            ip = static_cast<std::uint16_t>(ip + 4);
        } else if (called == "(FLIT)") {
            f.TypeText("(FLIT) ");
            // The eight bytes of the float are skipped, and its value is not printed.
            ip = static_cast<std::uint16_t>(ip + 8);
        } else if (w == exitXt && ip >= end) {
            // Only an EXIT in the last cell closes the definition; an earlier one is listed by
            // name like other words.
            f.TypeText(";");
        } else {
            f.TypeText((called.empty() ? "?" : called) + " ");
        }
    }
}

const Forth::Primitive Forth::Words::kTools[] = {
    {"AHEAD",
     [](Forth& f) {
         OnlyCompiling(f);
         ForwardBranch(f, "(BRANCH)");
     },
     kImmediate},
    {"[DEFINED]",
     [](Forth& f) { f.Push(Flag(f.FindName(f.ParseNameOrFail(), nullptr).has_value())); },
     kImmediate},
    {"[UNDEFINED]",
     [](Forth& f) { f.Push(Flag(!f.FindName(f.ParseNameOrFail(), nullptr).has_value())); },
     kImmediate},
    {"N>R",
     [](Forth& f) {
         const std::uint16_t n = f.Pop();
         f.Need(n);
         std::vector<std::uint16_t> items(n);
         // items[0] is the old top, so pushing from the far end keeps the order: 10 20 30 3 puts
         // 10, 20, 30 and then the count 3 on the return stack. NR> reverses this exactly and
         // leaves 10 20 30 3 again.
         for (std::uint16_t i = 0; i < n; ++i) items[i] = f.Pop();
         for (std::uint16_t i = n; i > 0; --i) f.Rpush(items[i - 1]);
         f.Rpush(n);
     }},
    {"NR>",
     [](Forth& f) {
         const std::uint16_t n = f.Rpop();
         std::vector<std::uint16_t> items(n);
         for (std::uint16_t i = 0; i < n; ++i) items[i] = f.Rpop();
         for (std::uint16_t i = n; i > 0; --i) f.Push(items[i - 1]);
         f.Push(n);
     }},
    {"SYNONYM",
     [](Forth& f) {
         const std::string name(f.ParseNameOrFail());
         const std::string old(f.ParseNameOrFail());
         bool immediate = false;
         // The old word is looked up before the new header exists, so a synonym with the same name
         // as its target refers to the older word and not to itself.
         const std::uint16_t xt = FoundXt(f, old, &immediate);
         f.CreateHeader(name, f.TokenOf("(DOSYNONYM)"));
         f.Comma(xt);
         // The new header has flags of its own, so immediacy is copied now; a later change to the
         // old word's flag does not reach the synonym.
         if (immediate) f.memory_[f.Cell(kLast)] |= kImmediateFlag;
     }},
    {"DUMP",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         char text[8];
         // The offset is 32 bits wide because 16 would wrap: with n = 65535 the last step reaches
         // 65536 and ends the loop. Addresses do wrap, from FFFF to 0000.
         for (std::uint32_t line = 0; line < n; line += 16) {
             const std::uint16_t at = static_cast<std::uint16_t>(a + line);
             std::snprintf(text, sizeof text, "%04X ", at);
             if (line != 0) f.TypeText("\r\n");  // a short dump is one reply line
             f.TypeText(text);
             std::string shown;
             for (std::uint32_t i = 0; i < 16 && line + i < n; ++i) {
                 const std::uint8_t b = f.memory_[static_cast<std::uint16_t>(at + i)];
                 std::snprintf(text, sizeof text, " %02X", b);
                 f.TypeText(text);
                 shown.push_back(b >= ' ' && b < 127 ? static_cast<char>(b) : '.');
             }
             // Three columns for each missing byte, plus two, keep the text column aligned: a line
             // of 4 bytes gets 38 spaces, a full one 2.
             f.TypeText(std::string(3 * (16 - shown.size()) + 2, ' '));
             f.TypeText(shown);
         }
     }},
    {"SEE",
     [](Forth& f) {
         const std::uint16_t xt = FoundXt(f, std::string(f.ParseNameOrFail()));
         See(f, xt);
     },
     kAnsOnly},
};

const Forth::Primitive Forth::Words::kFigForth[] = {
    // ( addr c -- addr n1 n2 n3 ): offsets of the first character of the word,
    // of the delimiter after it, and of the character after that delimiter.
    {"ENCLOSE",
     [](Forth& f) {
         f.Need(2);
         const std::uint8_t delimiter = static_cast<std::uint8_t>(f.Pop());
         // The address is read without being popped, since it stays under the three offsets.
         const std::uint16_t a = f.Top();
         auto at = [&](std::uint16_t i) { return f.memory_[static_cast<std::uint16_t>(a + i)]; };
         // Both scans stop at offset 0xFFFF, so memory without the byte sought cannot keep them
         // running forever.
         std::uint16_t i = 0;
         while (at(i) == delimiter && i < 0xFFFF) ++i;
         const std::uint16_t first = i;
         if (at(i) == 0) {
             // A null ends the text: it is a word of its own.
             f.Push(first);
             f.Push(static_cast<std::uint16_t>(first + 1));
             f.Push(static_cast<std::uint16_t>(first + 1));
             return;
         }
         while (at(i) != delimiter && at(i) != 0 && i < 0xFFFF) ++i;
         f.Push(first);
         f.Push(i);
         // With a space as delimiter, "  DUP X" gives 2 5 6. A null is not stepped over: "DUP" and
         // a null give 0 3 3, so a scan from offset 3 meets the null as its own word.
         f.Push(at(i) == 0 ? i : static_cast<std::uint16_t>(i + 1));
     },
     kFigOnly},
};

void Forth::Words::AddToolsWords(std::vector<Primitive>& to) {
    // Token order follows this order, so exchanging the calls would renumber both tables.
    Append(to, kTools);
    Append(to, kFigForth);
}

}  // namespace kel::sim
