// The optional word sets of the standard beyond the core (exception, core and
// double extensions, locals, memory allocation, search order, strings and the
// programming tools) and the words only fig-Forth has. Words that are simpler
// in Forth are in the kernel source (ForthCompilerWords.cpp).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kel::sim {

using namespace layout;

namespace {

// A Forth truth value is a whole cell, and true has all bits set, so AND, OR and INVERT work on it
// as logic.
std::uint16_t Flag(bool b) {
    return b ? 0xFFFF : 0;
}
// Reads a cell as two's complement, so 0xFFFF becomes -1. Cells travel unsigned everywhere else,
// so signed arithmetic and printing go through here.
std::int16_t S(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}
// The cast to unsigned char matters because toupper is undefined for a negative char, which a byte
// above 127 can be.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Block sizes are even, so the lowest bit of the header is free to carry this mark. Code that
// reads a size has to mask it off first.
constexpr std::uint16_t kUsedBit = 1;
constexpr std::uint16_t kBlockHeader = 2;  // a cell: the block's size with the used bit

}  // namespace

// ---------------------------------------------------------------- helpers

void Forth::Words::store2Value(Forth& f, std::uint16_t xt) {
    f.need(2);
    // The high cell is on top and is popped first. It goes to xt + 2 and the low cell to xt + 4,
    // the layout that 2VALUE compiles and (DO2VALUE) reads back.
    const std::uint16_t high = f.pop(), low = f.pop();
    f.setCell(static_cast<std::uint16_t>(xt + 2), high);
    f.setCell(static_cast<std::uint16_t>(xt + 4), low);
}

// First fit over the blocks of the heap; a block too big is split. Gives the
// address of the data, 0 when no block is free and large enough.
std::uint16_t Forth::Words::heapAllocate(Forth& f, std::uint16_t size) {
    // Adds the header and rounds up to an even size: 5 bytes need 8, 4 bytes need 6, and 0 bytes
    // still take a bare header of 2. The sum is 32 bits wide, so a size near 65535 doesn't wrap
    // round to a small one.
    const std::uint32_t need = (static_cast<std::uint32_t>(size) + kBlockHeader + 1) & ~1u;
    for (std::uint32_t at = kHeapStart; at < kHeapEnd;) {
        const std::uint16_t header = f.cell(static_cast<std::uint16_t>(at));
        std::uint32_t length = header & ~kUsedBit;
        if (length == 0) break;  // a damaged heap ends the walk
        if (!(header & kUsedBit)) {
            // Join the free blocks that follow.
            for (std::uint32_t next = at + length; next < kHeapEnd;) {
                const std::uint16_t nextHeader = f.cell(static_cast<std::uint16_t>(next));
                // Joining stops at a used block or at a zero header. A free header has its used
                // bit clear, so below it can be added as a length without masking.
                if ((nextHeader & kUsedBit) || nextHeader == 0) break;
                length += nextHeader;
                next += nextHeader;
            }
            if (length >= need) {
                // Splits when at least 4 bytes remain, a header and one data cell. A remainder of
                // 2 stays in the block as slack: a need of 8 in a block of 10 hands out all 10.
                if (length - need >= 2 * kBlockHeader) {
                    // The remainder is an even number, so writing it as a header also marks that
                    // block free.
                    f.setCell(static_cast<std::uint16_t>(at + need),
                              static_cast<std::uint16_t>(length - need));
                    length = need;
                }
                f.setCell(static_cast<std::uint16_t>(at),
                          static_cast<std::uint16_t>(length | kUsedBit));
                return static_cast<std::uint16_t>(at + kBlockHeader);
            }
            // Too small even after joining, but the joined length is kept. Later walks then step
            // over the whole run at once, and the old headers inside it are no longer reached.
            f.setCell(static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(length));
        }
        at += length;
    }
    return 0;
}

// The header address of the used block whose data starts at address, or 0.
std::uint16_t Forth::Words::heapBlockOf(Forth& f, std::uint16_t address) {
    // Walks the chain from the start instead of trusting the cell before the address, so an
    // address in the middle of a block, or outside the heap, matches nothing and gives 0.
    for (std::uint32_t at = kHeapStart; at < kHeapEnd;) {
        const std::uint16_t header = f.cell(static_cast<std::uint16_t>(at));
        const std::uint32_t length = header & ~kUsedBit;
        if (length == 0) break;
        // The address matches a block, but a free one still gives 0. This is how a second FREE of
        // the same address is refused while the block has not been handed out again.
        if (at + kBlockHeader == address)
            return (header & kUsedBit) ? static_cast<std::uint16_t>(at) : 0;
        at += length;
    }
    return 0;
}

// Freeing just clears the used bit and leaves the size. Free neighbours are joined later, when
// heapAllocate walks over them. False means that the address is not the data of a used block.
bool Forth::Words::heapFree(Forth& f, std::uint16_t address) {
    const std::uint16_t block = heapBlockOf(f, address);
    if (block == 0) return false;
    f.setCell(block, static_cast<std::uint16_t>(f.cell(block) & ~kUsedBit));
    return true;
}

