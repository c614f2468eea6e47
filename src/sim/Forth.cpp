#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kel::sim {

using namespace layout;

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsBlank(std::uint8_t c) {
    return c <= ' ';
}

// The board's own errors with their standard throw codes.
struct ReasonCode {
    const char* reason;
    int code;
};
constexpr ReasonCode kReasonCodes[] = {
    {"aborted", -1},
    {"stack full", -3},
    {"stack empty", -4},
    {"return stack full", -5},
    {"return stack empty", -6},
    {"dictionary full", -8},
    {"bad address", -9},
    {"not executable", -9},
    {"division by zero", -10},
    {"result out of range", -11},
    {"not found", -13},
    {"compile only", -14},
    {"protected", -15},
    {"missing name", -16},
    {"picture too long", -17},
    {"name too long", -19},
    {"unsupported", -21},
    {"unstructured", -22},
    {"invalid argument", -24},
    {"not a value", -32},
    {"not deferred", -32},
    {"interrupted", -28},
    {"floating-point stack full", -44},
    {"floating-point stack empty", -45},
    {"search order full", -49},
    {"search order empty", -50},
    {"no input", -57},
    {"unbalanced [IF]", -58},
};

}  // namespace

ForthError::ForthError(std::string why) : reason(std::move(why)), code(-21) {
    for (const ReasonCode& rc : kReasonCodes) {
        if (reason == rc.reason) {
            code = rc.code;
            break;
        }
    }
}

std::string ThrowReason(int code) {
    for (const ReasonCode& rc : kReasonCodes) {
        if (rc.code == code) return rc.reason;
    }
    return "exception " + std::to_string(code);
}

Forth::Forth(BoardType type) : type_(type) {
    stack_.reserve(kStackCells);
    returnStack_.reserve(kReturnStackCells);
    Cold();
}

// ---------------------------------------------------------------- memory

std::uint16_t Forth::cell(std::uint16_t a) const {
    return static_cast<std::uint16_t>(memory_[a] << 8 | memory_[static_cast<std::uint16_t>(a + 1)]);
}

void Forth::setCell(std::uint16_t a, std::uint16_t v) {
    memory_[a] = static_cast<std::uint8_t>(v >> 8);
    memory_[static_cast<std::uint16_t>(a + 1)] = static_cast<std::uint8_t>(v);
}

std::uint16_t Forth::here() const {
    return cell(kDp);
}
std::uint16_t Forth::Here() const {
    return here();
}
std::uint16_t Forth::Cell(std::uint16_t address) const {
    return cell(address);
}

void Forth::allot(int n) {
    const int next = here() + n;
    if (next > 0xFFFF || next < 0) throw ForthError{"dictionary full"};
    setCell(kDp, static_cast<std::uint16_t>(next));
}

void Forth::comma(std::uint16_t v) {
    const std::uint16_t at = here();
    allot(2);
    setCell(at, v);
}

void Forth::commaByte(std::uint8_t v) {
    const std::uint16_t at = here();
    allot(1);
    memory_[at] = v;
}

// ---------------------------------------------------------------- stacks

void Forth::push(std::uint16_t v) {
    if (stack_.size() >= kStackCells) throw ForthError{"stack full"};
    stack_.push_back(v);
}

std::uint16_t Forth::pop() {
    if (stack_.empty()) throw ForthError{"stack empty"};
    const std::uint16_t v = stack_.back();
    stack_.pop_back();
    return v;
}

std::uint16_t& Forth::top() {
    if (stack_.empty()) throw ForthError{"stack empty"};
    return stack_.back();
}

void Forth::need(std::size_t n) const {
    if (stack_.size() < n) throw ForthError{"stack empty"};
}

void Forth::pushDouble(std::uint32_t d) {
    push(static_cast<std::uint16_t>(d));
    push(static_cast<std::uint16_t>(d >> 16));
}

std::uint32_t Forth::popDouble() {
    need(2);
    const std::uint32_t high = pop();
    const std::uint32_t low = pop();
    return high << 16 | low;
}

