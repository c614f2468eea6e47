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

// The high cell is stored at xt + 2 and the low cell at xt + 4. 2VALUE lays them out in this order
// and (DO2VALUE) reads them so; the three must change together.
void Forth::Words::Store2Value(Forth& f, std::uint16_t xt) {
    f.Need(2);
    const std::uint16_t high = f.Pop(), low = f.Pop();
    f.SetCell(static_cast<std::uint16_t>(xt + 2), high);
    f.SetCell(static_cast<std::uint16_t>(xt + 4), low);
}

// The local of the running definition whose slot the cell after the word
// names; the word goes on after that cell.
std::uint16_t& Forth::Words::CompiledLocal(Forth& f) {
    const std::uint16_t slot = f.Cell(f.ip_);
    f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
    // The slot number comes from dictionary memory and is checked against the newest frame before
    // it is used as an index.
    if (f.localFrames_.empty() || slot >= f.localFrames_.back().slots.size())
        throw ForthError{"bad address"};
    // The reference points into the newest frame's vector, so it must be used before that frame is
    // dropped or its slots are resized.
    return f.localFrames_.back().slots[slot];
}

// MARKER's body: HERE before the marker, CURRENT, the search order, and the
// newest word of every wordlist, so that running it forgets what followed.
void Forth::Words::MakeMarker(Forth& f) {
    const std::string name(f.ParseNameOrFail());
    // HERE and the newest word of each wordlist are recorded before CreateHeader, which moves
    // both. Running the marker therefore removes the marker itself too.
    const std::uint16_t before = f.Here();
    const std::vector<std::uint16_t> wordlists = f.AllWordlists();
    std::vector<std::uint16_t> heads;
    for (std::uint16_t wid : wordlists) heads.push_back(f.Cell(wid));
    f.CreateHeader(name, f.TokenOf("(DOMARKER)"));
    f.Comma(before);
    f.Comma(f.Cell(kCurrent));
    f.Comma(f.Cell(kWordlistLink));
    f.Comma(static_cast<std::uint16_t>(f.OrderCount()));
    // All kOrderLimit entries are written whatever the count is, so the fields behind them have
    // fixed places and RestoreMarker can read them with the same loop.
    for (std::size_t i = 0; i < kOrderLimit; ++i) f.Comma(f.OrderEntry(i));
    f.Comma(static_cast<std::uint16_t>(wordlists.size()));
    for (std::size_t i = 0; i < wordlists.size(); ++i) {
        f.Comma(wordlists[i]);
        f.Comma(heads[i]);
    }
}

// Reads the cells in exactly the order in which MakeMarker compiled them; a field added to one
// must be added to the other at the same place.
void Forth::Words::RestoreMarker(Forth& f, std::uint16_t body) {
    std::uint16_t at = body;
    // Each call moves on by one cell, so calls stay in separate statements, where their order is
    // certain.
    auto next = [&f, &at] {
        const std::uint16_t v = f.Cell(at);
        at = static_cast<std::uint16_t>(at + 2);
        return v;
    };
    const std::uint16_t before = next();
    f.SetCell(kCurrent, next());
    f.SetCell(kWordlistLink, next());
    f.SetCell(kOrderCount, next());
    for (std::size_t i = 0; i < kOrderLimit; ++i) f.SetOrderEntry(i, next());
    const std::uint16_t count = next();
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t wid = next();
        f.SetCell(wid, next());
    }
    // The dictionary pointer goes back to where the marker's header began, so the body just read
    // now lies in free space and is overwritten by the next definition.
    f.SetCell(kDp, before);
    // The inner read gives the CURRENT wordlist, the outer one its newest word. Both have to be
    // restored by now.
    f.SetCell(kLast, f.Cell(f.Cell(kCurrent)));
}

