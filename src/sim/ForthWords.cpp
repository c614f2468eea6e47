// The primitive words of the simulated Forth. Each is a small function on the
// machine, an entry of one of the tables below; the order of the entries gives
// the code field values (tokens), so the run-time actions of defining words
// come first. Helpers the actions share are members of Forth::Words beside them.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;

namespace {

std::uint16_t Flag(bool b) {
    // True has every bit set, so that AND, OR and INVERT work on flags as logical operators.
    return b ? 0xFFFF : 0;
}
std::int32_t Signed32(std::uint32_t d) {
    // Doubles travel as unsigned values, whose sums wrap; this gives the two's complement view, in
    // which FFFFFFFF hex is -1.
    return static_cast<std::int32_t>(d);
}
std::int16_t S(std::uint16_t v) {
    // Cells are kept unsigned on the stack; words with signed meaning look at them through this,
    // so FFFF hex counts as -1.
    return static_cast<std::int16_t>(v);
}

// The loop ends when the index crosses the boundary between limit - 1 and limit.
bool LoopStep(std::uint16_t& index, std::uint16_t limit, std::int16_t step) {
    // Measuring the index from the limit puts the boundary at the ends of the range 0 to FFFF hex,
    // so a single range test serves both directions. With limit 10 and step 1, index 8 gives FFFE
    // + 1 and goes on, while index 9 gives FFFF + 1 and ends. With step -1, the loop ends after
    // the pass in which the index equals the limit.
    const std::int32_t offset = static_cast<std::uint16_t>(index - limit);
    const std::int32_t next = offset + step;
    // The index is a reference into the caller's storage and is updated even on the step that ends
    // the loop.
    index = static_cast<std::uint16_t>(index + step);
    return next > 0xFFFF || next < 0;
}

}  // namespace

void Forth::Words::loopEnd(Forth& f, std::int16_t step) {
    // A loop keeps three cells on the return stack: index on top, limit below it, and the leave
    // address at the bottom. The reference lets LoopStep change the index in place; it must not be
    // used after the pops.
    std::uint16_t& index = f.rtop(0);
    if (LoopStep(index, f.rtop(1), step)) {
        f.rpop();
        f.rpop();
        f.rpop();
        // The cell at ip_ holds the address of the loop body. A finished loop steps over it;
        // otherwise the branch below jumps to it.
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    } else {
        f.ip_ = f.cell(f.ip_);
    }
}

std::pair<std::uint16_t, std::uint16_t> Forth::Words::inlineString(Forth& f) {
    // The string sits in the threaded code as a count byte and its characters. With ip_ at 2000
    // hex and a count of 5, the text is at 2001 and execution goes on at 2006. No padding is
    // skipped, so the compiling side must not align after the text.
    const std::uint16_t address = static_cast<std::uint16_t>(f.ip_ + 1);
    const std::uint16_t length = f.memory_[f.ip_];
    f.ip_ = static_cast<std::uint16_t>(f.ip_ + 1 + length);
    return std::pair<std::uint16_t, std::uint16_t>(address, length);
}

std::pair<std::int32_t, std::int32_t> Forth::Words::divide(Forth&, std::int32_t n, std::int32_t d) {
    if (d == 0) throw ForthError{"division by zero"};
    // C++ division truncates toward zero: -7 divided by 2 gives -3, remainder -1. Callers pass
    // cells widened to 32 bits, so -32768 / -1 does not overflow here.
    const std::int32_t q = n / d;
    const std::int32_t r = n % d;
    return std::pair<std::int32_t, std::int32_t>(q, r);
}

void Forth::Words::fill(Forth& f, std::uint8_t c, std::uint16_t a, std::uint16_t n) {
    // The address wraps from FFFF hex to 0, so the write stays inside the 64 KiB image. A count of
    // 0 writes nothing.
    for (std::uint16_t i = 0; i < n; ++i) f.memory_[static_cast<std::uint16_t>(a + i)] = c;
}

void Forth::Words::copy(Forth& f, std::uint16_t from, std::uint16_t to, std::uint16_t n, bool up) {
    // Here up means starting with the last byte. This is what an overlapping move to a higher
    // address needs: moving 3 bytes from 100 to 101 first byte first would overwrite the second
    // byte before it was read.
    if (up) {
        for (std::uint16_t i = n; i > 0; --i)
            f.memory_[static_cast<std::uint16_t>(to + i - 1)] =
                f.memory_[static_cast<std::uint16_t>(from + i - 1)];
    } else {
        for (std::uint16_t i = 0; i < n; ++i)
            f.memory_[static_cast<std::uint16_t>(to + i)] =
                f.memory_[static_cast<std::uint16_t>(from + i)];
    }
}

void Forth::Words::rightAligned(Forth& f, const std::string& text, std::int16_t width) {
    // Text wider than the field is printed whole, with no spaces; a negative width acts the same
    // way.
    for (int i = static_cast<int>(text.size()); i < width; ++i) f.emit(' ');
    f.type(text);
}

