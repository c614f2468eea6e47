// fig-FORTH's own words on the fig boards: the block words over the board's
// simulated discs (ScreenStore) and its two disc buffers, the user variables,
// the compiler-security and error words with fig's message numbers, and the
// inner words of the fig system (LIT, BRANCH, (FIND), (NUMBER), ...). Also
// the ANS board's obsolescent #TIB, CONVERT and QUERY.
//
// Where a word cannot do on the simulated board what it does on the
// hardware, its comment says what it does here instead:
// - MON: there is no monitor to go to; the board comes straight back by its
//   warm start, which empties the stacks and drops the rest of the line.
// - ;CODE: there is no assembler; the words after ;CODE are compiled as
//   Forth and become the run-time action of the defined words, as after DOES>.
// - SP@ and RP@: the stacks are not in the memory image; both copy their
//   stack into it (top first, at the lowest address, ending at S0 or R0)
//   and leave the address of the top, so that reading through it works.
//   Stores through that address do not change the stack.
// - BACK: the branches of this board hold their target address, not an offset.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <cctype>
#include <iterator>

namespace kel::sim {

using namespace layout;

namespace {

std::uint16_t Flag(bool b) {
    return b ? 0xFFFF : 0;
}
std::int16_t S(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

constexpr std::uint16_t kUpdated = 0x8000;  // in a buffer's header: written to since read
constexpr std::uint16_t kNoBlock = 0x7FFF;  // the header of an empty buffer
constexpr std::uint16_t kLineBytes = 64;    // C/L
constexpr std::uint16_t kMessageScreen = 4;

bool IsBuffer(std::uint16_t a) {
    return a >= kFirstBuffer && a < kBufferLimit && (a - kFirstBuffer) % kBufferSize == 0;
}

std::uint16_t NextBuffer(std::uint16_t a) {
    a = static_cast<std::uint16_t>(a + kBufferSize);
    return a >= kBufferLimit ? kFirstBuffer : a;
}

[[noreturn]] void BadBlock() {
    throw ForthError{-35, "invalid block number"};
}

// fig's numbers of the errors its compiler-security words report.
constexpr int kNotFoundError = 0;
constexpr int kLoadingOnlyError = 22;

// fig-Forth's names of the kernel's primitives: the same token under the fig name.
struct Alias {
    const char* name;
    const char* primitive;
};
constexpr Alias kFigAliases[] = {
    {"LIT", "(LIT)"}, {"BRANCH", "(BRANCH)"}, {"0BRANCH", "(0BRANCH)"}, {"R", "R@"},
    {"M/", "SM/REM"}, {"END", "UNTIL"},       {"(;CODE)", "(DOES>)"},
};

}  // namespace

// ---------------------------------------------------------------- helpers

// Copies one block between the image and the disc; read is true from disc.
void Forth::Words::transfer(Forth& f, std::uint16_t address, std::uint16_t block, bool read) {
    if (!ScreenStore::Exists(block)) BadBlock();
    if (read) {
        const ScreenStore::Block bytes = f.screens_.Read(block);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            f.memory_[static_cast<std::uint16_t>(address + i)] = bytes[i];
    } else {
        ScreenStore::Block bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = f.memory_[static_cast<std::uint16_t>(address + i)];
        f.screens_.Write(block, bytes);
    }
}

// Writes a changed buffer back to its block and marks it unchanged.
void Forth::Words::writeBuffer(Forth& f, std::uint16_t buffer) {
    const std::uint16_t header = f.cell(buffer);
    if (!(header & kUpdated)) return;
    transfer(f, static_cast<std::uint16_t>(buffer + 2), header & ~kUpdated, false);
    f.setCell(buffer, static_cast<std::uint16_t>(header & ~kUpdated));
}

// The data address of the buffer holding the block (an absolute block
// number, OFFSET already added). A block not in a buffer gets the buffer USE
// names, whose changed contents are written back first; read fills it from
// the disc. PREV then names the buffer, USE the other one.
std::uint16_t Forth::Words::blockBuffer(Forth& f, std::uint16_t block, bool read) {
    if (!ScreenStore::Exists(block)) BadBlock();
    std::uint16_t buffer = IsBuffer(f.cell(kPrev)) ? f.cell(kPrev) : kFirstBuffer;
    for (std::uint16_t i = 0; i < kBufferCount; ++i, buffer = NextBuffer(buffer)) {
        if ((f.cell(buffer) & ~kUpdated) == block) {
            f.setCell(kPrev, buffer);
            return static_cast<std::uint16_t>(buffer + 2);
        }
    }
    buffer = IsBuffer(f.cell(kUse)) ? f.cell(kUse) : kFirstBuffer;
    writeBuffer(f, buffer);
    f.setCell(buffer, block);
    if (read) transfer(f, static_cast<std::uint16_t>(buffer + 2), block, true);
    // The two null bytes after the data end the interpretation of a screen.
    f.setCell(static_cast<std::uint16_t>(buffer + 2 + kBufferBytes), 0);
    f.setCell(kPrev, buffer);
    f.setCell(kUse, NextBuffer(buffer));
    return static_cast<std::uint16_t>(buffer + 2);
}

// LOAD: the screen is the input until its end, ;S or an error. The buffer is
// looked up again before each word, so that words of the screen may use
// other blocks, and --> may move BLK on to the next screen.
void Forth::Words::load(Forth& f, std::uint16_t screen) {
    if (screen == 0) BadBlock();  // BLK 0 stands for the terminal
    const std::uint16_t savedBlk = f.cell(kBlk);
    const std::uint16_t savedAddress = f.cell(kSourceAddress);
    const std::uint16_t savedLength = f.cell(kSourceLength);
    const std::uint16_t savedIn = f.cell(kToIn);
    const std::uint16_t savedId = f.cell(kSourceId);
    const std::string savedWord = f.currentWord_;
    f.setCell(kBlk, screen);
    f.setCell(kToIn, 0);
    f.setCell(kSourceId, 0xFFFF);  // not the link: a ( comment ends with the screen
    ++f.nestedDepth_;
    try {
        while (f.cell(kBlk) != 0) {
            f.setCell(
                kSourceAddress,
                blockBuffer(f, static_cast<std::uint16_t>(f.cell(kBlk) + f.cell(kOffset)), true));
            f.setCell(kSourceLength, kBufferBytes);
            if (!f.interpretNextToken()) break;
        }
    } catch (...) {
        --f.nestedDepth_;
        f.setCell(kBlk, savedBlk);
        throw;
    }
    --f.nestedDepth_;
    f.setCell(kBlk, savedBlk);
    f.setCell(kSourceAddress, savedAddress);
    f.setCell(kSourceLength, savedLength);
    f.setCell(kToIn, savedIn);
    f.setCell(kSourceId, savedId);
    f.currentWord_ = savedWord;
}

// Message n: with WARNING 0 (the board's default) only its number; otherwise
// line n of the message screens, which begin with screen 4 of drive 0. A
// blank line gives the number too, so that an error never reads empty.
std::string Forth::Words::messageText(Forth& f, std::int16_t n) {
    if (f.cell(kWarning) != 0 && n != 0) {
        const int screens = n >= 0 ? n / 16 : -((15 - n) / 16);
        const int line = n - 16 * screens;
        const int block = kMessageScreen + screens;
        if (block < 0) BadBlock();
        const std::uint16_t at = blockBuffer(f, static_cast<std::uint16_t>(block), true);
        std::string text =
            f.stringAt(static_cast<std::uint16_t>(at + line * kLineBytes), kLineBytes);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) return text;
    }
    return "MSG # " + std::to_string(n);
}

// fig's ERROR: with WARNING negative (ABORT) runs first; the error then ends
// the line in the board's reply format, with message n as its reason.
void Forth::Words::figError(Forth& f, std::int16_t n) {
    if (S(f.cell(kWarning)) < 0) f.runNested(f.xtOf("(ABORT)"));
    throw ForthError{messageText(f, n)};
}

std::uint16_t Forth::Words::snapshot(Forth& f, const std::vector<std::uint16_t>& stack,
                                     std::uint16_t end) {
    std::uint16_t at = end;
    for (std::uint16_t v : stack) {
        at = static_cast<std::uint16_t>(at - 2);
        f.setCell(at, v);
    }
    return at;
}

// The name field of the first word named name in the chain from nfa on.
std::optional<std::uint16_t> Forth::Words::findFrom(Forth& f, std::string_view name,
                                                    std::uint16_t nfa) {
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        const std::uint8_t count = f.memory_[nfa];
        const std::size_t length = count & kLengthMask;
        if (!(count & kSmudgeFlag) && length == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < length && same; ++i) {
                same = std::toupper(f.memory_[static_cast<std::uint16_t>(nfa + 1 + i)]) ==
                       std::toupper(static_cast<unsigned char>(name[i]));
            }
            if (same) return nfa;
        }
        nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + length));
    }
    return std::nullopt;
}