// MARKER's body: HERE before the marker, CURRENT, the search order, and the
// newest word of every wordlist, so that running it forgets what followed.
void Forth::Words::makeMarker(Forth& f) {
    const std::string name(f.parseNameOrFail());
    // HERE and the heads of the wordlists are read before createHeader adds the marker, so running
    // the marker forgets the marker itself too.
    const std::uint16_t before = f.here();
    const std::vector<std::uint16_t> wordlists = f.allWordlists();
    std::vector<std::uint16_t> heads;
    for (std::uint16_t wid : wordlists) heads.push_back(f.cell(wid));
    f.createHeader(name, f.tokenOf("(DOMARKER)"));
    f.comma(before);
    f.comma(f.cell(kCurrent));
    f.comma(f.cell(kWordlistLink));
    f.comma(static_cast<std::uint16_t>(f.orderCount()));
    // All kOrderLimit entries are stored, not just those in use. The body then has the same shape
    // whatever the depth of the order, and restoreMarker can read it with the same fixed loop.
    for (std::size_t i = 0; i < kOrderLimit; ++i) f.comma(f.orderEntry(i));
    f.comma(static_cast<std::uint16_t>(wordlists.size()));
    for (std::size_t i = 0; i < wordlists.size(); ++i) {
        f.comma(wordlists[i]);
        f.comma(heads[i]);
    }
}

// Reads the body cell by cell in the exact order in which makeMarker laid it down. A change to one
// of the two needs the same change in the other.
void Forth::Words::restoreMarker(Forth& f, std::uint16_t body) {
    std::uint16_t at = body;
    auto next = [&f, &at] {
        const std::uint16_t v = f.cell(at);
        at = static_cast<std::uint16_t>(at + 2);
        return v;
    };
    const std::uint16_t before = next();
    f.setCell(kCurrent, next());
    // Going back to the old link also drops the wordlists made after the marker, as the chain now
    // starts at the newest one that existed then.
    f.setCell(kWordlistLink, next());
    f.setCell(kOrderCount, next());
    for (std::size_t i = 0; i < kOrderLimit; ++i) f.setOrderEntry(i, next());
    const std::uint16_t count = next();
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t wid = next();
        f.setCell(wid, next());
    }
    f.setCell(kDp, before);
    // CURRENT holds the address of a wordlist, whose first cell is its newest word, hence the two
    // fetches. Both cells must already be restored, so this comes after the loop.
    f.setCell(kLast, f.cell(f.cell(kCurrent)));
}