void Forth::Words::hold(Forth& f, std::uint8_t c) {
    // The picture grows downwards from PAD, so HLD is lowered before the store. The 256 bytes from
    // kHoldStart to kPad are the limit. The upper test catches an HLD that was not set by <#,
    // including 0, which wraps to FFFF hex.
    const std::uint16_t at = static_cast<std::uint16_t>(f.cell(kHld) - 1);
    if (at < kHoldStart || at >= kPad) throw ForthError{"picture too long"};
    f.memory_[at] = c;
    f.setCell(kHld, at);
}

void Forth::Words::digit(Forth& f) {
    std::uint32_t d = f.popDouble();
    std::uint32_t base = f.cell(kBase);
    // BASE is an ordinary memory cell that a program can set to anything. Zero would divide by
    // zero below, and above 36 there are no letters left for the digits, so such values count as
    // ten.
    if (base < 2 || base > 36) base = 10;
    const std::uint32_t r = d % base;
    d /= base;
    // Digits come out least significant first, which suits hold's downward filling. For 123 in
    // decimal this stores "3" and leaves 12 for the next call.
    hold(f, static_cast<std::uint8_t>(r < 10 ? '0' + r : 'A' + r - 10));
    f.pushDouble(d);
}

void Forth::Words::setClock(Forth& f, std::uint16_t at) {
    const std::uint32_t d = f.popDouble();
    // The high half goes to the lower address, the order that 2@ and TIME&DATE read.
    f.setCell(at, static_cast<std::uint16_t>(d >> 16));
    f.setCell(static_cast<std::uint16_t>(at + 2), static_cast<std::uint16_t>(d));
}

// Token 0 first, so that executing zeroed memory stops with an error.
const Forth::Primitive Forth::Words::kRunTime[] = {
    {"(NULL)", [](Forth&) { throw ForthError{"not executable"}; }},
    // Run-time actions of the defining words.
    {"(DOCOL)",
     [](Forth& f) {
         // w_ is the code field address of the word being run, and its threaded code starts one
         // cell later. The saved ip_ is what EXIT takes back to continue the caller.
         f.rpush(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.w_ + 2);
     }},
    {"(DOVAR)", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.w_ + 2)); }},
    {"(DOCON)", [](Forth& f) { f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DOVALUE)", [](Forth& f) { f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DODEFER)", [](Forth& f) { f.execute(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(UNSET)", [](Forth&) { throw ForthError{"deferred word not set"}; }},
    {"(DO2CON)",
     [](Forth& f) {
         // The cell at the lower address ends on top, as with 2@.
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 4)));
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2)));
     }},
};