// ( -- pfa b tf | ff ), b the length byte as fig has it: bit 7 set, bit 6
// for a word that runs while compiling, the length in the low five bits.
void Forth::Words::pushFound(Forth& f, std::optional<std::uint16_t> nfa) {
    if (!nfa) {
        f.push(0);
        return;
    }
    const std::uint8_t count = f.memory_[*nfa];
    f.push(static_cast<std::uint16_t>(f.nameToCodeField(*nfa) + 2));
    f.push(static_cast<std::uint16_t>(0x80 | ((count & kImmediateFlag) ? 0x40 : 0) |
                                      (count & kLengthMask)));
    f.push(Flag(true));
}

// ---------------------------------------------------------------- tables

const Forth::Primitive Forth::Words::kFigRunTime[] = {
    {"(DOUSER)",
     [](Forth& f) {
         f.push(
             static_cast<std::uint16_t>(kUserArea + f.cell(static_cast<std::uint16_t>(f.w_ + 2))));
     },
     kFigOnly | kNoHeader},
    {"(DOVOCABULARY)", [](Forth& f) { f.setOrderEntry(0, static_cast<std::uint16_t>(f.w_ + 2)); },
     kFigOnly | kNoHeader},
    // The null word, found where a line ends on fig systems; shown as X.
    {"(NULL-WORD)", [](Forth& f) { f.setCell(kToIn, f.cell(kSourceLength)); },
     kFigOnly | kNoHeader},
    // ( addr n -- ): the text becomes the terminal's input (QUERY).
    {"(QUERY)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         f.setCell(kSourceAddress, a);
         f.setCell(kSourceLength, n);
         f.setCell(kNumberTib, n);
         f.setCell(kToIn, 0);
         f.setCell(kSourceId, 0);
     }},
};