// The text of S\" up to the closing quote, with its escapes replaced.
std::string Forth::Words::parseEscaped(Forth& f) {
    const std::uint16_t source = f.cell(kSourceAddress);
    const std::uint16_t length = f.cell(kSourceLength);
    // Works on a copy of >IN, which is written back once the string is complete. An error in a \x
    // escape therefore leaves >IN where it was.
    std::uint16_t in = f.cell(kToIn);
    auto at = [&](std::uint16_t i) {
        return static_cast<char>(f.memory_[static_cast<std::uint16_t>(source + i)]);
    };
    // Gives 0 to 15 for a hex digit of either case, and -1 for any other character.
    auto hexDigit = [](char c) {
        const int u = std::toupper(static_cast<unsigned char>(c));
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        return -1;
    };
    std::string text;
    // Only a quote that no backslash precedes gets tested here, because the character after a
    // backslash is consumed further down in the same pass.
    while (in < length && at(in) != '"') {
        char c = at(in++);
        // A backslash that is the last character of the source has nothing to escape and is kept
        // as it is.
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
                // A zero byte is ordinary content here: the string's size counts it, and it does
                // not end the text.
                text.push_back(0);
                break;
            case 'x': {
                // Exactly two hex digits must follow, and one missing at the end of the source
                // counts as bad. For \x41 high is 4 and low is 1, giving 4 * 16 + 1 = 65, the
                // letter A.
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
    // Steps over the closing quote. When the source ended without one, in already equals length
    // and must not pass it.
    if (in < length) ++in;
    f.setCell(kToIn, in);
    return text;
}

// Compiled: the string goes into the definition; at the prompt it lives in
// one of two buffers taken in turn.
void Forth::Words::compileOrBufferString(Forth& f, const std::string& text) {
    if (f.Compiling()) {
        f.compileNamed("(S\")");
        f.compileString(text);
        return;
    }
    // The buffers lie 0x100 apart and the index flips between 0 and 1. A string at the prompt thus
    // survives the next one but is overwritten by the one after that.
    const std::uint16_t buffer =
        static_cast<std::uint16_t>(kStringBuffers + 0x100 * f.stringBufferIndex_);
    f.stringBufferIndex_ = 1 - f.stringBufferIndex_;
    // Text beyond 255 characters is cut, which keeps the string inside its own 0x100 bytes.
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    for (std::size_t i = 0; i < n; ++i) f.memory_[buffer + i] = static_cast<std::uint8_t>(text[i]);
    f.push(buffer);
    f.push(static_cast<std::uint16_t>(n));
}

// Searches every wordlist from its newest word back, since an xt holds no pointer to its name. The
// result is empty when no header leads to this xt.
std::string Forth::Words::nameOfXt(Forth& f, std::uint16_t xt) {
    for (std::uint16_t wid : f.allWordlists()) {
        std::uint16_t nfa = f.cell(wid);
        // The guard ends the walk if a damaged link makes the chain run in a circle.
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            // The mask removes the flag bits, such as the immediate flag, that share the byte with
            // the length.
            const std::uint16_t length = f.memory_[nfa] & kLengthMask;
            if (f.nameToCodeField(nfa) == xt)
                return f.stringAt(static_cast<std::uint16_t>(nfa + 1), length);
            // The link cell follows the characters of the name: for a name field at 0x3000 with
            // length 3 it is at 0x3004.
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
    // Compares the word's code field with the token of a run-time routine, which tells what kind
    // of defining word made it.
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
    // Below kTokenLimit a code field is the token of a primitive. A larger value is shown as a
    // DOES> word.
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
            // Keeps the lowest name field above xt. With xt at 0x2000, names at 0x1FF0, 0x2040 and
            // 0x2100 and HERE at 0x2200, the definition ends at 0x2040. All wordlists are searched
            // because the next header may belong to any of them.
            if (nfa > xt && nfa < end) end = nfa;
            nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask)));
        }
    }
    f.type(": " + name + " ");
    const std::uint16_t exitXt = f.xtOf("EXIT");
    // Each pass takes one xt and then whatever data is compiled inline behind it. A run-time word
    // with inline data needs a branch here that skips exactly that much, or the data and all that
    // follows would be read as xts.
    for (std::uint16_t ip = body; ip < end;) {
        const std::uint16_t w = f.cell(ip);
        ip = static_cast<std::uint16_t>(ip + 2);
        const std::string called = nameOfXt(f, w);
        if (called == "(LIT)") {
            f.printSigned(S(f.cell(ip)));
            ip = static_cast<std::uint16_t>(ip + 2);
        } else if (called == "(S\")" || called == "(.\")" || called == "(C\")" ||
                   called == "(ABORT\")") {
            // Inline strings are a count byte and the characters, with no padding, so the next xt
            // is at ip + 1 + n, which may be odd.
            const std::uint16_t n = f.memory_[ip];
            // Strips the parentheses from the run-time name to get the source word: (S") has 4
            // characters, and the 2 from index 1 are S".
            f.type(called.substr(1, called.size() - 2) + " " +
                   f.stringAt(static_cast<std::uint16_t>(ip + 1), n) + "\" ");
            ip = static_cast<std::uint16_t>(ip + 1 + n);
        } else if (called == "(BRANCH)" || called == "(0BRANCH)" || called == "(DO)" ||
                   called == "(?DO)" || called == "(LOOP)" || called == "(+LOOP)" ||
                   called == "(TO)" || called == "(2TO)" || called == "COMPILE" ||
                   called == "(LOCAL@)" || called == "(LOCAL!)") {
            f.type(called + " ");
            const std::uint16_t operand = f.cell(ip);
            // The operand of these three is an xt and is shown as a name. For the others it is a
            // branch target or the slot of a local, shown as a number.
            if (called == "(TO)" || called == "(2TO)" || called == "COMPILE")
                f.type(nameOfXt(f, operand) + " ");
            else
                f.printUnsigned(operand);
            ip = static_cast<std::uint16_t>(ip + 2);
        } else if (called == "(LOCALS)") {
            f.type("(LOCALS) ");
            // Two cells follow: how many locals are filled from the stack and how many start at
            // zero.
            f.printUnsigned(f.cell(ip));
            f.printUnsigned(f.cell(static_cast<std::uint16_t>(ip + 2)));
            ip = static_cast<std::uint16_t>(ip + 4);
        } else if (called == "(FLIT)") {
            f.type("(FLIT) ");
            // The literal takes 8 bytes inline; they are skipped without being shown.
            ip = static_cast<std::uint16_t>(ip + 8);
        } else if (w == exitXt && ip >= end) {
            f.type(";");
        } else {
            f.type((called.empty() ? "?" : called) + " ");
        }
    }
}

// Collects the name until endLocals turns the list into slots. The length limit is the one that
// the length byte of a dictionary name allows.
void Forth::Words::declareLocal(Forth& f, const std::string& name) {
    if (name.empty()) throw ForthError{"missing name"};
    if (name.size() > kLengthMask) throw ForthError{"name too long"};
    f.pendingLocals_.push_back(name);
}