void Forth::rpush(std::uint16_t v) {
    if (returnStack_.size() >= kReturnStackCells) throw ForthError{"return stack full"};
    returnStack_.push_back(v);
}

std::uint16_t Forth::rpop() {
    if (returnStack_.empty()) throw ForthError{"return stack empty"};
    const std::uint16_t v = returnStack_.back();
    returnStack_.pop_back();
    return v;
}

std::uint16_t& Forth::rtop(std::size_t fromTop) {
    if (returnStack_.size() <= fromTop) throw ForthError{"return stack empty"};
    return returnStack_[returnStack_.size() - 1 - fromTop];
}

std::vector<std::int16_t> Forth::Stack() const {
    std::vector<std::int16_t> out;
    for (std::uint16_t v : stack_) out.push_back(static_cast<std::int16_t>(v));
    return out;
}

// ---------------------------------------------------------------- dictionary

std::uint16_t Forth::createHeader(std::string_view name, std::uint16_t code) {
    if (name.empty()) throw ForthError{"missing name"};
    if (name.size() > kLengthMask) throw ForthError{"name too long"};
    if (findName(name, nullptr)) {
        type(name);
        type(" NOT UNIQUE ");
    }
    const std::uint16_t nfa = here();
    commaByte(static_cast<std::uint8_t>(name.size()));
    for (char c : name) commaByte(static_cast<std::uint8_t>(c));
    const std::uint16_t head = cell(kCurrent);
    comma(cell(head));
    comma(code);
    setCell(head, nfa);
    setCell(kLast, nfa);
    return static_cast<std::uint16_t>(here() - 2);
}

std::optional<std::uint16_t> Forth::findName(std::string_view name, bool* immediate) const {
    const std::size_t count = orderCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto xt = findInWordlist(name, orderEntry(i), immediate)) return xt;
    }
    // fig-Forth looks in CURRENT after CONTEXT.
    if (!TickGivesCodeField(type_) && count > 0 && cell(kCurrent) != orderEntry(0))
        return findInWordlist(name, cell(kCurrent), immediate);
    return std::nullopt;
}

std::optional<std::uint16_t> Forth::findInWordlist(std::string_view name, std::uint16_t wid,
                                                   bool* immediate) const {
    if (name.empty() || name.size() > kLengthMask) return std::nullopt;
    std::uint16_t nfa = cell(wid);
    // A forget line may leave a chain of any shape; a bounded walk cannot hang.
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        const std::uint8_t count = memory_[nfa];
        const std::size_t length = count & kLengthMask;
        if (!(count & kSmudgeFlag) && length == name.size()) {
            bool same = true;
            for (std::size_t i = 0; i < length && same; ++i) {
                same = std::toupper(memory_[static_cast<std::uint16_t>(nfa + 1 + i)]) ==
                       std::toupper(static_cast<unsigned char>(name[i]));
            }
            if (same) {
                if (immediate) *immediate = (count & kImmediateFlag) != 0;
                return nameToCodeField(nfa);
            }
        }
        nfa = cell(static_cast<std::uint16_t>(nfa + 1 + length));
    }
    return std::nullopt;
}

// The first entry of the search order is CONTEXT; a count of 0 searches nothing.
std::size_t Forth::orderCount() const {
    return std::min<std::size_t>(cell(kOrderCount), kOrderLimit);
}

std::uint16_t Forth::orderEntry(std::size_t i) const {
    return i == 0 ? cell(kContext) : cell(static_cast<std::uint16_t>(kOrderRest + 2 * (i - 1)));
}

void Forth::setOrderEntry(std::size_t i, std::uint16_t wid) {
    setCell(i == 0 ? kContext : static_cast<std::uint16_t>(kOrderRest + 2 * (i - 1)), wid);
}

// FORTH-WORDLIST and every wordlist made by WORDLIST, newest first.
std::vector<std::uint16_t> Forth::allWordlists() const {
    std::vector<std::uint16_t> out;
    for (std::uint16_t wid = cell(kWordlistLink); wid != 0 && out.size() < 1000;
         wid = cell(static_cast<std::uint16_t>(wid + 2)))
        out.push_back(wid);
    out.push_back(kForthHead);
    return out;
}