const Forth::Primitive Forth::Words::kFigUserVariables[] = {
    {"S0", [](Forth& f) { f.push(kS0); }, kFigOnly},
    {"R0", [](Forth& f) { f.push(kR0); }, kFigOnly},
    {"TIB", [](Forth& f) { f.push(kFigTib); }, kFigOnly},
    {"WIDTH", [](Forth& f) { f.push(kWidth); }, kFigOnly},
    {"WARNING", [](Forth& f) { f.push(kWarning); }, kFigOnly},
    {"FENCE", [](Forth& f) { f.push(kFence); }, kFigOnly},
    {"VOC-LINK", [](Forth& f) { f.push(kWordlistLink); }, kFigOnly},
    {"BLK", [](Forth& f) { f.push(kBlk); }, kFigOnly},
    {"IN", [](Forth& f) { f.push(kToIn); }, kFigOnly},
    {"OUT", [](Forth& f) { f.push(kOut); }, kFigOnly},
    {"SCR", [](Forth& f) { f.push(kScr); }, kFigOnly},
    {"OFFSET", [](Forth& f) { f.push(kOffset); }, kFigOnly},
    {"FLD", [](Forth& f) { f.push(kFld); }, kFigOnly},
    {"CSP", [](Forth& f) { f.push(kCsp); }, kFigOnly},
    {"R#", [](Forth& f) { f.push(kRNumber); }, kFigOnly},
    {"PREV", [](Forth& f) { f.push(kPrev); }, kFigOnly},
    {"USE", [](Forth& f) { f.push(kUse); }, kFigOnly},
    {"#TIB", [](Forth& f) { f.push(kNumberTib); }, kAnsOnly},
    // ( n -- ): n USER name; name leaves the address n bytes into the user area.
    {"USER",
     [](Forth& f) {
         const std::uint16_t offset = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOUSER)"));
         f.comma(offset);
     },
     kFigOnly},
    // The cold-start values of the user variables, as fig keeps them at its
    // origin (S0 at 12 hex, ...); COLD rebuilds the system without reading them.
    {"+ORIGIN", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + kOrigin); },
     kFigOnly},
};