// Compiled run-time words.
const Forth::Primitive Forth::Words::kCompiledRunTime[] = {
    {"(LIT)",
     [](Forth& f) {
         // The value follows in the threaded code and must be stepped over, or it would be
         // executed as the next word.
         f.push(f.cell(f.ip_));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(BRANCH)", [](Forth& f) { f.ip_ = f.cell(f.ip_); }},
    {"(0BRANCH)",
     [](Forth& f) {
         // The inline cell holds an absolute target address, not a distance. When the branch is
         // not taken, that cell still has to be skipped.
         if (f.pop() == 0)
             f.ip_ = f.cell(f.ip_);
         else
             f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"EXIT",
     [](Forth& f) {
         // The locals of the definition that ends go with it.
         if (!f.localFrames_.empty() && f.localFrames_.back().returnDepth == f.returnStack_.size())
             f.localFrames_.pop_back();
         // The return address is popped only after the locals test above, because that test
         // compares the return stack's depth with this address still on it. Words called from a
         // definition with locals run at a greater depth and leave its frame alone.
         f.ip_ = f.rpop();
     }},
    {"(DO)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t index = f.pop();
         const std::uint16_t limit = f.pop();
         // The inline cell is the address to continue at after LEAVE. It goes lowest, then the
         // limit, then the index: I, J, loopEnd, (LEAVE) and UNLOOP all count on this layout.
         f.rpush(f.cell(f.ip_));
         f.rpush(limit);
         f.rpush(index);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(?DO)",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t index = f.pop();
         const std::uint16_t limit = f.pop();
         // Equal bounds skip the body, and the jump happens before anything is put on the return
         // stack, so nothing needs removing. (DO) has no such test: stepping by 1 from equal
         // bounds, it would run 65536 times.
         if (index == limit) {
             f.ip_ = f.cell(f.ip_);
             return;
         }
         f.rpush(f.cell(f.ip_));
         f.rpush(limit);
         f.rpush(index);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
     }},
    {"(LOOP)", [](Forth& f) { loopEnd(f, 1); }},
    {"(+LOOP)", [](Forth& f) { loopEnd(f, S(f.pop())); }},
    {"(LEAVE)",
     [](Forth& f) {
         // Index and limit are dropped; the third cell is the leave address that (DO) or (?DO)
         // stored.
         f.rpop();
         f.rpop();
         f.ip_ = f.rpop();
     }},
    {"UNLOOP",
     [](Forth& f) {
         // Removes the three loop cells without jumping, so that an EXIT from inside the loop
         // finds the definition's return address on top.
         f.rpop();
         f.rpop();
         f.rpop();
     }},
    {"I", [](Forth& f) { f.push(f.rtop(0)); }},
    {"J", [](Forth& f) { f.push(f.rtop(3)); }},
    {"(S\")",
     [](Forth& f) {
         const auto [a, n] = inlineString(f);
         f.push(a);
         f.push(n);
     }},
    {"(C\")",
     [](Forth& f) {
         // The address of the count byte is saved first, since inlineString moves ip_ past the
         // text.
         const std::uint16_t counted = f.ip_;
         inlineString(f);
         f.push(counted);
     }},
    {"(.\")",
     [](Forth& f) {
         const auto [a, n] = inlineString(f);
         f.typeMemory(a, n);
     }},
    {"(ABORT\")",
     [](Forth& f) {
         // The text is stepped over before the flag is looked at, so that with a zero flag
         // execution goes on behind the string.
         const auto [a, n] = inlineString(f);
         if (f.pop() != 0) throw ForthError{-2, f.stringAt(a, n)};
     }},
    {"(DOES>)",
     [](Forth& f) {
         // ip_ stands at the code after DOES>. Its address becomes the code field of the newest
         // word, in place of a primitive's token. Taking the return address then ends the defining
         // word here, because the code that follows belongs to the words it defines.
         f.setCell(f.lastCodeField(), f.ip_);
         f.ip_ = f.rpop();
     }},
    {"(TO)",
     [](Forth& f) {
         // The xt of the target word is inline, and its value lies one cell behind the code field,
         // where (DOVALUE) reads it.
         const std::uint16_t xt = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         f.setCell(static_cast<std::uint16_t>(xt + 2), f.pop());
     }},
    {"COMPILE",
     [](Forth& f) {
         // The next xt in the threaded code is appended to the dictionary instead of being run,
         // and ip_ skips it.
         const std::uint16_t xt = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         f.comma(xt);
     }},
};

// Stack.
const Forth::Primitive Forth::Words::kStack[] = {
    {"DUP", [](Forth& f) { f.push(f.top()); }},
    {"DROP", [](Forth& f) { f.pop(); }},
    {"SWAP",
     [](Forth& f) {
         // The depth check must come before the indexing: on a short stack, size() - 2 would wrap
         // to a huge index.
         f.need(2);
         std::swap(f.stack_[f.stack_.size() - 1], f.stack_[f.stack_.size() - 2]);
     }},
    {"OVER",
     [](Forth& f) {
         f.need(2);
         f.push(f.stack_[f.stack_.size() - 2]);
     }},
    {"ROT",
     [](Forth& f) {
         f.need(3);
         // With 1 2 3 and 3 on top, this leaves 2 3 1; -ROT below leaves 3 1 2.
         const std::uint16_t c = f.pop(), b = f.pop(), a = f.pop();
         f.push(b), f.push(c), f.push(a);
     }},
    {"-ROT",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t c = f.pop(), b = f.pop(), a = f.pop();
         f.push(c), f.push(a), f.push(b);
     }},
    {"NIP",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t b = f.pop();
         f.top() = b;
     }},
    {"TUCK",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t b = f.pop(), a = f.pop();
         f.push(b), f.push(a), f.push(b);
     }},
    {"PICK",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         // n counts from zero and does not include itself: 0 PICK copies the top cell and 1 PICK
         // acts as OVER, so n + 1 cells must remain.
         f.need(static_cast<std::size_t>(n) + 1);
         f.push(f.stack_[f.stack_.size() - 1 - n]);
     }},
    {"ROLL",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.need(static_cast<std::size_t>(n) + 1);
         const auto it = f.stack_.end() - 1 - n;
         // The value is saved before erase, which invalidates the iterator. 1 ROLL acts as SWAP
         // and 2 ROLL as ROT; 0 ROLL leaves the stack as it was.
         const std::uint16_t v = *it;
         f.stack_.erase(it);
         f.stack_.push_back(v);
     }},
    {"?DUP",
     [](Forth& f) {
         if (f.top() != 0) f.push(f.top());
     }},
    {"2DUP",
     [](Forth& f) {
         f.need(2);
         // Both cells are read before the first push, because a push shifts the positions counted
         // from the end.
         const std::uint16_t a = f.stack_[f.stack_.size() - 2], b = f.stack_.back();
         f.push(a), f.push(b);
     }},
    {"2DROP",
     [](Forth& f) {
         f.need(2);
         f.pop(), f.pop();
     }},
    {"2SWAP",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t d = f.pop(), c = f.pop(), b = f.pop(), a = f.pop();
         f.push(c), f.push(d), f.push(a), f.push(b);
     }},
    {"2OVER",
     [](Forth& f) {
         f.need(4);
         // As in 2DUP, both cells are fetched before the pushes change size().
         const std::uint16_t a = f.stack_[f.stack_.size() - 4], b = f.stack_[f.stack_.size() - 3];
         f.push(a), f.push(b);
     }},
    {"DEPTH", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.stack_.size())); }},
    {">R", [](Forth& f) { f.rpush(f.pop()); }},
    {"R>", [](Forth& f) { f.push(f.rpop()); }},
    {"R@", [](Forth& f) { f.push(f.rtop(0)); }},
    {"2>R",
     [](Forth& f) {
         f.need(2);
         // The pair keeps its order on the return stack, with b on top; two >R in a row would
         // reverse it. 2R> and 2R@ expect this order.
         const std::uint16_t b = f.pop(), a = f.pop();
         f.rpush(a), f.rpush(b);
     }},
    {"2R>",
     [](Forth& f) {
         const std::uint16_t b = f.rpop(), a = f.rpop();
         f.push(a), f.push(b);
     }},
    {"2R@",
     [](Forth& f) {
         f.push(f.rtop(1));
         f.push(f.rtop(0));
     }},
};