// The end of a list of locals declared one by one: the first one declared
// takes the top of the stack.
void Forth::Words::endLocals(Forth& f) {
    if (!f.compileLocals_.empty()) throw ForthError{"unsupported"};  // one list a definition
    const std::uint16_t count = static_cast<std::uint16_t>(f.pendingLocals_.size());
    f.compileNamed("(LOCALS)");
    f.comma(count);
    // The second count is zero because this form has no way to declare locals without an initial
    // value from the stack.
    f.comma(0);
    // Slots are numbered backwards because (LOCALS) puts the top of the stack in the last slot.
    // For the names a b c the slots are 2, 1 and 0, so a gets the top.
    for (std::uint16_t i = 0; i < count; ++i)
        f.compileLocals_.emplace_back(f.pendingLocals_[i],
                                      static_cast<std::uint16_t>(count - 1 - i));
    f.pendingLocals_.clear();
}

// ---------------------------------------------------------------- tables

const Forth::Primitive Forth::Words::kExtensionRunTime[] = {
    {"(DO2VALUE)",
     [](Forth& f) {
         // w_ is the xt of the word being run. The low cell is pushed first, which leaves the high
         // cell on top as a double number requires.
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 4)));
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2)));
     }},
    {"(DOSYNONYM)", [](Forth& f) { f.execute(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DOMARKER)", [](Forth& f) { restoreMarker(f, static_cast<std::uint16_t>(f.w_ + 2)); }},
    {"(2TO)",
     [](Forth& f) {
         // The xt of the 2VALUE is compiled inline, so ip_ has to step over it before execution
         // can go on.
         const std::uint16_t xt = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         store2Value(f, xt);
     }},
    {"(END-CATCH)",
     [](Forth& f) {
         // Reached when the caught word returned normally. Execution resumes after CATCH, with the
         // 0 that reports no exception on top of whatever the word left.
         if (f.catchFrames_.empty()) throw ForthError{"unstructured"};
         f.ip_ = f.catchFrames_.back().ip;
         f.catchFrames_.pop_back();
         f.push(0);
     }},
    {"(LOCALS)",
     [](Forth& f) {
         const std::uint16_t given = f.cell(f.ip_);
         const std::uint16_t more = f.cell(static_cast<std::uint16_t>(f.ip_ + 2));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 4);
         // Checked before anything is popped, so a stack that is too short is reported with its
         // items still in place.
         f.need(given);
         LocalsFrame frame{f.returnStack_.size(), std::vector<std::uint16_t>(given + more, 0)};
         // Fills from the last given slot down: with 1 2 on the stack and given = 2, slot 1 gets 2
         // and slot 0 gets 1. The slots after these keep their 0.
         for (std::size_t i = given; i > 0; --i) frame.slots[i - 1] = f.pop();
         f.localFrames_.push_back(std::move(frame));
     }},
    {"(LOCAL@)",
     [](Forth& f) {
         const std::uint16_t slot = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         // Looks at the innermost frame alone, so a definition can't reach the locals of its
         // caller. A missing frame or a slot beyond its size is an error.
         if (f.localFrames_.empty() || slot >= f.localFrames_.back().slots.size())
             throw ForthError{"bad address"};
         f.push(f.localFrames_.back().slots[slot]);
     }},
    {"(LOCAL!)",
     [](Forth& f) {
         const std::uint16_t slot = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         if (f.localFrames_.empty() || slot >= f.localFrames_.back().slots.size())
             throw ForthError{"bad address"};
         f.localFrames_.back().slots[slot] = f.pop();
     }},
    {"(REFILLED)",
     [](Forth& f) {
         // Makes the terminal input buffer the source, with the length that is on the stack. The
         // first use of the length reads it with top and the second pops it, so the two lines must
         // stay in this order.
         f.setCell(kSourceAddress, kTib);
         f.setCell(kSourceLength, f.top());
         f.setCell(kNumberTib, f.pop());
         f.setCell(kToIn, 0);
     }},
};

const Forth::Primitive Forth::Words::kException[] = {
    {"CATCH",
     [](Forth& f) {
         // The xt is popped before the frame is made, so the stack depth saved in the frame does
         // not count it.
         const std::uint16_t xt = f.pop();
         f.catchFrames_.push_back(
             CatchFrame{f.stack_.size(), f.returnStack_.size(), f.floats_.size(),
                        f.localFrames_.size(), f.ip_, f.nestedDepth_, f.cell(kSourceAddress),
                        f.cell(kSourceLength), f.cell(kToIn), f.cell(kSourceId), f.currentWord_});
         // The word runs and comes back to (END-CATCH), which drops the frame.
         f.ip_ = kCatchReturn;
         // An error raised while execute is still running, as by a primitive, arrives here. If
         // handleThrow does not accept it, the same exception goes on to the C++ caller.
         try {
             f.execute(xt);
         } catch (const ForthError& e) {
             if (!f.handleThrow(e)) throw;
         }
     },
     kAnsOnly},
    {"THROW",
     [](Forth& f) {
         const std::int16_t code = S(f.pop());
         // Zero is simply dropped and execution continues, so the result code of a word such as
         // ALLOCATE can be passed to THROW without a test.
         if (code != 0) throw ForthError{code, ThrowReason(code)};
     },
     kAnsOnly},
};