const Forth::Primitive Forth::Words::kFigBlocks[] = {
    {"B/BUF", [](Forth& f) { f.push(kBufferBytes); }, kFigOnly},
    {"B/SCR", [](Forth& f) { f.push(1); }, kFigOnly},
    {"C/L", [](Forth& f) { f.push(kLineBytes); }, kFigOnly},
    {"FIRST", [](Forth& f) { f.push(kFirstBuffer); }, kFigOnly},
    {"LIMIT", [](Forth& f) { f.push(kBufferLimit); }, kFigOnly},
    {"BLOCK",
     [](Forth& f) {
         f.top() = blockBuffer(f, static_cast<std::uint16_t>(f.top() + f.cell(kOffset)), true);
     },
     kFigOnly},
    {"BUFFER", [](Forth& f) { f.top() = blockBuffer(f, f.top(), false); }, kFigOnly},
    {"UPDATE",
     [](Forth& f) {
         const std::uint16_t prev = f.cell(kPrev);
         if (!IsBuffer(prev) || f.cell(prev) == kNoBlock) BadBlock();
         f.setCell(prev, static_cast<std::uint16_t>(f.cell(prev) | kUpdated));
     },
     kFigOnly},
    {"FLUSH",
     [](Forth& f) {
         for (std::uint16_t b = kFirstBuffer; b < kBufferLimit; b += kBufferSize) writeBuffer(f, b);
     },
     kFigOnly},
    {"EMPTY-BUFFERS",
     [](Forth& f) {
         for (std::uint16_t a = kFirstBuffer; a < kBufferLimit; ++a) f.memory_[a] = 0;
         for (std::uint16_t b = kFirstBuffer; b < kBufferLimit; b += kBufferSize)
             f.setCell(b, kNoBlock);
         f.setCell(kPrev, kFirstBuffer);
         f.setCell(kUse, kFirstBuffer);
     },
     kFigOnly},
    // ( addr blk f -- ): f true reads the block into addr, false writes it from there.
    {"R/W",
     [](Forth& f) {
         f.need(3);
         const bool read = f.pop() != 0;
         const std::uint16_t block = f.pop(), address = f.pop();
         transfer(f, address, block, read);
     },
     kFigOnly},
    {"DR0", [](Forth& f) { f.setCell(kOffset, 0); }, kFigOnly},
    {"DR1", [](Forth& f) { f.setCell(kOffset, ScreenStore::kBlocksPerDrive); }, kFigOnly},
    {"LOAD", [](Forth& f) { load(f, f.pop()); }, kFigOnly},
    {"-->",
     [](Forth& f) {
         if (f.cell(kBlk) == 0) figError(f, kLoadingOnlyError);
         f.setCell(kToIn, 0);
         f.setCell(kBlk, static_cast<std::uint16_t>(f.cell(kBlk) + 1));
     },
     kImmediate | kFigOnly},
};