// Arithmetic and logic on single cells.
const Forth::Primitive Forth::Words::kArithmetic[] = {
    {"+",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         // The sum is cut to 16 bits, so it wraps: FFFF hex plus 1 gives 0. The same bits are
         // right for signed and unsigned operands.
         f.top() = static_cast<std::uint16_t>(f.top() + b);
     }},
    {"-",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = static_cast<std::uint16_t>(f.top() - b);
     }},
    {"*",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = static_cast<std::uint16_t>(f.top() * b);
     }},
    {"/",
     [](Forth& f) {
         const std::int16_t d = S(f.pop());
         const auto [q, r] = divide(f, S(f.pop()), d);
         (void)r;
         // -32768 / -1 gives 32768 in 32 bits, which the cast turns into 8000 hex, again -32768 as
         // a signed cell.
         f.push(static_cast<std::uint16_t>(q));
     }},
    {"MOD",
     [](Forth& f) {
         const std::int16_t d = S(f.pop());
         const auto [q, r] = divide(f, S(f.pop()), d);
         (void)q;
         f.push(static_cast<std::uint16_t>(r));
     }},
    {"/MOD",
     [](Forth& f) {
         const std::int16_t d = S(f.pop());
         const auto [q, r] = divide(f, S(f.pop()), d);
         // The remainder goes below and the quotient on top, the order the other dividing words
         // also use.
         f.push(static_cast<std::uint16_t>(r));
         f.push(static_cast<std::uint16_t>(q));
     }},
    {"*/",
     [](Forth& f) {
         const std::int32_t d = S(f.pop()), m = S(f.pop()), n = S(f.pop());
         if (d == 0) throw ForthError{"division by zero"};
         // The product is formed at greater width, so 20000 * 3 / 4 gives 15000 although 60000
         // does not fit a signed cell. Only the final quotient is cut to 16 bits.
         f.push(static_cast<std::uint16_t>(static_cast<std::int64_t>(n) * m / d));
     }},
    {"*/MOD",
     [](Forth& f) {
         const std::int32_t d = S(f.pop()), m = S(f.pop()), n = S(f.pop());
         if (d == 0) throw ForthError{"division by zero"};
         const std::int64_t p = static_cast<std::int64_t>(n) * m;
         f.push(static_cast<std::uint16_t>(p % d));
         f.push(static_cast<std::uint16_t>(p / d));
     }},
    {"NEGATE", [](Forth& f) { f.top() = static_cast<std::uint16_t>(0u - f.top()); }},
    {"ABS",
     [](Forth& f) {
         // -32768 has no positive counterpart in a cell: 0 - 8000 hex is 8000 hex again, so it
         // stays negative.
         if (S(f.top()) < 0) f.top() = static_cast<std::uint16_t>(0u - f.top());
     }},
    {"MIN",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         if (S(b) < S(f.top())) f.top() = b;
     }},
    {"MAX",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         if (S(b) > S(f.top())) f.top() = b;
     }},
    {"1+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 1); }},
    {"1-", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 1); }},
    {"2+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); }},
    {"2-", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 2); }},
    {"2*", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() << 1); }},
    {"2/", [](Forth& f) { f.top() = static_cast<std::uint16_t>(S(f.top()) >> 1); }},
    {"LSHIFT",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         // Counts of 16 and more are handled apart, because C++ leaves shifts by the width of the
         // promoted operand or more undefined. All bits are shifted out, so the result is 0.
         f.top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.top() << n);
     }},
    {"RSHIFT",
     [](Forth& f) {
         const std::uint16_t n = f.pop();
         f.top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.top() >> n);
     }},
    {"AND",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() &= b;
     }},
    {"OR",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() |= b;
     }},
    {"XOR",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() ^= b;
     }},
    {"INVERT", [](Forth& f) { f.top() = static_cast<std::uint16_t>(~f.top()); }},
};

// Comparison.
const Forth::Primitive Forth::Words::kComparison[] = {
    {"=",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() == b);
     }},
    {"<>",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() != b);
     }},
    {"<",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         // Signed comparison: FFFF hex is below 0 here, while U< takes it as the largest cell.
         f.top() = Flag(S(f.top()) < S(b));
     }},
    {">",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(S(f.top()) > S(b));
     }},
    {"U<",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() < b);
     }},
    {"U>",
     [](Forth& f) {
         const std::uint16_t b = f.pop();
         f.top() = Flag(f.top() > b);
     }},
    {"0=", [](Forth& f) { f.top() = Flag(f.top() == 0); }},
    {"NOT", [](Forth& f) { f.top() = Flag(f.top() == 0); }},
    {"0<", [](Forth& f) { f.top() = Flag(S(f.top()) < 0); }},
    {"0>", [](Forth& f) { f.top() = Flag(S(f.top()) > 0); }},
    {"0<>", [](Forth& f) { f.top() = Flag(f.top() != 0); }},
    {"WITHIN",
     [](Forth& f) {
         const std::uint16_t hi = f.pop(), lo = f.pop();
         // Subtracting lo moves the range to start at zero, so one unsigned comparison works for
         // signed and unsigned bounds and for ranges that wrap. For -5 to 5, the value 0 gives 5 <
         // 10 and is inside; the value 5 gives 10 < 10 and is outside. Equal bounds make an empty
         // range.
         f.top() =
             Flag(static_cast<std::uint16_t>(f.top() - lo) < static_cast<std::uint16_t>(hi - lo));
     }},
    {"TRUE", [](Forth& f) { f.push(0xFFFF); }},
    {"FALSE", [](Forth& f) { f.push(0); }},
};