const Forth::Primitive Forth::Words::kCoreExtension[] = {
    {"COMPILE,", [](Forth& f) { f.comma(f.pop()); }},
    {"MARKER", [](Forth& f) { makeMarker(f); }, kAnsOnly},
    {"S\\\"", [](Forth& f) { compileOrBufferString(f, parseEscaped(f)); }, kImmediate | kAnsOnly},
    {"TIB", [](Forth& f) { f.push(kTib); }, kAnsOnly},
};

const Forth::Primitive Forth::Words::kDoubleExtension[] = {
    {"M*/",
     [](Forth& f) {
         // Four cells: the double takes two, the multiplier and the divisor one each.
         f.need(4);
         const std::int64_t divisor = S(f.pop());
         const std::int64_t multiplier = S(f.pop());
         const std::int64_t d = static_cast<std::int32_t>(f.popDouble());
         if (divisor == 0) throw ForthError{"division by zero"};
         // The product needs up to 47 bits and a sign, so it is formed in 64. For 100000 * 30000 /
         // 10000 the product 3000000000 is too big for a signed 32-bit number, yet the result
         // 300000 fits.
         const std::int64_t product = d * multiplier;
         // Rounded toward zero, as */ is on this board.
         f.pushDouble(static_cast<std::uint32_t>(product / divisor));
     },
     kAnsOnly},
    {"2VALUE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t high = f.pop(), low = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DO2VALUE)"));
         // High before low puts them at xt + 2 and xt + 4, where (DO2VALUE) and store2Value expect
         // them.
         f.comma(high);
         f.comma(low);
     },
     kAnsOnly},
};

// Three ways to declare locals that all end in (LOCALS) with two counts, and in names with slot
// numbers in compileLocals_. The first two gather names through declareLocal and endLocals, while
// {: builds its lists itself because it numbers the slots the other way round.
const Forth::Primitive Forth::Words::kLocals[] = {
    {"(LOCAL)",
     [](Forth& f) {
         // Two cells are needed even for the call that ends the list: its length is 0, and the
         // address below it is dropped unused.
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         if (n != 0) {
             declareLocal(f, f.stringAt(a, n));
             return;
         }
         endLocals(f);
     },
     kAnsOnly},
    // The older form LOCALS| a b |: the first name takes the top of the stack.
    {"LOCALS|",
     [](Forth& f) {
         onlyCompiling(f);
         for (;;) {
             const std::string name(f.parseName());
             // An empty name means that the line ran out before the closing bar.
             if (name.empty()) throw ForthError{"unstructured"};
             if (name == "|") break;
             declareLocal(f, name);
         }
         endLocals(f);
     },
     kImmediate | kAnsOnly},
    {"{:",
     [](Forth& f) {
         onlyCompiling(f);
         if (!f.compileLocals_.empty()) throw ForthError{"unsupported"};
         // For {: a b | c -- d :} given is a b and more is c, while d is skipped as a comment. The
         // code compiled is (LOCALS) 2 1, with a in slot 0, b in slot 1 and c in slot 2.
         std::vector<std::string> given, more;
         bool uninitialised = false, outputs = false, closed = false;
         while (!closed) {
             const std::string_view word = f.parseName();
             if (word.empty()) throw ForthError{"unstructured"};  // :} on this line
             // The upper-case copy serves to recognise the markers; the name itself is stored as
             // it was written.
             const std::string name = Upper(std::string(word));
             if (name == ":}") {
                 closed = true;
             } else if (outputs) {
                 continue;
             } else if (name == "--") {
                 outputs = true;
             } else if (name == "|") {
                 uninitialised = true;
             } else {
                 if (word.size() > kLengthMask) throw ForthError{"name too long"};
                 (uninitialised ? more : given).emplace_back(word);
             }
         }
         f.compileNamed("(LOCALS)");
         f.comma(static_cast<std::uint16_t>(given.size()));
         f.comma(static_cast<std::uint16_t>(more.size()));
         // Slots follow the order of the source, so the last given name takes the top of the
         // stack, the reverse of LOCALS|. The zeroed locals must come after the given ones, as
         // (LOCALS) fills the slots from 0 up to given.
         std::uint16_t slot = 0;
         for (const std::string& name : given) f.compileLocals_.emplace_back(name, slot++);
         for (const std::string& name : more) f.compileLocals_.emplace_back(name, slot++);
     },
     kImmediate | kAnsOnly},
};