std::vector<Forth::DictionaryEntry> Forth::Dictionary() const {
    std::vector<DictionaryEntry> newestFirst;
    for (std::uint16_t wid : allWordlists()) {
        std::uint16_t nfa = cell(wid);
        for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
            const std::uint8_t count = memory_[nfa];
            const std::uint16_t length = count & kLengthMask;
            if (!(count & kSmudgeFlag))
                newestFirst.push_back(
                    {listedName(nfa), (count & kImmediateFlag) != 0, cell(nameToCodeField(nfa))});
            nfa = cell(static_cast<std::uint16_t>(nfa + 1 + length));
        }
    }
    return std::vector<DictionaryEntry>(newestFirst.rbegin(), newestFirst.rend());
}

std::vector<std::string> Forth::WordNames() const {
    std::vector<std::string> out;
    for (const DictionaryEntry& entry : Dictionary()) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const std::string& name) {
            return SameName(name, entry.name);
        });
        if (!seen) out.push_back(entry.name);
    }
    return out;
}

std::string Forth::listedName(std::uint16_t nfa) const {
    const std::uint16_t length = memory_[nfa] & kLengthMask;
    std::string name = stringAt(static_cast<std::uint16_t>(nfa + 1), length);
    if (name == std::string(1, '\0')) name = "X";
    return name;
}

std::optional<std::uint16_t> Forth::localSlot(std::string_view name) const {
    for (const auto& [local, slot] : compileLocals_) {
        if (SameName(local, name)) return slot;
    }
    return std::nullopt;
}

void Forth::clearCompileLocals() {
    compileLocals_.clear();
    pendingLocals_.clear();
}

std::uint16_t Forth::nameToCodeField(std::uint16_t nfa) const {
    return static_cast<std::uint16_t>(nfa + 1 + (memory_[nfa] & kLengthMask) + 2);
}

std::uint16_t Forth::lastCodeField() const {
    return nameToCodeField(cell(kLast));
}

std::uint16_t Forth::tokenOf(const char* name) const {
    for (std::size_t i = 0; i < primitives_.size(); ++i) {
        if (SameName(primitives_[i].name, name)) return static_cast<std::uint16_t>(i);
    }
    throw ForthError{std::string("kernel lacks ") + name};
}

std::uint16_t Forth::xtOf(const char* name) const {
    const auto xt = findName(name, nullptr);
    if (!xt) throw ForthError{std::string("kernel lacks ") + name};
    return *xt;
}

void Forth::compileLiteral(std::uint16_t v) {
    compileNamed("(LIT)");
    comma(v);
}

void Forth::compileString(std::string_view text) {
    commaByte(static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255)));
    for (std::size_t i = 0; i < text.size() && i < 255; ++i)
        commaByte(static_cast<std::uint8_t>(text[i]));
}

void Forth::definePrimitive(const Primitive& p, std::uint16_t token) {
    const bool fig = !TickGivesCodeField(type_);
    if ((p.flags & kAnsOnly) && fig) return;
    if ((p.flags & kFigOnly) && !fig) return;
    if (p.flags & kNoHeader) return;
    createHeader(p.name, token);
    const bool immediate =
        (p.flags & kImmediate) || ((p.flags & kImmediateOnFig) && !TickGivesCodeField(type_));
    if (immediate) memory_[cell(kLast)] |= kImmediateFlag;
}

void Forth::installKernel() {
    primitives_.clear();
    for (const Words::AddGroup addGroup : Words::kGroupsInTokenOrder) addGroup(primitives_);
    for (std::size_t i = 0; i < primitives_.size(); ++i)
        definePrimitive(primitives_[i], static_cast<std::uint16_t>(i));
    setCell(kCatchReturn, xtOf("(END-CATCH)"));
    compileKernelSource();
    Words::InstallFigWords(*this);
    if (here() > kKernelEnd) throw std::logic_error("kernel dictionary too large");
}