const Forth::Primitive Forth::Words::kFigErrors[] = {
    {"ERROR", [](Forth& f) { figError(f, S(f.pop())); }, kFigOnly},
    {"?ERROR",
     [](Forth& f) {
         f.need(2);
         const std::int16_t n = S(f.pop());
         if (f.pop() != 0) figError(f, n);
     },
     kFigOnly},
    {"MESSAGE",
     [](Forth& f) {
         const std::int16_t n = S(f.pop());
         if (f.cell(kWarning) == 0) {
             f.type("MSG # ");
             f.printSigned(n);
         } else if (n != 0) {
             f.type(messageText(f, n));
             f.emit(' ');
         }
     },
     kFigOnly},
};

const Forth::Primitive Forth::Words::kFigInner[] = {
    {"0", [](Forth& f) { f.push(0); }, kFigOnly},
    {"1", [](Forth& f) { f.push(1); }, kFigOnly},
    {"2", [](Forth& f) { f.push(2); }, kFigOnly},
    {"3", [](Forth& f) { f.push(3); }, kFigOnly},
    // In a definition the end of it; at the interpreter the end of the screen
    // being loaded (or of the line).
    {";S",
     [](Forth& f) {
         if (f.ip_ == 0)
             f.setCell(kToIn, f.cell(kSourceLength));
         else
             f.primitives_[f.tokenOf("EXIT")].action(f);
     },
     kFigOnly},
    {";CODE",
     [](Forth& f) {
         onlyCompiling(f);
         if (f.stack_.size() != f.colonDepth_) throw ForthError{"unstructured"};
         f.compileNamed("(;CODE)");
     },
     kImmediate | kFigOnly},
    // ( c n1 -- n2 tf | ff ): the value of c as a digit of radix n1.
    {"DIGIT",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t base = f.pop();
         const int c = std::toupper(static_cast<std::uint8_t>(f.pop()));
         const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
         if (d >= 0 && d < base) {
             f.push(static_cast<std::uint16_t>(d));
             f.push(Flag(true));
         } else {
             f.push(0);
         }
     },
     kFigOnly},
    // ( addr1 addr2 -- pfa b tf | ff ): the counted name at addr1, searched
    // from the name field addr2 on.
    {"(FIND)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t nfa = f.pop(), counted = f.pop();
         pushFound(
             f, findFrom(f, f.stringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]),
                         nfa));
     },
     kFigOnly},
    // The next word of the input, looked up in CONTEXT and then in CURRENT.
    {"-FIND",
     [](Forth& f) {
         const std::string name(f.parseName());
         auto found = findFrom(f, name, f.cell(f.orderEntry(0)));
         if (!found) found = findFrom(f, name, f.cell(f.cell(kCurrent)));
         pushFound(f, name.empty() ? std::nullopt : found);
     },
     kFigOnly},
    // ( addr -- d ): the counted text at addr as a signed double; a "." sets DPL.
    {"NUMBER",
     [](Forth& f) {
         const std::uint16_t counted = f.pop();
         const std::string text =
             f.stringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]);
         const std::uint32_t base = f.cell(kBase);
         const bool negative = !text.empty() && text[0] == '-';
         std::uint32_t value = 0;
         std::int16_t dpl = -1;
         for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
             const int c = std::toupper(static_cast<unsigned char>(text[i]));
             if (c == '.') {
                 dpl = 0;
                 continue;
             }
             const int d = c >= '0' && c <= '9'   ? c - '0'
                           : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                  : -1;
             if (d < 0 || static_cast<std::uint32_t>(d) >= base) {
                 f.currentWord_ = text;
                 figError(f, kNotFoundError);
             }
             value = value * base + static_cast<std::uint32_t>(d);
             if (dpl >= 0) ++dpl;
         }
         f.setCell(kDpl, static_cast<std::uint16_t>(dpl));
         f.pushDouble(negative ? 0u - value : value);
     },
     kFigOnly},
    // ( addr1 n -- addr2 ): from the count byte (n = 1) to the last letter of
    // the name, or back from the last letter (n = -1) to the count byte.
    {"TRAVERSE",
     [](Forth& f) {
         f.need(2);
         const std::int16_t direction = S(f.pop());
         const std::uint16_t at = f.pop();
         if (direction >= 0) {
             f.push(static_cast<std::uint16_t>(at + (f.memory_[at] & kLengthMask)));
             return;
         }
         for (std::uint16_t wid : f.allWordlists()) {
             std::uint16_t nfa = f.cell(wid);
             for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
                 const std::uint16_t length = f.memory_[nfa] & kLengthMask;
                 if (static_cast<std::uint16_t>(nfa + length) == at) {
                     f.push(nfa);
                     return;
                 }
                 nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + length));
             }
         }
         throw ForthError{"bad address"};
     },
     kFigOnly},
    {"SMUDGE", [](Forth& f) { f.memory_[f.cell(f.cell(kCurrent))] ^= kSmudgeFlag; }, kFigOnly},
    // The outer interpreter over the rest of the input.
    {"INTERPRET",
     [](Forth& f) {
         ++f.nestedDepth_;
         try {
             while (f.interpretNextToken()) {
             }
         } catch (...) {
             --f.nestedDepth_;
             throw;
         }
         --f.nestedDepth_;
     },
     kFigOnly},
    {"SP@", [](Forth& f) { f.push(snapshot(f, f.stack_, kDataStackImageEnd)); }, kFigOnly},
    {"SP!", [](Forth& f) { f.stack_.clear(); }, kFigOnly},
    {"RP@", [](Forth& f) { f.push(snapshot(f, f.returnStack_, kReturnStackImageEnd)); }, kFigOnly},
    // Empties the return stack: a running definition carries on to its end
    // and then returns to the interpreter, its caller being gone.
    {"RP!",
     [](Forth& f) {
         f.returnStack_.clear();
         f.localFrames_.clear();
         if (f.ip_ != 0) f.rpush(0);
     },
     kFigOnly},
    {"MON",
     [](Forth&) {
         throw ForthError{-1, "aborted"};
     },
     kFigOnly},
    {"VOCABULARY",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVOCABULARY)"));
         // Its search goes on into the vocabulary it was made in, as fig's do.
         const std::uint16_t wid = f.here();
         f.comma(f.cell(f.cell(kCurrent)));
         f.comma(f.cell(kWordlistLink));
         f.setCell(kWordlistLink, wid);
     },
     kFigOnly},
};