// Each of these words leaves a result code on top: 0 for success, otherwise a negative number that
// THROW accepts.
const Forth::Primitive Forth::Words::kMemoryAllocation[] = {
    {"ALLOCATE",
     [](Forth& f) {
         const std::uint16_t address = heapAllocate(f, f.pop());
         f.push(address);
         // On failure the address below the code is 0, which is what heapAllocate returns when no
         // block fits.
         f.push(address == 0 ? static_cast<std::uint16_t>(-59) : 0);
     },
     kAnsOnly},
    {"FREE", [](Forth& f) { f.push(heapFree(f, f.pop()) ? 0 : static_cast<std::uint16_t>(-60)); },
     kAnsOnly},
    {"RESIZE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t size = f.pop(), old = f.pop();
         // Address 0 stands for no block yet, so RESIZE then works like ALLOCATE, but with its own
         // error code.
         if (old == 0) {
             const std::uint16_t address = heapAllocate(f, size);
             f.push(address);
             f.push(address == 0 ? static_cast<std::uint16_t>(-61) : 0);
             return;
         }
         const std::uint16_t block = heapBlockOf(f, old);
         if (block == 0) {
             f.push(old);
             f.push(static_cast<std::uint16_t>(-61));
             return;
         }
         // This is the room in the block, which can exceed the size once asked for: a request for
         // 5 bytes made a block of 8 and gives 6 here. Copying that slack is harmless, as min
         // keeps it within the new size.
         const std::uint16_t oldSize =
             static_cast<std::uint16_t>((f.cell(block) & ~kUsedBit) - kBlockHeader);
         // A new block first, so that a failure leaves the old one as it was.
         const std::uint16_t address = heapAllocate(f, size);
         // The old block is still in use at this point, so even shrinking needs a second free
         // block. When there is none, the old address is returned and stays valid.
         if (address == 0) {
             f.push(old);
             f.push(static_cast<std::uint16_t>(-61));
             return;
         }
         copy(f, old, address, std::min(oldSize, size), false);
         heapFree(f, old);
         f.push(address);
         f.push(0);
     },
     kAnsOnly},
};

const Forth::Primitive Forth::Words::kSearchOrder[] = {
    {"FORTH-WORDLIST", [](Forth& f) { f.push(kForthHead); }, kAnsOnly},
    {"WORDLIST",
     [](Forth& f) {
         // A wordlist is two cells, and its identifier is the address of the first. The old link
         // must be compiled before kWordlistLink changes, or the new wordlist would point to
         // itself.
         const std::uint16_t wid = f.here();
         f.comma(0);                      // newest word
         f.comma(f.cell(kWordlistLink));  // the wordlist made before
         f.setCell(kWordlistLink, wid);
         f.push(wid);
     },
     kAnsOnly},
    {"GET-ORDER",
     [](Forth& f) {
         const std::size_t count = f.orderCount();
         // Pushed from the last entry to the first, so the wordlist searched first ends up just
         // below the count. SET-ORDER pops in the opposite sequence, and the two undo each other.
         for (std::size_t i = count; i > 0; --i) f.push(f.orderEntry(i - 1));
         f.push(static_cast<std::uint16_t>(count));
     },
     kAnsOnly},
    {"SET-ORDER",
     [](Forth& f) {
         const std::int16_t n = S(f.pop());
         // -1 asks for the minimum order, the same state that ONLY sets. An n of 0 is accepted
         // further down and leaves the order empty.
         if (n == -1) {
             f.setCell(kOrderCount, 1);
             f.setOrderEntry(0, kForthHead);
             return;
         }
         if (n < 0 || static_cast<std::size_t>(n) > kOrderLimit)
             throw ForthError{"search order full"};
         // Comes before the first entry is written, so a stack that is too short leaves the search
         // order untouched.
         f.need(static_cast<std::size_t>(n));
         for (std::int16_t i = 0; i < n; ++i) f.setOrderEntry(static_cast<std::size_t>(i), f.pop());
         f.setCell(kOrderCount, static_cast<std::uint16_t>(n));
     },
     kAnsOnly},
    {"GET-CURRENT", [](Forth& f) { f.push(f.cell(kCurrent)); }, kAnsOnly},
    {"SET-CURRENT", [](Forth& f) { f.setCell(kCurrent, f.pop()); }, kAnsOnly},
    {"DEFINITIONS",
     [](Forth& f) {
         if (f.orderCount() == 0) throw ForthError{"search order empty"};
         f.setCell(kCurrent, f.orderEntry(0));
     }},
    {"SEARCH-WORDLIST",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t wid = f.pop(), n = f.pop(), a = f.pop();
         bool immediate = false;
         const auto xt = f.findInWordlist(f.stringAt(a, n), wid, &immediate);
         // A failed search leaves a single 0, without the address and length that were given.
         if (!xt) {
             f.push(0);
             return;
         }
         f.push(*xt);
         // 1 marks an immediate word and -1 any other, so both count as true and the sign tells
         // them apart.
         f.push(immediate ? 1 : 0xFFFF);
     },
     kAnsOnly},
    {"ONLY",
     [](Forth& f) {
         f.setCell(kOrderCount, 1);
         f.setOrderEntry(0, kForthHead);
     },
     kAnsOnly},
    {"ALSO",
     [](Forth& f) {
         const std::size_t count = f.orderCount();
         if (count >= kOrderLimit) throw ForthError{"search order full"};
         // Moves entries up from the end, so none is overwritten before it is copied. Entry 0
         // stays as well and is thereby doubled: A B becomes A A B.
         for (std::size_t i = count; i > 0; --i) f.setOrderEntry(i, f.orderEntry(i - 1));
         f.setCell(kOrderCount, static_cast<std::uint16_t>(count + 1));
     },
     kAnsOnly},
    {"PREVIOUS",
     [](Forth& f) {
         const std::size_t count = f.orderCount();
         if (count == 0) throw ForthError{"search order empty"};
         // Drops the first entry by moving the rest down: A B C becomes B C. Removing the last one
         // leaves an empty order, which is allowed.
         for (std::size_t i = 0; i + 1 < count; ++i) f.setOrderEntry(i, f.orderEntry(i + 1));
         f.setCell(kOrderCount, static_cast<std::uint16_t>(count - 1));
     },
     kAnsOnly},
    {"FORTH",
     [](Forth& f) {
         // FORTH replaces the first entry; with an empty order there is none to replace, so one is
         // made.
         if (f.orderCount() == 0) f.setCell(kOrderCount, 1);
         f.setOrderEntry(0, kForthHead);
     }},
    {"ORDER",
     [](Forth& f) {
         auto show = [&f](std::uint16_t wid) {
             if (wid == kForthHead) {
                 f.type("FORTH ");
             } else {
                 // The number is shown in hexadecimal whatever BASE is, and BASE is put back
                 // afterwards so that the user's setting survives.
                 const std::uint16_t base = f.cell(kBase);
                 f.setCell(kBase, 16);
                 f.type("$");
                 f.printUnsigned(wid);
                 f.setCell(kBase, base);
             }
         };
         for (std::size_t i = 0; i < f.orderCount(); ++i) show(f.orderEntry(i));
         f.type("  CURRENT: ");
         show(f.cell(kCurrent));
     },
     kAnsOnly},
};