void Forth::Cold() {
    memory_.fill(0);
    stack_.clear();
    returnStack_.clear();
    floats_.clear();
    setCell(kBase, 10);
    setCell(kState, 0);
    setCell(kDp, kKernelStart);
    setCell(kContext, kForthHead);
    setCell(kCurrent, kForthHead);
    setCell(kForthHead, 0);
    setCell(kOrderCount, 1);
    setCell(kWordlistLink, 0);
    // The heap: one free block over the whole area (a cell of size, low bit set when used).
    setCell(kHeapStart, static_cast<std::uint16_t>(kHeapEnd - kHeapStart));
    catchFrames_.clear();
    localFrames_.clear();
    clearCompileLocals();
    substitutions_.clear();
    setCell(kSourceAddress, kTib);
    setCell(kSourceLength, 0);
    output_.clear();
    ip_ = 0;
    suspended_ = Suspension::None;
    nestedDepth_ = 0;
    topRunning_ = false;
    skipDepth_ = 0;
    commentOpen_ = false;
    defining_ = false;
    lineActive_ = false;
    installKernel();
    output_.clear();
    setCell(kDp, UserDictionaryStart(type_));
}

// ---------------------------------------------------------------- execution

void Forth::execute(std::uint16_t xt) {
    const std::uint16_t code = cell(xt);
    if (code >= kTokenLimit) {
        // A child of a DOES> word: its code field holds the address of the DOES> part.
        push(static_cast<std::uint16_t>(xt + 2));
        rpush(ip_);
        ip_ = code;
        return;
    }
    if (code >= primitives_.size()) throw ForthError{"not executable"};
    w_ = xt;
    primitives_[code].action(*this);
}

void Forth::innerLoop(bool suspendable) {
    while (ip_ != 0) {
        if (suspendable && steps_ >= budgetEnd_) {
            suspended_ = Suspension::Busy;
            return;
        }
        ++steps_;
        const std::uint16_t w = cell(ip_);
        ip_ = static_cast<std::uint16_t>(ip_ + 2);
        try {
            execute(w);
        } catch (const ForthError& e) {
            if (!handleThrow(e)) throw;
        }
        if (suspended_ != Suspension::None) return;
    }
}

// THROW: back to the newest CATCH of this run, with the stacks and the input
// source as they were; false when no CATCH of this run is waiting.
bool Forth::handleThrow(const ForthError& e) {
    if (catchFrames_.empty() || catchFrames_.back().nestedDepth != nestedDepth_) return false;
    const CatchFrame frame = catchFrames_.back();
    catchFrames_.pop_back();
    stack_.resize(frame.stackDepth);
    returnStack_.resize(frame.returnDepth);
    floats_.resize(frame.floatDepth);
    localFrames_.resize(frame.localsDepth);
    ip_ = frame.ip;
    setCell(kSourceAddress, frame.sourceAddress);
    setCell(kSourceLength, frame.sourceLength);
    setCell(kToIn, frame.toIn);
    setCell(kSourceId, frame.sourceId);
    currentWord_ = frame.word;
    suspended_ = Suspension::None;
    push(static_cast<std::uint16_t>(e.code));
    return true;
}

// The outermost run: may stop in KEY or at the end of the budget and be
// resumed by a later Run. Return address 0 marks the way back here.
void Forth::runTop(std::uint16_t xt) {
    topRunning_ = true;
    ip_ = 0;
    execute(xt);
    if (suspended_ == Suspension::None) innerLoop(true);
    if (suspended_ == Suspension::None) topRunning_ = false;
}

bool Forth::resumeTop() {
    if (suspended_ == Suspension::Key) {
        if (keys_.empty()) return false;
        suspended_ = Suspension::None;
        execute(pendingXt_);
    } else {
        suspended_ = Suspension::None;
    }
    if (suspended_ == Suspension::None) innerLoop(true);
    if (suspended_ != Suspension::None) return false;
    topRunning_ = false;
    return true;
}