// Double numbers and mixed arithmetic.
const Forth::Primitive Forth::Words::kDouble[] = {
    {"S>D", [](Forth& f) { f.pushDouble(static_cast<std::uint32_t>(S(f.pop()))); }},
    {"D>S", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.popDouble())); }},
    {"UM*",
     [](Forth& f) {
         // The operands are widened before multiplying, so the full product is kept: the largest,
         // FFFF times FFFF hex, is FFFE0001 and still fits.
         const std::uint32_t b = f.pop(), a = f.pop();
         f.pushDouble(a * b);
     }},
    {"M*",
     [](Forth& f) {
         // The largest magnitude, -32768 times -32768, is 40000000 hex and fits a signed 32-bit
         // value.
         const std::int32_t b = S(f.pop()), a = S(f.pop());
         f.pushDouble(static_cast<std::uint32_t>(a * b));
     }},
    {"UM/MOD",
     [](Forth& f) {
         const std::uint32_t d = f.pop();
         const std::uint32_t n = f.popDouble();
         // The test comes after the pops, so the operands are already gone from the stack when the
         // error is thrown.
         if (d == 0) throw ForthError{"division by zero"};
         // Only the low 16 bits of each result are kept. A quotient too large for a cell raises no
         // error: 65536 divided by 1 leaves 0.
         f.push(static_cast<std::uint16_t>(n % d));
         f.push(static_cast<std::uint16_t>(n / d));
     }},
    {"SM/REM",
     [](Forth& f) {
         // 64-bit operands keep the most negative double divided by -1 from overflowing. The
         // quotient is truncated toward zero.
         const std::int64_t d = S(f.pop());
         const std::int64_t n = Signed32(f.popDouble());
         if (d == 0) throw ForthError{"division by zero"};
         f.push(static_cast<std::uint16_t>(n % d));
         f.push(static_cast<std::uint16_t>(n / d));
     }},
    {"FM/MOD",
     [](Forth& f) {
         const std::int64_t d = S(f.pop());
         const std::int64_t n = Signed32(f.popDouble());
         if (d == 0) throw ForthError{"division by zero"};
         std::int64_t q = n / d, r = n % d;
         // C++ truncates, so when the remainder is not zero and its sign differs from the
         // divisor's, the result is moved one step down to floor it: -7 by 2 changes from -3,
         // remainder -1, to -4, remainder 1.
         if (r != 0 && ((r < 0) != (d < 0))) --q, r += d;
         f.push(static_cast<std::uint16_t>(r));
         f.push(static_cast<std::uint16_t>(q));
     }},
    {"D+",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.pushDouble(a + b);
     }},
    {"D-",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.pushDouble(a - b);
     }},
    {"M+",
     [](Forth& f) {
         const std::int32_t n = S(f.pop());
         // The signed cell is sign-extended before the unsigned addition: -1 becomes FFFFFFFF hex,
         // and adding it lowers the double by one.
         f.pushDouble(f.popDouble() + static_cast<std::uint32_t>(n));
     }},
    {"DNEGATE", [](Forth& f) { f.pushDouble(0u - f.popDouble()); }},
    {"DABS",
     [](Forth& f) {
         const std::uint32_t d = f.popDouble();
         // Negating as unsigned avoids signed overflow; 80000000 hex has no positive counterpart
         // and stays as it is.
         f.pushDouble(Signed32(d) < 0 ? 0u - d : d);
     }},
    {"D2*", [](Forth& f) { f.pushDouble(f.popDouble() << 1); }},
    {"D2/",
     [](Forth& f) { f.pushDouble(static_cast<std::uint32_t>(Signed32(f.popDouble()) >> 1)); }},
    {"D=",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.push(Flag(a == b));
     }},
    {"D<",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.push(Flag(Signed32(a) < Signed32(b)));
     }},
    {"DU<",
     [](Forth& f) {
         const std::uint32_t b = f.popDouble(), a = f.popDouble();
         f.push(Flag(a < b));
     }},
    {"D0=", [](Forth& f) { f.push(Flag(f.popDouble() == 0)); }},
    {"D0<", [](Forth& f) { f.push(Flag(Signed32(f.popDouble()) < 0)); }},
};