const Forth::Primitive Forth::Words::kStringExtension[] = {
    {"SEARCH",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t n2 = f.pop(), a2 = f.pop(), n1 = f.pop(), a1 = f.pop();
         const std::string text = f.stringAt(a1, n1);
         // The comparison is exact, upper and lower case being different. An empty pattern is
         // found at offset 0, which returns the whole text with true.
         const std::size_t at = text.find(f.stringAt(a2, n2));
         if (at == std::string::npos) {
             f.push(a1), f.push(n1), f.push(0);
         } else {
             // The result runs from the match to the end of the text: 10 characters at 0x4000 with
             // a match at offset 3 give 0x4003 and 7.
             f.push(static_cast<std::uint16_t>(a1 + at));
             f.push(static_cast<std::uint16_t>(n1 - at));
             f.push(0xFFFF);
         }
     },
     kAnsOnly},
    {"SLITERAL",
     [](Forth& f) {
         onlyCompiling(f);
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         f.compileNamed("(S\")");
         f.compileString(f.stringAt(a, n));
     },
     kImmediate | kAnsOnly},
    {"REPLACES",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t n2 = f.pop(), a2 = f.pop(), n1 = f.pop(), a1 = f.pop();
         // Both strings are copied out of Forth memory, so the caller may reuse its buffers. The
         // name is stored in upper case, and a second REPLACES of the same name takes the place of
         // the first.
         f.substitutions_[Upper(f.stringAt(a2, n2))] = f.stringAt(a1, n1);
     },
     kAnsOnly},
    {"SUBSTITUTE",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t room = f.pop(), to = f.pop(), n1 = f.pop(), a1 = f.pop();
         // The source is copied and the result built in out before anything is written, so the
         // destination may overlap the source.
         const std::string text = f.stringAt(a1, n1);
         std::string out;
         int replaced = 0;
         for (std::size_t i = 0; i < text.size(); ++i) {
             if (text[i] != '%') {
                 out.push_back(text[i]);
                 continue;
             }
             const std::size_t close = text.find('%', i + 1);
             // A % without a partner is plain text, and so is everything after it.
             if (close == std::string::npos) {
                 out += text.substr(i);
                 break;
             }
             if (close == i + 1) {
                 out.push_back('%');  // %% stands for one %
             } else {
                 const auto found = f.substitutions_.find(Upper(text.substr(i + 1, close - i - 1)));
                 if (found == f.substitutions_.end()) {
                     // An unknown name is copied with its opening % but not its closing one. In
                     // %x%name% with just name defined, %x is copied, i becomes 1, and the loop
                     // goes on at the second %, which then opens name.
                     out += text.substr(i, close - i);
                     i = close - 1;  // the closing % may open the next name
                     continue;
                 }
                 // The replacement goes straight to the output and is not searched for further
                 // names, so a text that contains its own name can't loop.
                 out += found->second;
                 ++replaced;
             }
             i = close;
         }
         const bool fits = out.size() <= room;
         // When the result is longer than the room, as much as fits is still stored and its length
         // returned, with -78 on top instead of the number of replacements.
         const std::size_t n = std::min<std::size_t>(out.size(), room);
         for (std::size_t i = 0; i < n; ++i)
             f.memory_[static_cast<std::uint16_t>(to + i)] = static_cast<std::uint8_t>(out[i]);
         f.push(to);
         f.push(static_cast<std::uint16_t>(n));
         f.push(fits ? static_cast<std::uint16_t>(replaced) : static_cast<std::uint16_t>(-78));
     },
     kAnsOnly},
    {"UNESCAPE",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t to = f.pop(), n = f.pop(), a = f.pop();
         std::string out;
         for (char c : f.stringAt(a, n)) {
             // Doubling each % makes SUBSTITUTE turn the text back into the original. The result
             // can be twice as long as the source, and since no size is passed, the caller must
             // provide that room.
             out.push_back(c);
             if (c == '%') out.push_back('%');
         }
         for (std::size_t i = 0; i < out.size(); ++i)
             f.memory_[static_cast<std::uint16_t>(to + i)] = static_cast<std::uint8_t>(out[i]);
         f.push(to);
         f.push(static_cast<std::uint16_t>(out.size()));
     },
     kAnsOnly},
};