// A run inside another (EVALUATE, words the kernel calls): cannot be suspended.
void Forth::runNested(std::uint16_t xt) {
    const std::uint16_t savedIp = ip_;
    ++nestedDepth_;
    ip_ = 0;
    try {
        execute(xt);
        innerLoop(false);
    } catch (...) {
        --nestedDepth_;
        throw;
    }
    --nestedDepth_;
    ip_ = savedIp;
}

void Forth::runFromInterpreter(std::uint16_t xt) {
    if (nestedDepth_ == 0 && !topRunning_)
        runTop(xt);
    else
        runNested(xt);
}

// ---------------------------------------------------------------- outer interpreter

void Forth::BeginLine(std::string_view line) {
    const std::size_t length = std::min<std::size_t>(line.size(), kTibSize);
    for (std::size_t i = 0; i < length; ++i) memory_[kTib + i] = static_cast<std::uint8_t>(line[i]);
    setCell(kSourceAddress, kTib);
    setCell(kSourceLength, static_cast<std::uint16_t>(length));
    setCell(kNumberTib, static_cast<std::uint16_t>(length));
    // The board has echoed the line, and its CR as a space, on the terminal's line.
    setCell(kOut, static_cast<std::uint16_t>(line.size() + 1));
    setCell(kSourceId, 0);
    setCell(kToIn, 0);
    lineActive_ = true;
    lineReadKeys_ = false;
}

LineResult Forth::Run(std::uint64_t budget) {
    if (!lineActive_) return LineResult::Finished;
    budgetEnd_ = steps_ + budget;
    try {
        if (suspended_ != Suspension::None && !resumeTop())
            return suspended_ == Suspension::Key ? LineResult::WaitingForKey : LineResult::Busy;
        while (interpretNextToken()) {
            if (suspended_ != Suspension::None)
                return suspended_ == Suspension::Key ? LineResult::WaitingForKey : LineResult::Busy;
        }
    } catch (const ForthError& e) {
        if (e.code != -1) {
            failLine(e.reason);
            return LineResult::Failed;
        }
        // ABORT not caught: the line ends quietly with empty stacks.
        stack_.clear();
        floats_.clear();
        setCell(kState, 0);
        defining_ = false;
        clearCompileLocals();
        resetAfterAbandon();
    } catch (const LineAbandoned&) {
        resetAfterAbandon();
    }
    lineActive_ = false;
    return LineResult::Finished;
}

void Forth::resetAfterAbandon() {
    returnStack_.clear();
    catchFrames_.clear();
    localFrames_.clear();
    ip_ = 0;
    suspended_ = Suspension::None;
    nestedDepth_ = 0;
    topRunning_ = false;
    setCell(kSourceAddress, kTib);
    setCell(kSourceId, 0);
    lineActive_ = false;
}

void Forth::failLine(const std::string& reason) {
    type(currentWord_);
    type(" ?  - ");
    type(reason);
    stack_.clear();
    floats_.clear();
    resetAfterAbandon();
    if (defining_) {
        // Drop the unfinished definition, so no half-built word remains.
        const std::uint16_t nfa = cell(kLast);
        const std::uint16_t head = cell(kCurrent);
        if (cell(head) == nfa) {
            setCell(head, cell(static_cast<std::uint16_t>(nfa + 1 + (memory_[nfa] & kLengthMask))));
            setCell(kDp, nfa);
        }
        defining_ = false;
    }
    setCell(kState, 0);
    skipDepth_ = 0;
    commentOpen_ = false;
    clearCompileLocals();
}

void Forth::Interrupt() {
    // The same clean-up as an error, without its message.
    const std::size_t before = output_.size();
    failLine("interrupted");
    output_.resize(before);
}

bool Forth::Compiling() const {
    return cell(kState) != 0;
}

std::string Forth::TakeOutput() {
    std::string out;
    out.swap(output_);
    return out;
}

