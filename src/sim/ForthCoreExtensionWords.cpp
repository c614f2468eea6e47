// The run-time actions of the optional word sets, the exception words, and
// the core and double extensions made as primitives (MARKER, S\", 2VALUE,
// ...). Words that are simpler in Forth are in the kernel source
// (ForthKernelSource.cpp).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <string>
#include <vector>

namespace kel::sim {

using namespace layout;
using namespace values;

void Forth::Words::store2Value(Forth& f, std::uint16_t xt) {
    f.need(2);
    const std::uint16_t high = f.pop(), low = f.pop();
    f.setCell(static_cast<std::uint16_t>(xt + 2), high);
    f.setCell(static_cast<std::uint16_t>(xt + 4), low);
}

// The local of the running definition whose slot the cell after the word
// names; the word goes on after that cell.
std::uint16_t& Forth::Words::compiledLocal(Forth& f) {
    const std::uint16_t slot = f.cell(f.ip_);
    f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    if (f.localFrames_.empty() || slot >= f.localFrames_.back().slots.size())
        throw ForthError{"bad address"};
    return f.localFrames_.back().slots[slot];
}

// MARKER's body: HERE before the marker, CURRENT, the search order, and the
// newest word of every wordlist, so that running it forgets what followed.
void Forth::Words::makeMarker(Forth& f) {
    const std::string name(f.parseNameOrFail());
    const std::uint16_t before = f.here();
    const std::vector<std::uint16_t> wordlists = f.allWordlists();
    std::vector<std::uint16_t> heads;
    for (std::uint16_t wid : wordlists) heads.push_back(f.cell(wid));
    f.createHeader(name, f.tokenOf("(DOMARKER)"));
    f.comma(before);
    f.comma(f.cell(kCurrent));
    f.comma(f.cell(kWordlistLink));
    f.comma(static_cast<std::uint16_t>(f.orderCount()));
    for (std::size_t i = 0; i < kOrderLimit; ++i) f.comma(f.orderEntry(i));
    f.comma(static_cast<std::uint16_t>(wordlists.size()));
    for (std::size_t i = 0; i < wordlists.size(); ++i) {
        f.comma(wordlists[i]);
        f.comma(heads[i]);
    }
}

void Forth::Words::restoreMarker(Forth& f, std::uint16_t body) {
    std::uint16_t at = body;
    auto next = [&f, &at] {
        const std::uint16_t v = f.cell(at);
        at = static_cast<std::uint16_t>(at + 2);
        return v;
    };
    const std::uint16_t before = next();
    f.setCell(kCurrent, next());
    f.setCell(kWordlistLink, next());
    f.setCell(kOrderCount, next());
    for (std::size_t i = 0; i < kOrderLimit; ++i) f.setOrderEntry(i, next());
    const std::uint16_t count = next();
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t wid = next();
        f.setCell(wid, next());
    }
    f.setCell(kDp, before);
    f.setCell(kLast, f.cell(f.cell(kCurrent)));
}

const Forth::Primitive Forth::Words::kExtensionRunTime[] = {
    {"(DO2VALUE)",
     [](Forth& f) {
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 4)));
         f.push(f.cell(static_cast<std::uint16_t>(f.w_ + 2)));
     }},
    {"(DOSYNONYM)", [](Forth& f) { f.execute(f.cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DOMARKER)", [](Forth& f) { restoreMarker(f, static_cast<std::uint16_t>(f.w_ + 2)); }},
    {"(2TO)",
     [](Forth& f) {
         const std::uint16_t xt = f.cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         store2Value(f, xt);
     }},
    {"(END-CATCH)",
     [](Forth& f) {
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
         f.need(given);
         LocalsFrame frame{f.returnStack_.size(), std::vector<std::uint16_t>(given + more, 0)};
         for (std::size_t i = given; i > 0; --i) frame.slots[i - 1] = f.pop();
         f.localFrames_.push_back(std::move(frame));
     }},
    {"(LOCAL@)", [](Forth& f) { f.push(compiledLocal(f)); }},
    {"(LOCAL!)",
     [](Forth& f) {
         std::uint16_t& local = compiledLocal(f);
         local = f.pop();
     }},
    {"(REFILLED)",
     [](Forth& f) {
         f.setCell(kSourceAddress, kTib);
         f.setCell(kSourceLength, f.top());
         f.setCell(kNumberTib, f.pop());
         f.setCell(kToIn, 0);
     }},
};

const Forth::Primitive Forth::Words::kException[] = {
    {"CATCH",
     [](Forth& f) {
         const std::uint16_t xt = f.pop();
         f.catchFrames_.push_back(
             CatchFrame{f.stack_.size(), f.returnStack_.size(), f.floats_.size(),
                        f.localFrames_.size(), f.ip_, f.nestedDepth_, f.cell(kSourceAddress),
                        f.cell(kSourceLength), f.cell(kToIn), f.cell(kSourceId), f.currentWord_});
         // The word runs and comes back to (END-CATCH), which drops the frame.
         f.ip_ = kCatchReturn;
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
         f.need(4);
         const std::int64_t divisor = S(f.pop());
         const std::int64_t multiplier = S(f.pop());
         const std::int64_t d = static_cast<std::int32_t>(f.popDouble());
         if (divisor == 0) throw ForthError{"division by zero"};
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
         f.comma(high);
         f.comma(low);
     },
     kAnsOnly},
};

void Forth::Words::AddCoreExtensionWords(std::vector<Primitive>& to) {
    Append(to, kExtensionRunTime);
    Append(to, kException);
    Append(to, kCoreExtension);
    Append(to, kDoubleExtension);
}

}  // namespace kel::sim
