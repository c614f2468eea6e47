// The primitive words of the simulated Forth. Each is a small function on the
// machine; the table order gives the code field values (tokens), so the
// run-time actions of defining words come first. The actions are plain
// function pointers, so helpers they share are captureless lambdas kept in
// function-local statics (they need the machine's private parts).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"

namespace kel::sim {

using namespace layout;

namespace {

std::uint16_t Flag(bool b) {
    return b ? 0xFFFF : 0;
}
std::int32_t Signed32(std::uint32_t d) {
    return static_cast<std::int32_t>(d);
}
std::int16_t S(std::uint16_t v) {
    return static_cast<std::int16_t>(v);
}

// The loop ends when the index crosses the boundary between limit - 1 and limit.
bool LoopStep(std::uint16_t& index, std::uint16_t limit, std::int16_t step) {
    const std::int32_t offset = static_cast<std::uint16_t>(index - limit);
    const std::int32_t next = offset + step;
    index = static_cast<std::uint16_t>(index + step);
    return next > 0xFFFF || next < 0;
}

}  // namespace

void Forth::installPrimitives() {
    auto add = [this](const char* name, Action action, bool immediate = false) {
        primitives_.push_back(Primitive{name, action, immediate});
    };

    // Token 0 first, so that executing zeroed memory stops with an error.
    add("(NULL)", [](Forth&) { throw ForthError{"not executable"}; });
    // Run-time actions of the defining words.
    add("(DOCOL)", [](Forth& f) {
        f.rpush(f.ip_);
        f.ip_ = static_cast<std::uint16_t>(f.w_ + 2);
    });
    add("(DOVAR)", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.w_ + 2)); });
    add("(DOCON)", [](Forth& f) { f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); });
    add("(DOVALUE)", [](Forth& f) { f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); });
    add("(DODEFER)", [](Forth& f) { f.execute(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); });
    add("(UNSET)", [](Forth&) { throw ForthError{"deferred word not set"}; });
    add("(DO2CON)", [](Forth& f) {
        f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 4)));
        f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2)));
    });

    // Compiled run-time words.
    add("(LIT)", [](Forth& f) {
        f.push(f.cell(f.ip_));
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    });
    add("(BRANCH)", [](Forth& f) { f.ip_ = f.cell(f.ip_); });
    add("(0BRANCH)", [](Forth& f) {
        if (f.pop() == 0)
            f.ip_ = f.cell(f.ip_);
        else
            f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    });
    add("EXIT", [](Forth& f) { f.ip_ = f.rpop(); });
    add("(DO)", [](Forth& f) {
        f.need(2);
        const std::uint16_t index = f.pop();
        const std::uint16_t limit = f.pop();
        f.rpush(f.cell(f.ip_));
        f.rpush(limit);
        f.rpush(index);
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    });
    add("(?DO)", [](Forth& f) {
        f.need(2);
        const std::uint16_t index = f.pop();
        const std::uint16_t limit = f.pop();
        if (index == limit) {
            f.ip_ = f.cell(f.ip_);
            return;
        }
        f.rpush(f.cell(f.ip_));
        f.rpush(limit);
        f.rpush(index);
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    });
    auto loopEnd = [](Forth& f, std::int16_t step) {
        std::uint16_t& index = f.rtop(0);
        if (LoopStep(index, f.rtop(1), step)) {
            f.rpop();
            f.rpop();
            f.rpop();
            f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
        } else {
            f.ip_ = f.cell(f.ip_);
        }
    };
    static decltype(loopEnd) staticLoopEnd = loopEnd;
    add("(LOOP)", [](Forth& f) { staticLoopEnd(f, 1); });
    add("(+LOOP)", [](Forth& f) { staticLoopEnd(f, S(f.pop())); });
    add("(LEAVE)", [](Forth& f) {
        f.rpop();
        f.rpop();
        f.ip_ = f.rpop();
    });
    add("UNLOOP", [](Forth& f) {
        f.rpop();
        f.rpop();
        f.rpop();
    });
    add("I", [](Forth& f) { f.push(f.rtop(0)); });
    add("J", [](Forth& f) { f.push(f.rtop(3)); });
    auto inlineString = [](Forth& f) {
        const std::uint16_t address = static_cast<std::uint16_t>(f.ip_ + 1);
        const std::uint16_t length = f.memory_[f.ip_];
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 1 + length);
        return std::pair<std::uint16_t, std::uint16_t>(address, length);
    };
    static decltype(inlineString) staticInline = inlineString;
    add("(S\")", [](Forth& f) {
        const auto [a, n] = staticInline(f);
        f.push(a);
        f.push(n);
    });
    add("(C\")", [](Forth& f) {
        const std::uint16_t counted = f.ip_;
        staticInline(f);
        f.push(counted);
    });
    add("(.\")", [](Forth& f) {
        const auto [a, n] = staticInline(f);
        f.typeMemory(a, n);
    });
    add("(ABORT\")", [](Forth& f) {
        const auto [a, n] = staticInline(f);
        if (f.pop() != 0) throw ForthError{f.stringAt(a, n)};
    });
    add("(DOES>)", [](Forth& f) {
        f.setCell(f.lastCodeField(), f.ip_);
        f.ip_ = f.rpop();
    });
    add("(TO)", [](Forth& f) {
        const std::uint16_t xt = f.cell(f.ip_);
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
        f.setCell(static_cast<std::uint16_t>(xt + 2), f.pop());
    });
    add("COMPILE", [](Forth& f) {
        const std::uint16_t xt = f.cell(f.ip_);
        f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
        f.comma(xt);
    });

    // Stack.
    add("DUP", [](Forth& f) { f.push(f.top()); });
    add("DROP", [](Forth& f) { f.pop(); });
    add("SWAP", [](Forth& f) {
        f.need(2);
        std::swap(f.stack_[f.stack_.size() - 1], f.stack_[f.stack_.size() - 2]);
    });
    add("OVER", [](Forth& f) {
        f.need(2);
        f.push(f.stack_[f.stack_.size() - 2]);
    });
    add("ROT", [](Forth& f) {
        f.need(3);
        const std::uint16_t c = f.pop(), b = f.pop(), a = f.pop();
        f.push(b), f.push(c), f.push(a);
    });
    add("-ROT", [](Forth& f) {
        f.need(3);
        const std::uint16_t c = f.pop(), b = f.pop(), a = f.pop();
        f.push(c), f.push(a), f.push(b);
    });
    add("NIP", [](Forth& f) {
        f.need(2);
        const std::uint16_t b = f.pop();
        f.top() = b;
    });
    add("TUCK", [](Forth& f) {
        f.need(2);
        const std::uint16_t b = f.pop(), a = f.pop();
        f.push(b), f.push(a), f.push(b);
    });
    add("PICK", [](Forth& f) {
        const std::uint16_t n = f.pop();
        f.need(static_cast<std::size_t>(n) + 1);
        f.push(f.stack_[f.stack_.size() - 1 - n]);
    });
    add("ROLL", [](Forth& f) {
        const std::uint16_t n = f.pop();
        f.need(static_cast<std::size_t>(n) + 1);
        const auto it = f.stack_.end() - 1 - n;
        const std::uint16_t v = *it;
        f.stack_.erase(it);
        f.stack_.push_back(v);
    });
    add("?DUP", [](Forth& f) {
        if (f.top() != 0) f.push(f.top());
    });
    add("2DUP", [](Forth& f) {
        f.need(2);
        const std::uint16_t a = f.stack_[f.stack_.size() - 2], b = f.stack_.back();
        f.push(a), f.push(b);
    });
    add("2DROP", [](Forth& f) {
        f.need(2);
        f.pop(), f.pop();
    });
    add("2SWAP", [](Forth& f) {
        f.need(4);
        const std::uint16_t d = f.pop(), c = f.pop(), b = f.pop(), a = f.pop();
        f.push(c), f.push(d), f.push(a), f.push(b);
    });
    add("2OVER", [](Forth& f) {
        f.need(4);
        const std::uint16_t a = f.stack_[f.stack_.size() - 4], b = f.stack_[f.stack_.size() - 3];
        f.push(a), f.push(b);
    });
    add("DEPTH", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.stack_.size())); });
    add(">R", [](Forth& f) { f.rpush(f.pop()); });
    add("R>", [](Forth& f) { f.push(f.rpop()); });
    add("R@", [](Forth& f) { f.push(f.rtop(0)); });
    add("2>R", [](Forth& f) {
        f.need(2);
        const std::uint16_t b = f.pop(), a = f.pop();
        f.rpush(a), f.rpush(b);
    });
    add("2R>", [](Forth& f) {
        const std::uint16_t b = f.rpop(), a = f.rpop();
        f.push(a), f.push(b);
    });
    add("2R@", [](Forth& f) {
        f.push(f.rtop(1));
        f.push(f.rtop(0));
    });

    // Arithmetic and logic on single cells.
    add("+", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = static_cast<std::uint16_t>(f.top() + b);
    });
    add("-", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = static_cast<std::uint16_t>(f.top() - b);
    });
    add("*", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = static_cast<std::uint16_t>(f.top() * b);
    });
    auto divide = [](Forth&, std::int32_t n, std::int32_t d) {
        if (d == 0) throw ForthError{"division by zero"};
        const std::int32_t q = n / d;
        const std::int32_t r = n % d;
        return std::pair<std::int32_t, std::int32_t>(q, r);
    };
    static decltype(divide) staticDivide = divide;
    add("/", [](Forth& f) {
        const std::int16_t d = S(f.pop());
        const auto [q, r] = staticDivide(f, S(f.pop()), d);
        (void)r;
        f.push(static_cast<std::uint16_t>(q));
    });
    add("MOD", [](Forth& f) {
        const std::int16_t d = S(f.pop());
        const auto [q, r] = staticDivide(f, S(f.pop()), d);
        (void)q;
        f.push(static_cast<std::uint16_t>(r));
    });
    add("/MOD", [](Forth& f) {
        const std::int16_t d = S(f.pop());
        const auto [q, r] = staticDivide(f, S(f.pop()), d);
        f.push(static_cast<std::uint16_t>(r));
        f.push(static_cast<std::uint16_t>(q));
    });
    add("*/", [](Forth& f) {
        const std::int32_t d = S(f.pop()), m = S(f.pop()), n = S(f.pop());
        if (d == 0) throw ForthError{"division by zero"};
        f.push(static_cast<std::uint16_t>(static_cast<std::int64_t>(n) * m / d));
    });
    add("*/MOD", [](Forth& f) {
        const std::int32_t d = S(f.pop()), m = S(f.pop()), n = S(f.pop());
        if (d == 0) throw ForthError{"division by zero"};
        const std::int64_t p = static_cast<std::int64_t>(n) * m;
        f.push(static_cast<std::uint16_t>(p % d));
        f.push(static_cast<std::uint16_t>(p / d));
    });
    add("NEGATE", [](Forth& f) { f.top() = static_cast<std::uint16_t>(0u - f.top()); });
    add("ABS", [](Forth& f) {
        if (S(f.top()) < 0) f.top() = static_cast<std::uint16_t>(0u - f.top());
    });
    add("MIN", [](Forth& f) {
        const std::uint16_t b = f.pop();
        if (S(b) < S(f.top())) f.top() = b;
    });
    add("MAX", [](Forth& f) {
        const std::uint16_t b = f.pop();
        if (S(b) > S(f.top())) f.top() = b;
    });
    add("1+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 1); });
    add("1-", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 1); });
    add("2+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); });
    add("2-", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 2); });
    add("2*", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() << 1); });
    add("2/", [](Forth& f) { f.top() = static_cast<std::uint16_t>(S(f.top()) >> 1); });
    add("LSHIFT", [](Forth& f) {
        const std::uint16_t n = f.pop();
        f.top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.top() << n);
    });
    add("RSHIFT", [](Forth& f) {
        const std::uint16_t n = f.pop();
        f.top() = n >= 16 ? 0 : static_cast<std::uint16_t>(f.top() >> n);
    });
    add("AND", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() &= b;
    });
    add("OR", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() |= b;
    });
    add("XOR", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() ^= b;
    });
    add("INVERT", [](Forth& f) { f.top() = static_cast<std::uint16_t>(~f.top()); });

    // Comparison.
    add("=", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = Flag(f.top() == b);
    });
    add("<>", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = Flag(f.top() != b);
    });
    add("<", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = Flag(S(f.top()) < S(b));
    });
    add(">", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = Flag(S(f.top()) > S(b));
    });
    add("U<", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = Flag(f.top() < b);
    });
    add("U>", [](Forth& f) {
        const std::uint16_t b = f.pop();
        f.top() = Flag(f.top() > b);
    });
    add("0=", [](Forth& f) { f.top() = Flag(f.top() == 0); });
    add("NOT", [](Forth& f) { f.top() = Flag(f.top() == 0); });
    add("0<", [](Forth& f) { f.top() = Flag(S(f.top()) < 0); });
    add("0>", [](Forth& f) { f.top() = Flag(S(f.top()) > 0); });
    add("0<>", [](Forth& f) { f.top() = Flag(f.top() != 0); });
    add("WITHIN", [](Forth& f) {
        const std::uint16_t hi = f.pop(), lo = f.pop();
        f.top() =
            Flag(static_cast<std::uint16_t>(f.top() - lo) < static_cast<std::uint16_t>(hi - lo));
    });
    add("TRUE", [](Forth& f) { f.push(0xFFFF); });
    add("FALSE", [](Forth& f) { f.push(0); });

    // Double numbers and mixed arithmetic.
    add("S>D", [](Forth& f) { f.pushDouble(static_cast<std::uint32_t>(S(f.pop()))); });
    add("D>S", [](Forth& f) { f.push(static_cast<std::uint16_t>(f.popDouble())); });
    add("UM*", [](Forth& f) {
        const std::uint32_t b = f.pop(), a = f.pop();
        f.pushDouble(a * b);
    });
    add("M*", [](Forth& f) {
        const std::int32_t b = S(f.pop()), a = S(f.pop());
        f.pushDouble(static_cast<std::uint32_t>(a * b));
    });
    add("UM/MOD", [](Forth& f) {
        const std::uint32_t d = f.pop();
        const std::uint32_t n = f.popDouble();
        if (d == 0) throw ForthError{"division by zero"};
        f.push(static_cast<std::uint16_t>(n % d));
        f.push(static_cast<std::uint16_t>(n / d));
    });
    add("SM/REM", [](Forth& f) {
        const std::int64_t d = S(f.pop());
        const std::int64_t n = Signed32(f.popDouble());
        if (d == 0) throw ForthError{"division by zero"};
        f.push(static_cast<std::uint16_t>(n % d));
        f.push(static_cast<std::uint16_t>(n / d));
    });
    add("FM/MOD", [](Forth& f) {
        const std::int64_t d = S(f.pop());
        const std::int64_t n = Signed32(f.popDouble());
        if (d == 0) throw ForthError{"division by zero"};
        std::int64_t q = n / d, r = n % d;
        if (r != 0 && ((r < 0) != (d < 0))) --q, r += d;
        f.push(static_cast<std::uint16_t>(r));
        f.push(static_cast<std::uint16_t>(q));
    });
    add("D+", [](Forth& f) {
        const std::uint32_t b = f.popDouble(), a = f.popDouble();
        f.pushDouble(a + b);
    });
    add("D-", [](Forth& f) {
        const std::uint32_t b = f.popDouble(), a = f.popDouble();
        f.pushDouble(a - b);
    });
    add("M+", [](Forth& f) {
        const std::int32_t n = S(f.pop());
        f.pushDouble(f.popDouble() + static_cast<std::uint32_t>(n));
    });
    add("DNEGATE", [](Forth& f) { f.pushDouble(0u - f.popDouble()); });
    add("DABS", [](Forth& f) {
        const std::uint32_t d = f.popDouble();
        f.pushDouble(Signed32(d) < 0 ? 0u - d : d);
    });
    add("D2*", [](Forth& f) { f.pushDouble(f.popDouble() << 1); });
    add("D2/",
        [](Forth& f) { f.pushDouble(static_cast<std::uint32_t>(Signed32(f.popDouble()) >> 1)); });
    add("D=", [](Forth& f) {
        const std::uint32_t b = f.popDouble(), a = f.popDouble();
        f.push(Flag(a == b));
    });
    add("D<", [](Forth& f) {
        const std::uint32_t b = f.popDouble(), a = f.popDouble();
        f.push(Flag(Signed32(a) < Signed32(b)));
    });
    add("DU<", [](Forth& f) {
        const std::uint32_t b = f.popDouble(), a = f.popDouble();
        f.push(Flag(a < b));
    });
    add("D0=", [](Forth& f) { f.push(Flag(f.popDouble() == 0)); });
    add("D0<", [](Forth& f) { f.push(Flag(Signed32(f.popDouble()) < 0)); });

    // Memory.
    add("@", [](Forth& f) { f.top() = f.cell(f.top()); });
    add("!", [](Forth& f) {
        f.need(2);
        const std::uint16_t a = f.pop();
        f.setCell(a, f.pop());
    });
    add("C@", [](Forth& f) { f.top() = f.memory_[f.top()]; });
    add("C!", [](Forth& f) {
        f.need(2);
        const std::uint16_t a = f.pop();
        f.memory_[a] = static_cast<std::uint8_t>(f.pop());
    });
    add("+!", [](Forth& f) {
        f.need(2);
        const std::uint16_t a = f.pop();
        f.setCell(a, static_cast<std::uint16_t>(f.cell(a) + f.pop()));
    });
    add("2@", [](Forth& f) {
        const std::uint16_t a = f.pop();
        f.push(f.cell(static_cast<std::uint16_t>(a + 2)));
        f.push(f.cell(a));
    });
    add("2!", [](Forth& f) {
        f.need(3);
        const std::uint16_t a = f.pop();
        f.setCell(a, f.pop());
        f.setCell(static_cast<std::uint16_t>(a + 2), f.pop());
    });
    add(",", [](Forth& f) { f.comma(f.pop()); });
    add("C,", [](Forth& f) { f.commaByte(static_cast<std::uint8_t>(f.pop())); });
    add("ALLOT", [](Forth& f) { f.allot(S(f.pop())); });
    add("HERE", [](Forth& f) { f.push(f.here()); });
    add("PAD", [](Forth& f) { f.push(kPad); });
    add("CELL+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); });
    add("CELLS", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() * 2); });
    add("CHAR+", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 1); });
    add("CHARS", [](Forth&) {});
    add("ALIGN", [](Forth&) {});
    add("ALIGNED", [](Forth& f) { f.top(); });
    add("COUNT", [](Forth& f) {
        const std::uint16_t a = f.top();
        f.top() = static_cast<std::uint16_t>(a + 1);
        f.push(f.memory_[a]);
    });
    auto fill = [](Forth& f, std::uint8_t c, std::uint16_t a, std::uint16_t n) {
        for (std::uint16_t i = 0; i < n; ++i) f.memory_[static_cast<std::uint16_t>(a + i)] = c;
    };
    static decltype(fill) staticFill = fill;
    add("FILL", [](Forth& f) {
        f.need(3);
        const std::uint8_t c = static_cast<std::uint8_t>(f.pop());
        const std::uint16_t n = f.pop(), a = f.pop();
        staticFill(f, c, a, n);
    });
    add("ERASE", [](Forth& f) {
        f.need(2);
        const std::uint16_t n = f.pop(), a = f.pop();
        staticFill(f, 0, a, n);
    });
    add("BLANKS", [](Forth& f) {
        f.need(2);
        const std::uint16_t n = f.pop(), a = f.pop();
        staticFill(f, ' ', a, n);
    });
    add("BLANK", [](Forth& f) {
        f.need(2);
        const std::uint16_t n = f.pop(), a = f.pop();
        staticFill(f, ' ', a, n);
    });
    auto copy = [](Forth& f, std::uint16_t from, std::uint16_t to, std::uint16_t n, bool up) {
        if (up) {
            for (std::uint16_t i = n; i > 0; --i)
                f.memory_[static_cast<std::uint16_t>(to + i - 1)] =
                    f.memory_[static_cast<std::uint16_t>(from + i - 1)];
        } else {
            for (std::uint16_t i = 0; i < n; ++i)
                f.memory_[static_cast<std::uint16_t>(to + i)] =
                    f.memory_[static_cast<std::uint16_t>(from + i)];
        }
    };
    static decltype(copy) staticCopy = copy;
    add("MOVE", [](Forth& f) {
        f.need(3);
        const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
        staticCopy(f, from, to, n, to > from);
    });
    add("CMOVE", [](Forth& f) {
        f.need(3);
        const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
        staticCopy(f, from, to, n, false);
    });
    add("CMOVE>", [](Forth& f) {
        f.need(3);
        const std::uint16_t n = f.pop(), to = f.pop(), from = f.pop();
        staticCopy(f, from, to, n, true);
    });

    // Strings.
    add("COMPARE", [](Forth& f) {
        f.need(4);
        const std::uint16_t n2 = f.pop(), a2 = f.pop(), n1 = f.pop(), a1 = f.pop();
        const int c = f.stringAt(a1, n1).compare(f.stringAt(a2, n2));
        f.push(c < 0 ? 0xFFFF : c > 0 ? 1 : 0);
    });
    add("-TRAILING", [](Forth& f) {
        f.need(2);
        std::uint16_t& n = f.top();
        const std::uint16_t a = f.stack_[f.stack_.size() - 2];
        while (n > 0 && f.memory_[static_cast<std::uint16_t>(a + n - 1)] == ' ') --n;
    });

    // System variables.
    add("BASE", [](Forth& f) { f.push(kBase); });
    add("STATE", [](Forth& f) { f.push(kState); });
    add(">IN", [](Forth& f) { f.push(kToIn); });
    add("DP", [](Forth& f) { f.push(kDp); });
    add("CONTEXT", [](Forth& f) { f.push(kContext); });
    add("CURRENT", [](Forth& f) { f.push(kCurrent); });
    add("SPAN", [](Forth& f) { f.push(kSpan); });
    add("DPL", [](Forth& f) { f.push(kDpl); });
    add("HLD", [](Forth& f) { f.push(kHld); });
    add("LATEST", [](Forth& f) { f.push(f.cell(f.cell(kCurrent))); });
    add("DECIMAL", [](Forth& f) { f.setCell(kBase, 10); });
    add("HEX", [](Forth& f) { f.setCell(kBase, 16); });
    add("BL", [](Forth& f) { f.push(' '); });

    // Execution.
    add("EXECUTE", [](Forth& f) { f.execute(f.pop()); });
    add(">BODY", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() + 2); });

    // Output.
    add("EMIT", [](Forth& f) { f.emit(static_cast<std::uint8_t>(f.pop())); });
    add("TYPE", [](Forth& f) {
        f.need(2);
        const std::uint16_t n = f.pop(), a = f.pop();
        f.typeMemory(a, n);
    });
    add("CR", [](Forth& f) {
        f.emit('\r');
        f.emit('\n');
    });
    add("SPACE", [](Forth& f) { f.emit(' '); });
    add("SPACES", [](Forth& f) {
        for (std::int16_t n = S(f.pop()); n > 0; --n) f.emit(' ');
    });
    add(".", [](Forth& f) { f.printSigned(S(f.pop())); });
    add("U.", [](Forth& f) { f.printUnsigned(f.pop()); });
    add("D.", [](Forth& f) { f.printSigned(Signed32(f.popDouble())); });
    add("UD.", [](Forth& f) { f.printUnsigned(f.popDouble()); });
    add("?", [](Forth& f) { f.printSigned(S(f.cell(f.pop()))); });
    auto rightAligned = [](Forth& f, const std::string& text, std::int16_t width) {
        for (int i = static_cast<int>(text.size()); i < width; ++i) f.emit(' ');
        f.type(text);
    };
    static decltype(rightAligned) staticRight = rightAligned;
    add(".R", [](Forth& f) {
        const std::int16_t width = S(f.pop());
        const std::int32_t n = S(f.pop());
        staticRight(f, f.formatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
    });
    add("U.R", [](Forth& f) {
        const std::int16_t width = S(f.pop());
        staticRight(f, f.formatNumber(f.pop(), false), width);
    });
    add("D.R", [](Forth& f) {
        const std::int16_t width = S(f.pop());
        const std::int64_t n = Signed32(f.popDouble());
        staticRight(f, f.formatNumber(static_cast<std::uint32_t>(n < 0 ? -n : n), n < 0), width);
    });
    add("<#", [](Forth& f) { f.setCell(kHld, kPad); });
    auto hold = [](Forth& f, std::uint8_t c) {
        const std::uint16_t at = static_cast<std::uint16_t>(f.cell(kHld) - 1);
        if (at < kHoldStart || at >= kPad) throw ForthError{"picture too long"};
        f.memory_[at] = c;
        f.setCell(kHld, at);
    };
    static decltype(hold) staticHold = hold;
    add("HOLD", [](Forth& f) { staticHold(f, static_cast<std::uint8_t>(f.pop())); });
    add("HOLDS", [](Forth& f) {
        f.need(2);
        const std::uint16_t n = f.pop(), a = f.pop();
        for (std::uint16_t i = n; i > 0; --i)
            staticHold(f, f.memory_[static_cast<std::uint16_t>(a + i - 1)]);
    });
    add("SIGN", [](Forth& f) {
        if (S(f.pop()) < 0) staticHold(f, '-');
    });
    auto digit = [](Forth& f) {
        std::uint32_t d = f.popDouble();
        std::uint32_t base = f.cell(kBase);
        if (base < 2 || base > 36) base = 10;
        const std::uint32_t r = d % base;
        d /= base;
        staticHold(f, static_cast<std::uint8_t>(r < 10 ? '0' + r : 'A' + r - 10));
        f.pushDouble(d);
    };
    static decltype(digit) staticDigit = digit;
    add("#", [](Forth& f) { staticDigit(f); });
    add("#S", [](Forth& f) {
        do {
            staticDigit(f);
        } while (f.stack_[f.stack_.size() - 1] != 0 || f.stack_[f.stack_.size() - 2] != 0);
    });
    add("#>", [](Forth& f) {
        f.popDouble();
        const std::uint16_t at = f.cell(kHld);
        f.push(at);
        f.push(static_cast<std::uint16_t>(kPad - at));
    });
    add(".S", [](Forth& f) {
        f.type("<" + std::to_string(f.stack_.size()) + "> ");
        const std::vector<std::uint16_t> copyOfStack = f.stack_;
        for (std::uint16_t v : copyOfStack) f.printSigned(S(v));
    });
    add("WORDS", [](Forth& f) {
        std::uint16_t nfa = f.cell(f.cell(kContext));
        int column = 0;
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            const std::uint8_t count = f.memory_[nfa];
            const std::uint16_t length = count & kLengthMask;
            if (!(count & kSmudgeFlag)) {
                if (column + length > 64) {
                    f.type("\r\n");
                    column = 0;
                }
                f.typeMemory(static_cast<std::uint16_t>(nfa + 1), length);
                f.emit(' ');
                column += length + 1;
            }
            nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + length));
        }
    });

    // Input from the link.
    add("KEY", [](Forth& f) {
        if (f.keys_.empty()) {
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
    });
    add("KEY?", [](Forth& f) { f.push(Flag(!f.keys_.empty())); });

    // Board commands of the initialisation line and the upload sequence.
    add("COLD", [](Forth& f) {
        const std::string pending = f.output_;
        f.Cold();
        f.output_ = pending;
        throw LineAbandoned{};
    });
    add("ABORT", [](Forth& f) {
        f.stack_.clear();
        f.setCell(kState, 0);
        f.defining_ = false;
        throw LineAbandoned{};
    });
    add("QUIT", [](Forth& f) {
        f.setCell(kState, 0);
        f.defining_ = false;
        throw LineAbandoned{};
    });
    auto setClock = [](Forth& f, std::uint16_t at) {
        const std::uint32_t d = f.popDouble();
        f.setCell(at, static_cast<std::uint16_t>(d >> 16));
        f.setCell(static_cast<std::uint16_t>(at + 2), static_cast<std::uint16_t>(d));
    };
    static decltype(setClock) staticSetClock = setClock;
    add("NOW", [](Forth& f) { staticSetClock(f, kDate); });
    add("HRS", [](Forth& f) { staticSetClock(f, kTime); });
    add("W!", [](Forth& f) {
        // Writes the date and time given by NOW and HRS into the board's clock.
        for (int i = 0; i < 4; ++i) {
            f.memory_[kClockDate + i] = f.memory_[kDate + i];
            f.memory_[kClockTime + i] = f.memory_[kTime + i];
        }
    });
    add("TIME&DATE", [](Forth& f) {
        const std::uint32_t date =
            static_cast<std::uint32_t>(f.cell(kClockDate)) << 16 | f.cell(kClockDate + 2);
        const std::uint32_t time =
            static_cast<std::uint32_t>(f.cell(kClockTime)) << 16 | f.cell(kClockTime + 2);
        f.push(static_cast<std::uint16_t>(time % 100));
        f.push(static_cast<std::uint16_t>(time / 100 % 100));
        f.push(static_cast<std::uint16_t>(time / 10000));
        f.push(static_cast<std::uint16_t>(date / 10000));
        f.push(static_cast<std::uint16_t>(date / 100 % 100));
        const unsigned year = date % 100;  // the PC sends years from 1984 on
        f.push(static_cast<std::uint16_t>(year < 84 ? 2000 + year : 1900 + year));
    });
    add("START", [](Forth&) {});
    add("IBM", [](Forth&) {});
    add("DIS", [](Forth&) {});
    // Answers the queries about the floating-point word set; nothing else is known.
    add("ENVIRONMENT?", [](Forth& f) {
        f.need(2);
        const std::uint16_t n = f.pop(), a = f.pop();
        const std::string query = f.stringAt(a, n);
        if (query == "FLOATING") {
            f.push(0xFFFF);
            f.push(0xFFFF);
        } else if (query == "FLOATING-STACK") {
            f.push(static_cast<std::uint16_t>(kStackCells));
            f.push(0xFFFF);
        } else {
            f.push(0);
        }
    });
}

}  // namespace kel::sim