std::string_view Forth::parse(char delimiter) {
    const std::uint16_t source = cell(kSourceAddress);
    const std::uint16_t length = cell(kSourceLength);
    std::uint16_t in = cell(kToIn);
    if (in > length) in = length;
    const std::uint16_t start = in;
    while (in < length && memory_[static_cast<std::uint16_t>(source + in)] != delimiter &&
           !(delimiter == ' ' && IsBlank(memory_[static_cast<std::uint16_t>(source + in)])))
        ++in;
    const std::uint16_t end = in;
    delimiterFound_ = in < length;
    if (in < length) ++in;  // step over the delimiter
    setCell(kToIn, in);
    return {reinterpret_cast<const char*>(&memory_[static_cast<std::uint16_t>(source + start)]),
            static_cast<std::size_t>(end - start)};
}

std::string_view Forth::parseName() {
    const std::uint16_t source = cell(kSourceAddress);
    const std::uint16_t length = cell(kSourceLength);
    std::uint16_t in = cell(kToIn);
    while (in < length && IsBlank(memory_[static_cast<std::uint16_t>(source + in)])) ++in;
    setCell(kToIn, in);
    return parse(' ');
}

std::string_view Forth::parseNameOrFail() {
    const std::string_view name = parseName();
    if (name.empty()) throw ForthError{"missing name"};
    return name;
}

bool Forth::interpretNextToken() {
    if (commentOpen_) {
        // A comment opened by ( on an earlier line ends at the first ).
        parse(')');
        commentOpen_ = !delimiterFound_;
        if (commentOpen_) return false;
    }
    const std::string_view token = parseName();
    if (token.empty()) return false;
    currentWord_ = std::string(token);
    interpretToken(token);
    return true;
}

// While [IF] or [ELSE] skips, only the words that nest or end the skip count.
bool Forth::skipConditional(std::string_view token) {
    if (skipDepth_ == 0) return false;
    if (SameName(token, "[IF]")) {
        ++skipDepth_;
    } else if (SameName(token, "[ELSE]")) {
        if (skipDepth_ == 1) skipDepth_ = 0;
    } else if (SameName(token, "[THEN]")) {
        --skipDepth_;
    } else if (SameName(token, "\\")) {
        setCell(kToIn, cell(kSourceLength));
    }
    return true;
}

void Forth::interpretToken(std::string_view token) {
    if (skipConditional(token)) return;
    if (Compiling() && !compileLocals_.empty()) {
        if (const auto slot = localSlot(token)) {
            compileNamed("(LOCAL@)");
            comma(*slot);
            return;
        }
    }
    bool immediate = false;
    if (const auto xt = findName(token, &immediate)) {
        if (Compiling() && !immediate)
            compileXt(*xt);
        else
            runFromInterpreter(*xt);
        return;
    }
    const auto number = parseNumber(token);
    if (!number) {
        const auto real = cell(kBase) == 10 ? parseFloat(token) : std::nullopt;
        if (!real) throw ForthError{"not found"};
        if (Compiling()) {
            compileNamed("(FLIT)");
            std::uint64_t bits;
            std::memcpy(&bits, &*real, sizeof bits);
            for (int i = 3; i >= 0; --i) comma(static_cast<std::uint16_t>(bits >> (16 * i)));
        } else {
            if (floats_.size() >= kStackCells) throw ForthError{"stack full"};
            floats_.push_back(*real);
        }
        return;
    }
    setCell(kDpl, static_cast<std::uint16_t>(number->pointDigits));
    if (Compiling()) {
        if (number->isDouble) {
            compileLiteral(static_cast<std::uint16_t>(number->value));
            compileLiteral(static_cast<std::uint16_t>(number->value >> 16));
        } else {
            compileLiteral(static_cast<std::uint16_t>(number->value));
        }
    } else if (number->isDouble) {
        pushDouble(number->value);
    } else {
        push(static_cast<std::uint16_t>(number->value));
    }
}