// Memory.
const Forth::Primitive Forth::Words::kMemory[] = {
    {"@", [](Forth& f) { f.top() = f.cell(f.top()); }},
    {"!",
     [](Forth& f) {
         f.need(2);
         // The address is on top with the value under it, the order that C!, +! and 2! use as
         // well.
         const std::uint16_t a = f.pop();
         f.setCell(a, f.pop());
     }},
    {"C@", [](Forth& f) { f.top() = f.memory_[f.top()]; }},
    {"C!",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t a = f.pop();
         f.memory_[a] = static_cast<std::uint8_t>(f.pop());
     }},
    {"+!",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t a = f.pop();
         f.setCell(a, static_cast<std::uint16_t>(f.cell(a) + f.pop()));
     }},
    {"2@",
     [](Forth& f) {
         const std::uint16_t a = f.pop();
         // The cell at the higher address is pushed first, so the one at a ends on top. That is
         // the high half of a double, and 2! stores in the matching order.
         f.push(f.cell(static_cast<std::uint16_t>(a + 2)));
         f.push(f.cell(a));
     }},
    {"2!",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t a = f.pop();
         f.setCell(a, f.pop());
         f.setCell(static_cast<std::uint16_t>(a + 2), f.pop());
     }},
    {",", [](Forth& f) { f.comma(f.pop()); }},
    {"C,", [](Forth& f) { f.commaByte(static_cast<std::uint8_t>(f.pop())); }},
    {"ALLOT", [](Forth& f) { f.allot(S(f.pop())); }},
    {"HERE", [](Forth& f) { f.push(f.here()); }},
    {"PAD", [](Forth& f) { f.push(kPad); }},
    {"CELL+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); }},
    {"CELLS", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() * 2); }},
    {"CHAR+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 1); }},
    {"CHARS", [](Forth&) {}},
    {"ALIGN", [](Forth&) {}},
    {"ALIGNED", [](Forth& f) { f.top(); }},
    {"COUNT",
     [](Forth& f) {
         // The address is kept, because the top cell is overwritten with the start of the text
         // before the count byte is read.
         const std::uint16_t a = f.top();
         f.top() = static_cast<std::uint16_t>(a + 1);
         f.push(f.memory_[a]);
     }},
    {"FILL",
     [](Forth& f) {
         f.need(3);
         const std::uint8_t c = static_cast<std::uint8_t>(f.pop());
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, c, a, n);
     }},
    {"ERASE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, 0, a, n);
     }},
    {"BLANKS",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, ' ', a, n);
     }},
    {"BLANK",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         fill(f, ' ', a, n);
     }},
    {"MOVE",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
         // The direction follows from the addresses: a move to a higher address starts with the
         // last byte, so overlapping areas arrive intact.
         copy(f, from, to, n, to > from);
     }},
    {"CMOVE",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
         // Copies first byte first whatever the overlap. With to one above from, the first byte is
         // repeated through the whole area, as programs that fill memory with CMOVE expect.
         copy(f, from, to, n, false);
     }},
    {"CMOVE>",
     [](Forth& f) {
         f.need(3);
         const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
         copy(f, from, to, n, true);
     }},
};

// Strings.
const Forth::Primitive Forth::Words::kStrings[] = {
    {"COMPARE",
     [](Forth& f) {
         f.need(4);
         const std::uint16_t n2 = f.pop(), a2 = f.pop(), n1 = f.pop(), a1 = f.pop();
         // Bytes compare as unsigned values, and a string that is the beginning of the other
         // counts as less. The result is reduced to -1, 0 or 1.
         const int c = f.stringAt(a1, n1).compare(f.stringAt(a2, n2));
         f.push(c < 0 ? 0xFFFF : c > 0 ? 1 : 0);
     }},
    {"-TRAILING",
     [](Forth& f) {
         f.need(2);
         // n refers to the length cell on the stack itself, so the loop shortens it in place. It
         // stops at 0 for a text of blanks only.
         std::uint16_t& n = f.top();
         const std::uint16_t a = f.stack_[f.stack_.size() - 2];
         while (n > 0 && f.memory_[static_cast<std::uint16_t>(a + n - 1)] == ' ') --n;
     }},
};

// System variables.
const Forth::Primitive Forth::Words::kSystemVariables[] = {
    {"BASE", [](Forth& f) { f.push(kBase); }},
    {"STATE", [](Forth& f) { f.push(kState); }},
    {">IN", [](Forth& f) { f.push(kToIn); }},
    {"DP", [](Forth& f) { f.push(kDp); }},
    {"CONTEXT", [](Forth& f) { f.push(kContext); }},
    {"CURRENT", [](Forth& f) { f.push(kCurrent); }},
    {"SPAN", [](Forth& f) { f.push(kSpan); }},
    {"DPL", [](Forth& f) { f.push(kDpl); }},
    {"HLD", [](Forth& f) { f.push(kHld); }},
    {"LATEST", [](Forth& f) { f.push(f.cell(f.cell(kCurrent))); }},
    {"DECIMAL", [](Forth& f) { f.setCell(kBase, 10); }},
    {"HEX", [](Forth& f) { f.setCell(kBase, 16); }},
    {"BL", [](Forth& f) { f.push(' '); }},
};