void Forth::Words::AddFigWords(std::vector<Primitive>& to) {
    Append(to, kFigRunTime);
    Append(to, kFigUserVariables);
    Append(to, kFigBlocks);
    Append(to, kFigErrors);
    Append(to, kFigInner);
}

// After the kernel source: the fig names of kernel primitives, the null
// word, the words written in Forth, and the state COLD starts with.
void Forth::Words::InstallFigWords(Forth& f) {
    if (TickGivesCodeField(f.type_)) {
        static const char* const kAnsSource[] = {
            ": CONVERT ( ud1 addr1 -- ud2 addr2 ) CHAR+ 65535 >NUMBER DROP ;",
            ": QUERY ( -- ) TIB DUP 255 ACCEPT (QUERY) ;",
        };
        f.compileSource(kAnsSource, std::size(kAnsSource));
        return;
    }
    for (const Alias& alias : kFigAliases) {
        const std::uint16_t token = f.tokenOf(alias.primitive);
        f.createHeader(alias.name, token);
        if (f.primitives_[token].flags & kImmediate) f.memory_[f.cell(kLast)] |= kImmediateFlag;
    }
    f.createHeader(std::string_view("\0", 1), f.tokenOf("(NULL-WORD)"));
    f.memory_[f.cell(kLast)] |= kImmediateFlag;

    f.setCell(kS0, kDataStackImageEnd);
    f.setCell(kR0, kReturnStackImageEnd);
    f.setCell(kFigTib, kTib);
    f.setCell(kWidth, kLengthMask);
    f.setCell(kWarning, 0);
    f.setCell(kFence, UserDictionaryStart(f.type_));
    f.execute(f.xtOf("EMPTY-BUFFERS"));

    static const char* const kSource[] = {
        ": (ABORT) ( -- ) ABORT ;",
        ": !CSP ( -- ) SP@ CSP ! ;",
        ": ?CSP ( -- ) SP@ CSP @ - 20 ?ERROR ;",
        ": ?COMP ( -- ) STATE @ 0= 17 ?ERROR ;",
        ": ?EXEC ( -- ) STATE @ 18 ?ERROR ;",
        ": ?PAIRS ( n1 n2 -- ) - 19 ?ERROR ;",
        ": ?LOADING ( -- ) BLK @ 0= 22 ?ERROR ;",
        // Every push and pop checks the stacks, so nothing is left to find here.
        ": ?STACK ( -- ) ;",
        ": (NUMBER) ( d1 addr1 -- d2 addr2 )",
        "  BEGIN 1+ DUP >R C@ BASE @ DIGIT WHILE",
        "    SWAP BASE @ UM* DROP ROT BASE @ UM* D+ DPL @ 1+ IF 1 DPL +! THEN R>",
        "  REPEAT R> ;",
        ": QUERY ( -- ) TIB @ DUP 80 ACCEPT (QUERY) ;",
        ": +- ( n1 n2 -- n3 ) 0< IF MINUS THEN ;",
        ": D+- ( d1 n -- d2 ) 0< IF DMINUS THEN ;",
        ": M/MOD ( ud1 u2 -- u3 ud4 ) >R 0 R@ UM/MOD R> SWAP >R UM/MOD R> ;",
        ": DLITERAL ( d -- ) STATE @ IF POSTPONE 2LITERAL THEN ; IMMEDIATE",
        ": BACK ( addr -- ) , ;",
        ": +BUF ( addr1 -- addr2 f ) B/BUF 4 + + DUP LIMIT = IF DROP FIRST THEN DUP PREV @ - ;",
        ": (LINE) ( n1 n2 -- addr count ) >R C/L B/BUF */MOD R> B/SCR * + BLOCK + C/L ;",
        ": .LINE ( line screen -- ) (LINE) -TRAILING TYPE ;",
        ": LIST ( n -- ) DECIMAL CR DUP SCR ! .\" SCR # \" .",
        "  16 0 DO CR I 3 .R SPACE I SCR @ .LINE ?TERMINAL IF LEAVE THEN LOOP CR ;",
        ": INDEX ( from to -- ) CR 1+ SWAP DO CR I 3 .R SPACE 0 I .LINE",
        "  ?TERMINAL IF LEAVE THEN LOOP ;",
        ": TRIAD ( n -- ) 3 / 3 * 3 OVER + SWAP DO CR I LIST ?TERMINAL IF LEAVE THEN LOOP",
        "  CR 15 MESSAGE CR ;",
        ": TASK ( -- ) ;",
    };
    f.compileSource(kSource, std::size(kSource));

    // The origin area as fig lays it out: newest word, backspace, user area,
    // S0, R0, TIB, WIDTH, WARNING, FENCE, DP and VOC-LINK after COLD.
    const std::uint16_t coldValues[] = {
        f.cell(kForthHead),
        8,
        kUserArea,
        kDataStackImageEnd,
        kReturnStackImageEnd,
        kTib,
        kLengthMask,
        0,
        UserDictionaryStart(f.type_),
        UserDictionaryStart(f.type_),
        0,
    };
    std::uint16_t at = kOrigin + 0x0C;
    for (std::uint16_t v : coldValues) {
        f.setCell(at, v);
        at = static_cast<std::uint16_t>(at + 2);
    }
}

}  // namespace kel::sim
