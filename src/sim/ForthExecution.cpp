// Running threaded code: the inner interpreter, CATCH and THROW, the
// outermost run that may stop in KEY or at the end of its step budget, and
// the life of a received line (begin, run, fail, interrupt).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"

#include <algorithm>

namespace kel::sim {

using namespace layout;

void Forth::Execute(std::uint16_t xt) {
    const std::uint16_t code = Cell(xt);
    if (code >= kTokenLimit) {
        // A child of a DOES> word: its code field holds the address of the DOES> part.
        Push(static_cast<std::uint16_t>(xt + 2));
        Rpush(ip_);
        ip_ = code;
        return;
    }
    if (code >= primitives_.size()) throw ForthError{"not executable"};
    w_ = xt;
    primitives_[code].action(*this);
}

void Forth::InnerLoop(bool suspendable) {
    while (ip_ != 0) {
        if (suspendable && steps_ >= budgetEnd_) {
            suspended_ = Suspension::Busy;
            return;
        }
        ++steps_;
        const std::uint16_t w = Cell(ip_);
        ip_ = static_cast<std::uint16_t>(ip_ + 2);
        try {
            Execute(w);
        } catch (const ForthError& e) {
            if (!HandleThrow(e)) throw;
        }
        if (suspended_ != Suspension::None) return;
    }
}

// THROW: back to the newest CATCH of this run, with the stacks and the input
// source as they were; false when no CATCH of this run is waiting.
bool Forth::HandleThrow(const ForthError& e) {
    if (catchFrames_.empty() || catchFrames_.back().nestedDepth != nestedDepth_) return false;
    const CatchFrame frame = catchFrames_.back();
    catchFrames_.pop_back();
    stack_.resize(frame.stackDepth);
    returnStack_.resize(frame.returnDepth);
    floats_.resize(frame.floatDepth);
    localFrames_.resize(frame.localsDepth);
    ip_ = frame.ip;
    SetCell(kSourceAddress, frame.sourceAddress);
    SetCell(kSourceLength, frame.sourceLength);
    SetCell(kToIn, frame.toIn);
    SetCell(kSourceId, frame.sourceId);
    currentWord_ = frame.word;
    suspended_ = Suspension::None;
    Push(static_cast<std::uint16_t>(e.code));
    return true;
}

// The outermost run: may stop in KEY or at the end of the budget and be
// resumed by a later Run. Return address 0 marks the way back here.
void Forth::RunTop(std::uint16_t xt) {
    topRunning_ = true;
    ip_ = 0;
    Execute(xt);
    if (suspended_ == Suspension::None) InnerLoop(true);
    if (suspended_ == Suspension::None) topRunning_ = false;
}

bool Forth::ResumeTop() {
    if (suspended_ == Suspension::Key) {
        if (keys_.empty()) return false;
        suspended_ = Suspension::None;
        Execute(pendingXt_);
    } else {
        suspended_ = Suspension::None;
    }
    if (suspended_ == Suspension::None) InnerLoop(true);
    if (suspended_ != Suspension::None) return false;
    topRunning_ = false;
    return true;
}

// A run inside another (EVALUATE, words the kernel calls): cannot be suspended.
void Forth::RunNested(std::uint16_t xt) {
    const std::uint16_t savedIp = ip_;
    ++nestedDepth_;
    ip_ = 0;
    try {
        Execute(xt);
        InnerLoop(false);
    } catch (...) {
        --nestedDepth_;
        throw;
    }
    --nestedDepth_;
    ip_ = savedIp;
}

void Forth::RunFromInterpreter(std::uint16_t xt) {
    if (nestedDepth_ == 0 && !topRunning_)
        RunTop(xt);
    else
        RunNested(xt);
}

void Forth::BeginLine(std::string_view line) {
    const std::size_t length = std::min<std::size_t>(line.size(), kTibSize);
    for (std::size_t i = 0; i < length; ++i) memory_[kTib + i] = static_cast<std::uint8_t>(line[i]);
    SetCell(kSourceAddress, kTib);
    SetCell(kSourceLength, static_cast<std::uint16_t>(length));
    SetCell(kNumberTib, static_cast<std::uint16_t>(length));
    // The board has echoed the line, and its CR as a space, on the terminal's line.
    SetCell(kOut, static_cast<std::uint16_t>(line.size() + 1));
    SetCell(kSourceId, 0);
    SetCell(kToIn, 0);
    lineActive_ = true;
    lineReadKeys_ = false;
}

LineResult Forth::Run(std::uint64_t budget) {
    if (!lineActive_) return LineResult::Finished;
    budgetEnd_ = steps_ + budget;
    try {
        if (suspended_ != Suspension::None && !ResumeTop())
            return suspended_ == Suspension::Key ? LineResult::WaitingForKey : LineResult::Busy;
        while (InterpretNextToken()) {
            if (suspended_ != Suspension::None)
                return suspended_ == Suspension::Key ? LineResult::WaitingForKey : LineResult::Busy;
        }
    } catch (const ForthError& e) {
        if (e.code != -1) {
            FailLine(e.reason);
            return LineResult::Failed;
        }
        // ABORT not caught: the line ends quietly with empty stacks.
        stack_.clear();
        floats_.clear();
        SetCell(kState, 0);
        defining_ = false;
        ClearCompileLocals();
        ResetAfterAbandon();
    } catch (const LineAbandoned&) {
        ResetAfterAbandon();
    }
    lineActive_ = false;
    return LineResult::Finished;
}

void Forth::ResetAfterAbandon() {
    returnStack_.clear();
    catchFrames_.clear();
    localFrames_.clear();
    ip_ = 0;
    suspended_ = Suspension::None;
    nestedDepth_ = 0;
    topRunning_ = false;
    SetCell(kSourceAddress, kTib);
    SetCell(kSourceId, 0);
    lineActive_ = false;
}

void Forth::FailLine(const std::string& reason) {
    TypeText(currentWord_);
    TypeText(" ?  - ");
    TypeText(reason);
    stack_.clear();
    floats_.clear();
    ResetAfterAbandon();
    if (defining_) {
        // Drop the unfinished definition, so no half-built word remains.
        const std::uint16_t nfa = Cell(kLast);
        const std::uint16_t head = Cell(kCurrent);
        if (Cell(head) == nfa) {
            SetCell(head, Cell(static_cast<std::uint16_t>(nfa + 1 + (memory_[nfa] & kLengthMask))));
            SetCell(kDp, nfa);
        }
        defining_ = false;
    }
    SetCell(kState, 0);
    skipDepth_ = 0;
    commentOpen_ = false;
    ClearCompileLocals();
}

void Forth::Interrupt() {
    // The same clean-up as an error, without its message.
    const std::size_t before = output_.size();
    FailLine("interrupted");
    output_.resize(before);
}

bool Forth::Compiling() const {
    return Cell(kState) != 0;
}

std::string Forth::TakeOutput() {
    std::string out;
    out.swap(output_);
    return out;
}

}  // namespace kel::sim