// Execution.
const Forth::Primitive Forth::Words::kExecution[] = {
    {"EXECUTE", [](Forth& f) { f.execute(f.pop()); }},
    {">BODY", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); }},
};

// Output.
const Forth::Primitive Forth::Words::kOutput[] = {
    {"EMIT", [](Forth& f) { f.emit(static_cast<std::uint8_t>(f.pop())); }},
    {"TYPE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         f.typeMemory(a, n);
     }},
    {"CR",
     [](Forth& f) {
         f.emit('\r');
         f.emit('\n');
     }},
    {"SPACE", [](Forth& f) { f.emit(' '); }},
    {"SPACES",
     [](Forth& f) {
         // The count is taken as signed, so zero and negative counts print nothing.
         for (std::int16_t n = S(f.pop()); n > 0; --n) f.emit(' ');
     }},
    {".", [](Forth& f) { f.printSigned(S(f.pop())); }},
    {"U.", [](Forth& f) { f.printUnsigned(f.pop()); }},
    {"D.", [](Forth& f) { f.printSigned(Signed32(f.popDouble())); }},
    {"UD.", [](Forth& f) { f.printUnsigned(f.popDouble()); }},
    {"?", [](Forth& f) { f.printSigned(S(f.cell(f.pop()))); }},
    {".R",
     [](Forth& f) {
         const std::int16_t width = S(f.pop());
         // Held in 32 bits so that -32768 can be negated below; formatNumber gets the magnitude
         // and the sign apart.
         const std::int32_t n = S(f.pop());
         rightAligned(f, f.formatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
     }},
    {"U.R",
     [](Forth& f) {
         const std::int16_t width = S(f.pop());
         rightAligned(f, f.formatNumber(f.pop(), false), width);
     }},
    {"D.R",
     [](Forth& f) {
         const std::int16_t width = S(f.pop());
         // 64 bits for the same reason as in .R: the magnitude of the most negative double does
         // not fit a signed 32-bit value.
         const std::int64_t n = Signed32(f.popDouble());
         rightAligned(f, f.formatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
     }},
    {"<#", [](Forth& f) { f.setCell(kHld, kPad); }},
    {"HOLD", [](Forth& f) { hold(f, static_cast<std::uint8_t>(f.pop())); }},
    {"HOLDS",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         // The last character is held first, because the picture is filled downwards; the text
         // then reads in its own order.
         for (std::uint16_t i = n; i > 0; --i)
             hold(f, f.memory_[static_cast<std::uint16_t>(a + i - 1)]);
     }},
    {"SIGN",
     [](Forth& f) {
         if (S(f.pop()) < 0) hold(f, '-');
     },
     kAnsOnly},
    // fig-Forth's SIGN takes the sign from the cell under the double being converted.
    {"SIGN",
     [](Forth& f) {
         f.need(3);
         // The double still being converted takes the two top cells, so the sign is the third. It
         // is taken out from beneath, which leaves the double on top for #>.
         const std::uint16_t n = f.stack_[f.stack_.size() - 3];
         f.stack_.erase(f.stack_.end() - 3);
         if (S(n) < 0) hold(f, '-');
     },
     kFigOnly},
    {"#", [](Forth& f) { digit(f); }},
    {"#S",
     [](Forth& f) {
         // The body runs before the test, so a zero double still yields one digit "0". Both halves
         // must be zero before the conversion stops.
         do {
             digit(f);
         } while (f.stack_[f.stack_.size() - 1] != 0 || f.stack_[f.stack_.size() - 2] != 0);
     }},
    {"#>",
     [](Forth& f) {
         // What is left of the double is dropped. The text runs from HLD up to PAD: after three
         // digits HLD is 0CFD hex, so the length is 0D00 - 0CFD = 3.
         f.popDouble();
         const std::uint16_t at = f.cell(kHld);
         f.push(at);
         f.push(static_cast<std::uint16_t>(kPad - at));
     }},
    {".S",
     [](Forth& f) {
         f.type("<" + std::to_string(f.stack_.size()) + "> ");
         // The loop walks a copy, so the iteration does not depend on what printing does to the
         // stack. The deepest cell is printed first.
         const std::vector<std::uint16_t> copyOfStack = f.stack_;
         for (std::uint16_t v : copyOfStack) f.printSigned(S(v));
     }},
    {"WORDS",
     [](Forth& f) {
         // CONTEXT holds the address of a cell that in turn holds the newest name field, hence the
         // two fetches.
         std::uint16_t nfa = f.cell(f.cell(kContext));
         int column = 0;
         // A link of 0 ends the list. The guard stops the walk after 20000 entries, in case a
         // program has overwritten a link and made the chain circular.
         for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
             const std::uint8_t count = f.memory_[nfa];
             const std::uint16_t length = count & kLengthMask;
             // Smudged names are not listed, but their links are still followed below.
             if (!(count & kSmudgeFlag)) {
                 // A name that would pass column 64 starts a new line; the column count includes
                 // the space after each name.
                 if (column + length > 64) {
                     f.type("\r\n");
                     column = 0;
                 }
                 f.type(f.listedName(nfa));  // fig's null word shows as X
                 f.emit(' ');
                 column += length + 1;
             }
             // The link cell lies directly behind the count byte and the name. The length must be
             // masked first, since the count byte also carries the flags.
             nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + length));
         }
     }},
};