void Forth::evaluate(std::uint16_t address, std::uint16_t length) {
    const std::uint16_t savedAddress = cell(kSourceAddress);
    const std::uint16_t savedLength = cell(kSourceLength);
    const std::uint16_t savedIn = cell(kToIn);
    const std::uint16_t savedId = cell(kSourceId);
    const std::string savedWord = currentWord_;
    setCell(kSourceAddress, address);
    setCell(kSourceLength, length);
    setCell(kToIn, 0);
    setCell(kSourceId, 0xFFFF);
    ++nestedDepth_;
    try {
        while (interpretNextToken()) {
        }
    } catch (...) {
        --nestedDepth_;
        throw;
    }
    --nestedDepth_;
    setCell(kSourceAddress, savedAddress);
    setCell(kSourceLength, savedLength);
    setCell(kToIn, savedIn);
    setCell(kSourceId, savedId);
    currentWord_ = savedWord;
}

// ---------------------------------------------------------------- numbers

// Digits in BASE, a leading "-", the prefixes $ (hex), # (decimal) and
// % (binary), 'c' for a character; a "." anywhere makes a double number, as
// the date and time of the initialisation line (1710.04) need.
std::optional<Forth::Number> Forth::parseNumber(std::string_view text) const {
    if (text.size() == 3 && text[0] == '\'' && text[2] == '\'')
        return Number{static_cast<std::uint8_t>(text[1]), false, -1};
    unsigned base = cell(kBase);
    std::size_t i = 0;
    if (i < text.size()) {
        if (text[i] == '$')
            base = 16, ++i;
        else if (text[i] == '#')
            base = 10, ++i;
        else if (text[i] == '%')
            base = 2, ++i;
    }
    bool negative = false;
    if (i < text.size() && text[i] == '-') negative = true, ++i;
    if (base < 2 || base > 36) return std::nullopt;
    std::uint32_t value = 0;
    bool isDouble = false;
    bool digits = false;
    int pointDigits = -1;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            if (isDouble) return std::nullopt;
            isDouble = true;
            pointDigits = 0;
            continue;
        }
        unsigned digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (std::isalpha(c))
            digit = static_cast<unsigned>(std::toupper(c) - 'A' + 10);
        else
            return std::nullopt;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        digits = true;
        if (isDouble) ++pointDigits;
    }
    if (!digits) return std::nullopt;
    if (negative) value = static_cast<std::uint32_t>(0u - value);
    return Number{value, isDouble, pointDigits};
}

std::string Forth::formatNumber(std::uint32_t magnitude, bool negative) const {
    unsigned base = cell(kBase);
    if (base < 2 || base > 36) base = 10;
    std::string digits;
    do {
        const unsigned d = magnitude % base;
        digits.push_back(static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        magnitude /= base;
    } while (magnitude != 0);
    if (negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void Forth::printSigned(std::int32_t n) {
    const bool negative = n < 0;
    const std::uint32_t magnitude =
        negative ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(n))
                 : static_cast<std::uint32_t>(n);
    type(formatNumber(magnitude, negative));
    emit(' ');
}

void Forth::printUnsigned(std::uint32_t n) {
    type(formatNumber(n, false));
    emit(' ');
}

void Forth::emit(std::uint8_t c) {
    output_.push_back(static_cast<char>(c & 0x7F));
    // OUT counts the characters since the last line end (fig's formatting aid).
    setCell(kOut, c == '\r' || c == '\n' ? 0 : static_cast<std::uint16_t>(cell(kOut) + 1));
}

void Forth::type(std::string_view text) {
    for (char c : text) emit(static_cast<std::uint8_t>(c));
}

void Forth::typeMemory(std::uint16_t address, std::uint16_t length) {
    for (std::uint16_t i = 0; i < length; ++i)
        emit(memory_[static_cast<std::uint16_t>(address + i)]);
}

std::string Forth::stringAt(std::uint16_t address, std::uint16_t length) const {
    std::string s;
    for (std::uint16_t i = 0; i < length; ++i)
        s.push_back(static_cast<char>(memory_[static_cast<std::uint16_t>(address + i)]));
    return s;
}

}  // namespace kel::sim