const Forth::Primitive Forth::Words::kExtensionRunTime[] = {
    {"(DO2VALUE)",
     [](Forth& f) {
         // The low cell is pushed first, so that the high cell ends on top, as doubles lie on this
         // stack.
         f.Push(f.Cell(static_cast<std::uint16_t>(f.w_ + 4)));
         f.Push(f.Cell(static_cast<std::uint16_t>(f.w_ + 2)));
     }},
    {"(DOSYNONYM)", [](Forth& f) { f.Execute(f.Cell(static_cast<std::uint16_t>(f.w_ + 2))); }},
    {"(DOMARKER)", [](Forth& f) { RestoreMarker(f, static_cast<std::uint16_t>(f.w_ + 2)); }},
    {"(2TO)",
     [](Forth& f) {
         const std::uint16_t xt = f.Cell(f.ip_);
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 2);
         Store2Value(f, xt);
     }},
    {"(END-CATCH)",
     [](Forth& f) {
         if (f.catchFrames_.empty()) throw ForthError{"unstructured"};
         // Reached when the caught word ends normally: execution goes on after CATCH with 0 on the
         // stack, and the saved depths are dropped unused.
         f.ip_ = f.catchFrames_.back().ip;
         f.catchFrames_.pop_back();
         f.Push(0);
     }},
    {"(LOCALS)",
     [](Forth& f) {
         const std::uint16_t given = f.Cell(f.ip_);
         const std::uint16_t more = f.Cell(static_cast<std::uint16_t>(f.ip_ + 2));
         f.ip_ = static_cast<std::uint16_t>(f.ip_ + 4);
         f.Need(given);
         // The initialised locals come first, and the additional ones behind them start at 0. The
         // frame also records the return stack's depth at entry.
         LocalsFrame frame{f.returnStack_.size(), std::vector<std::uint16_t>(given + more, 0)};
         // Filled from the last slot down, because the last value is on top: with 1 2 on the
         // stack, slot 0 gets 1 and slot 1 gets 2.
         for (std::size_t i = given; i > 0; --i) frame.slots[i - 1] = f.Pop();
         f.localFrames_.push_back(std::move(frame));
     }},
    {"(LOCAL@)", [](Forth& f) { f.Push(CompiledLocal(f)); }},
    {"(LOCAL!)",
     [](Forth& f) {
         std::uint16_t& local = CompiledLocal(f);
         local = f.Pop();
     }},
    {"(REFILLED)",
     [](Forth& f) {
         f.SetCell(kSourceAddress, kTib);
         // The length is needed twice, so it is only read here and popped by the next line.
         f.SetCell(kSourceLength, f.Top());
         f.SetCell(kNumberTib, f.Pop());
         f.SetCell(kToIn, 0);
     }},
};

const Forth::Primitive Forth::Words::kException[] = {
    {"CATCH",
     [](Forth& f) {
         // Popped before the frame is built, so the recorded stack depth no longer counts the
         // execution token.
         const std::uint16_t xt = f.Pop();
         f.catchFrames_.push_back(
             CatchFrame{f.stack_.size(), f.returnStack_.size(), f.floats_.size(),
                        f.localFrames_.size(), f.ip_, f.nestedDepth_, f.Cell(kSourceAddress),
                        f.Cell(kSourceLength), f.Cell(kToIn), f.Cell(kSourceId), f.currentWord_});
         // The word runs and comes back to (END-CATCH), which drops the frame.
         f.ip_ = kCatchReturn;
         try {
             f.Execute(xt);
         } catch (const ForthError& e) {
             // When HandleThrow declines the error, the same exception goes on to the outer
             // handler.
             if (!f.HandleThrow(e)) throw;
         }
     },
     kAnsOnly},
    {"THROW",
     [](Forth& f) {
         const std::int16_t code = S(f.Pop());
         // THROW with 0 only removes the 0, and the line continues.
         if (code != 0) throw ForthError{code, ThrowReason(code)};
     },
     kAnsOnly},
};

const Forth::Primitive Forth::Words::kCoreExtension[] = {
    {"COMPILE,", [](Forth& f) { f.Comma(f.Pop()); }},
    {"MARKER", [](Forth& f) { MakeMarker(f); }, kAnsOnly},
    {"S\\\"", [](Forth& f) { CompileOrBufferString(f, ParseEscaped(f)); }, kImmediate | kAnsOnly},
    {"TIB", [](Forth& f) { f.Push(kTib); }, kAnsOnly},
};

const Forth::Primitive Forth::Words::kDoubleExtension[] = {
    {"M*/",
     [](Forth& f) {
         f.Need(4);
         const std::int64_t divisor = S(f.Pop());
         const std::int64_t multiplier = S(f.Pop());
         // The cast to a signed 32-bit number has to come before widening: 0xFFFFFFFF must become
         // -1, not 4294967295.
         const std::int64_t d = static_cast<std::int32_t>(f.PopDouble());
         if (divisor == 0) throw ForthError{"division by zero"};
         // A 32-bit number times a 16-bit one needs at most 48 bits, so this product cannot
         // overflow.
         const std::int64_t product = d * multiplier;
         // Rounded toward zero, as */ is on this board.
         f.PushDouble(static_cast<std::uint32_t>(product / divisor));
     },
     kAnsOnly},
    {"2VALUE",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t high = f.Pop(), low = f.Pop();
         const std::string name(f.ParseNameOrFail());
         f.CreateHeader(name, f.TokenOf("(DO2VALUE)"));
         f.Comma(high);
         f.Comma(low);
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