// Input from the link.
const Forth::Primitive Forth::Words::kInput[] = {
    {"KEY",
     [](Forth& f) {
         if (f.keys_.empty()) {
             // With no key waiting, a run at the top level can pause: KEY notes the reason and its
             // own code field address, and returns without pushing anything. In a nested run this
             // is not possible, so the lack of input becomes an error.
             if (f.nestedDepth_ == 0 && f.topRunning_) {
                 f.suspended_ = Suspension::Key;
                 f.pendingXt_ = f.w_;
                 return;
             }
             throw ForthError{"no input"};
         }
         f.push(f.keys_.front());
         f.keys_.pop_front();
         f.lineReadKeys_ = true;
     }},
    {"KEY?", [](Forth& f) { f.push(Flag(!f.keys_.empty())); }},
};

// Board commands of the initialisation line and the upload sequence.
const Forth::Primitive Forth::Words::kBoardCommands[] = {
    {"COLD",
     [](Forth& f) {
         // The output gathered so far is set aside and put back, so it outlasts whatever Cold()
         // does to output_. The throw then drops the rest of the line, so the threaded code that
         // called COLD is not continued.
         const std::string pending = f.output_;
         f.Cold();
         f.output_ = pending;
         throw LineAbandoned{};
     }},
    // Caught by CATCH as -1; otherwise the line ends quietly with empty stacks.
    {"ABORT",
     [](Forth&) {
         throw ForthError{-1, "aborted"};
     }},
    {"QUIT",
     [](Forth& f) {
         // Compilation is switched off before the line is dropped. Unlike ABORT this throws no
         // ForthError, and the data stack is not touched here.
         f.setCell(kState, 0);
         f.defining_ = false;
         throw LineAbandoned{};
     }},
    {"NOW", [](Forth& f) { setClock(f, kDate); }},
    {"HRS", [](Forth& f) { setClock(f, kTime); }},
    {"W!",
     [](Forth& f) {
         // Writes the date and time given by NOW and HRS into the board's clock.
         for (int i = 0; i < 4; ++i) {
             // Each value is a double of four bytes. NOW and HRS change only kDate and kTime;
             // TIME&DATE reads the clock cells, so it does not see a new setting before W! has
             // run.
             f.memory_[kClockDate + i] = f.memory_[kDate + i];
             f.memory_[kClockTime + i] = f.memory_[kTime + i];
         }
     }},
    {"TIME&DATE",
     [](Forth& f) {
         // The digits are packed as a decimal number, day, month, year: 150692 splits into 15, 6
         // and 92.
         const std::uint32_t date =
             static_cast<std::uint32_t>(f.cell(kClockDate)) << 16 | f.cell(kClockDate + 2);
         const std::uint32_t time =
             static_cast<std::uint32_t>(f.cell(kClockTime)) << 16 | f.cell(kClockTime + 2);
         // The time is packed as hours, minutes, seconds: 134530 gives 30, 45 and 13. Seconds are
         // pushed first, so that the year ends on top of the stack.
         f.push(static_cast<std::uint16_t>(time % 100));
         f.push(static_cast<std::uint16_t>(time / 100 % 100));
         f.push(static_cast<std::uint16_t>(time / 10000));
         f.push(static_cast<std::uint16_t>(date / 10000));
         f.push(static_cast<std::uint16_t>(date / 100 % 100));
         const unsigned year = date % 100;  // the PC sends years from 1984 on
         // Two-digit years below 84 belong to the next century: 83 gives 2083 and 84 gives 1984.
         f.push(static_cast<std::uint16_t>(year < 84 ? 2000 + year : 1900 + year));
     }},
    {"START", [](Forth&) {}},
    {"IBM", [](Forth&) {}},
    {"DIS", [](Forth&) {}},
    // Answers the queries about the floating-point word set; nothing else is known.
    {"ENVIRONMENT?",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         const std::string query = f.stringAt(a, n);
         // A known query leaves its value with a true flag on top; an unknown one leaves a single
         // false flag and no value, so callers must test the flag first.
         if (query == "FLOATING") {
             f.push(0xFFFF);
             f.push(0xFFFF);
         } else if (query == "FLOATING-STACK") {
             f.push(static_cast<std::uint16_t>(kStackCells));
             f.push(0xFFFF);
         } else {
             f.push(0);
         }
     }},
};

void Forth::Words::AddPrimitiveWords(std::vector<Primitive>& to) {
    // Position decides the token: kRunTime comes first so that, with an empty list passed in,
    // (NULL) gets 0. Inserting an entry or moving a table changes the tokens of the words after
    // it, so code should look tokens up by name, as FVARIABLE does with tokenOf.
    Append(to, kRunTime);
    Append(to, kCompiledRunTime);
    Append(to, kStack);
    Append(to, kArithmetic);
    Append(to, kComparison);
    Append(to, kDouble);
    Append(to, kMemory);
    Append(to, kStrings);
    Append(to, kSystemVariables);
    Append(to, kExecution);
    Append(to, kOutput);
    Append(to, kInput);
    Append(to, kBoardCommands);
}

}  // namespace kel::sim