// AHEAD, [DEFINED] and [UNDEFINED] are immediate, so they do their work while a definition is
// being compiled instead of being compiled into it.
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
         // items[0] is the old top. Pushing from the deepest item up keeps the order, with the
         // count last: 10 20 2 leaves 10 20 2 on the return stack, and NR> brings back the same. A
         // count of 0 moves nothing but the count.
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
         // Looked up before the new header exists, so an unknown word leaves the dictionary
         // unchanged, and a synonym with the same name as the old word still refers to the old
         // one.
         const auto xt = f.findName(old, &immediate);
         if (!xt) {
             // Makes the word that was not found the current one, in place of SYNONYM, before the
             // error is raised.
             f.currentWord_ = old;
             throw ForthError{"not found"};
         }
         f.createHeader(name, f.tokenOf("(DOSYNONYM)"));
         f.comma(*xt);
         // The flag sits in the length byte of the newest name. It is copied once, so making the
         // old word immediate later does not affect the synonym.
         if (immediate) f.memory_[f.cell(kLast)] |= kImmediateFlag;
     }},
    {"DUMP",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         char text[8];
         // The counter is 32 bits wide because adding 16 near the end of a dump of almost 64K
         // would wrap a 16-bit one and never finish. A length of 0 prints nothing.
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
             // Fills up the missing byte columns, 3 characters each, so the text column lines up:
             // after 16 bytes it adds 2 spaces, after 4 bytes 3 * 12 + 2 = 38.
             f.type(std::string(3 * (16 - shown.size()) + 2, ' '));
             f.type(shown);
         }
     }},
    {"SEE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         const auto xt = f.findName(name, nullptr);
         if (!xt) {
             f.currentWord_ = name;
             throw ForthError{"not found"};
         }
         see(f, *xt);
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
         // The address is read but not popped, as it remains below the three results.
         const std::uint16_t a = f.top();
         auto at = [&](std::uint16_t i) { return f.memory_[static_cast<std::uint16_t>(a + i)]; };
         std::uint16_t i = 0;
         while (at(i) == delimiter && i < 0xFFFF) ++i;
         // With a blank as delimiter and two blanks, AB, a blank and C in memory, first is 2, the
         // scan stops at 4, and the results are 2 4 5.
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
         // A null that ends the word is not stepped over, so that the next scan meets it as a word
         // of its own: AB and a null give 0 2 2.
         f.push(at(i) == 0 ? i : static_cast<std::uint16_t>(i + 1));
     },
     kFigOnly},
};

// Gathers all the tables above into the caller's list. A new table has to be added here as well,
// since defining it does not register its words.
void Forth::Words::AddExtensionWords(std::vector<Primitive>& to) {
    Append(to, kExtensionRunTime);
    Append(to, kException);
    Append(to, kCoreExtension);
    Append(to, kDoubleExtension);
    Append(to, kLocals);
    Append(to, kMemoryAllocation);
    Append(to, kSearchOrder);
    Append(to, kStringExtension);
    Append(to, kTools);
    Append(to, kFigForth);
}

}  // namespace kel::sim
