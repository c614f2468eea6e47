#pragma once

#include "sim/BoardHardware.h"
#include "sim/BoardType.h"
#include "sim/ScreenStore.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

#include <stdexcept>

namespace kel::sim {

// Thrown by a word to abandon the line with an error reason, or caught by
// CATCH: code is the standard throw code of the error (-13 for a word not
// found, -4 for an empty stack, ...).
struct ForthError {
    // The code follows from the reason for the board's own errors.
    ForthError(std::string why);
    ForthError(int throwCode, std::string why) : reason(std::move(why)), code(throwCode) {}
    std::string reason;
    int code;
};

// The reason the board reports for an uncaught THROW of the code.
std::string ThrowReason(int code);

// Thrown by ABORT, QUIT and COLD: the rest of the line is dropped without an error.
struct LineAbandoned {};

// What happened to the line being interpreted after a call of Forth::Run.
enum class LineResult {
    Finished,       // interpreted to its end (or ended on purpose by ABORT, QUIT, COLD)
    Failed,         // an error was reported; the output holds "WORD ?  - reason"
    WaitingForKey,  // a word waits in KEY for the next received byte
    Busy,           // the step budget ran out; call Run again to go on
};

// A small 16-bit Forth with its whole state in a 64 KiB memory image: the
// dictionary is a chain of headers (name field: a count byte and the
// characters, link field to the previous name field, code field) and colon
// definitions are threaded code in that image, so HERE, ' and the stores of
// a forget line act on real structures. Cells are big-endian.
class Forth {
public:
    explicit Forth(BoardType type);

    BoardType Type() const { return type_; }

    // Restarts: memory cleared, kernel dictionary rebuilt, stacks emptied.
    void Cold();

    // Starts interpreting one received line (its text without the CR).
    void BeginLine(std::string_view line);
    // Goes on with the current line for at most `budget` inner-interpreter steps.
    LineResult Run(std::uint64_t budget);
    bool LineActive() const { return lineActive_; }
    // True once the running line has taken a byte with KEY: from then on
    // every received byte is data for it.
    bool LineReadKeys() const { return lineReadKeys_; }
    // The stop request: abandons whatever runs, leaves compiling, empties the stacks.
    void Interrupt();

    // Bytes received while a line runs, taken by KEY in order.
    std::deque<std::uint8_t>& Keys() { return keys_; }

    std::string TakeOutput();
    bool Compiling() const;

    // Inspection for tests and the board.
    std::uint16_t Here() const;
    std::uint16_t Cell(std::uint16_t address) const;
    std::vector<std::int16_t> Stack() const;
    // Every word the board knows after COLD, oldest first, each name once.
    std::vector<std::string> WordNames() const;
    // One header of the dictionary.
    struct DictionaryEntry {
        std::string name;    // as listings show it
        bool immediate;      // runs while compiling
        std::uint16_t code;  // the code field's value: the token of the primitive that runs it
    };
    // Every visible header of every wordlist, oldest first, redefinitions included.
    std::vector<DictionaryEntry> Dictionary() const;

    // The flash memory and clock: kept across COLD, as a restart leaves them.
    BoardHardware& Hardware() { return hardware_; }

private:
    using Action = void (*)(Forth&);
    // How a primitive behaves in a definition.
    enum WordFlags : unsigned {
        kPlain = 0,
        kImmediate = 1,       // runs while compiling
        kImmediateOnFig = 2,  // immediate on the fig-Forth boards only (their ')
        kAnsOnly = 4,         // known on the ANS board only
        kFigOnly = 8,         // known on the fig-Forth boards only
        kNoHeader = 16,       // a token only: its header is made under another name
    };
    struct Primitive {
        const char* name;
        Action action;
        unsigned flags = kPlain;
    };
    struct Words;  // the tables of primitives (ForthWordTables.h)
    enum class Suspension { None, Key, Busy };

    // Memory.
    void SetCell(std::uint16_t a, std::uint16_t v);
    void Comma(std::uint16_t v);
    void CommaByte(std::uint8_t v);
    void Allot(int n);

    // Stacks.
    void Push(std::uint16_t v);
    std::uint16_t Pop();
    std::uint16_t& Top();
    void Need(std::size_t n) const;
    void PushDouble(std::uint32_t d);
    std::uint32_t PopDouble();
    void Rpush(std::uint16_t v);
    std::uint16_t Rpop();
    std::uint16_t& Rtop(std::size_t fromTop = 0);

    // Dictionary.
    void InstallKernel();
    void DefinePrimitive(const Primitive& p, std::uint16_t token);
    std::uint16_t CreateHeader(std::string_view name, std::uint16_t code);
    std::optional<std::uint16_t> FindName(std::string_view name, bool* immediate) const;
    std::optional<std::uint16_t> FindInWordlist(std::string_view name, std::uint16_t wid,
                                                bool* immediate) const;
    std::uint16_t OrderEntry(std::size_t i) const;
    void SetOrderEntry(std::size_t i, std::uint16_t wid);
    std::size_t OrderCount() const;
    std::vector<std::uint16_t> AllWordlists() const;
    bool HandleThrow(const ForthError& e);
    std::optional<std::uint16_t> LocalSlot(std::string_view name) const;
    void ClearCompileLocals();
    std::uint16_t NameToCodeField(std::uint16_t nfa) const;
    std::uint16_t LastCodeField() const;
    std::uint16_t TokenOf(const char* name) const;
    std::uint16_t XtOf(const char* name) const;
    void CompileXt(std::uint16_t xt) { Comma(xt); }
    void CompileNamed(const char* name) { Comma(XtOf(name)); }
    void CompileLiteral(std::uint16_t v);
    void CompileString(std::string_view text);
    std::string_view ParseNameOrFail();

    // Execution.
    void Execute(std::uint16_t xt);
    void InnerLoop(bool suspendable);
    void RunTop(std::uint16_t xt);
    void RunNested(std::uint16_t xt);
    void RunFromInterpreter(std::uint16_t xt);
    bool ResumeTop();

    // Outer interpreter.
    std::string_view Parse(char delimiter);
    std::string_view ParseName();
    bool InterpretNextToken();
    void InterpretToken(std::string_view token);
    bool SkipConditional(std::string_view token);
    void Evaluate(std::uint16_t address, std::uint16_t length);
    void FailLine(const std::string& reason);
    void ResetAfterAbandon();

    // Numbers.
    struct Number {
        std::uint32_t value;
        bool isDouble;
        int pointDigits;  // digits after the ".", -1 without one (kept in DPL)
    };
    std::optional<Number> ParseNumber(std::string_view text) const;
    std::string FormatNumber(std::uint32_t magnitude, bool negative) const;
    void PrintSigned(std::int32_t n);
    void PrintUnsigned(std::uint32_t n);
    void Emit(std::uint8_t c);
    void TypeText(std::string_view text);
    void TypeMemory(std::uint16_t address, std::uint16_t length);
    std::string StringAt(std::uint16_t address, std::uint16_t length) const;

    void CompileKernelSource();
    void CompileSource(const char* const* lines, std::size_t count);
    // A word's name as listings show it (fig's null word is shown as X).
    std::string ListedName(std::uint16_t nfa) const;
    static std::optional<double> ParseFloat(std::string_view text);
    double Fpop();

    BoardType type_;
    std::array<std::uint8_t, 65536> memory_{};
    std::vector<std::uint16_t> stack_;
    std::vector<std::uint16_t> returnStack_;
    std::vector<Primitive> primitives_;
    std::deque<std::uint8_t> keys_;
    std::string output_;

    std::uint16_t ip_ = 0;
    std::uint16_t w_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t budgetEnd_ = 0;
    Suspension suspended_ = Suspension::None;
    std::uint16_t pendingXt_ = 0;
    int nestedDepth_ = 0;
    bool topRunning_ = false;
    bool lineActive_ = false;
    bool lineReadKeys_ = false;
    bool commentOpen_ = false;     // a ( comment goes on in the next line
    bool delimiterFound_ = false;  // the last parse ended at its delimiter
    int skipDepth_ = 0;            // >0 while [IF] or [ELSE] skips words, across lines
    std::size_t colonDepth_ = 0;   // stack depth when the open colon definition began
    bool defining_ = false;        // a colon definition is open
    int stringBufferIndex_ = 0;
    std::string currentWord_;
    std::vector<double> floats_;  // the separate floating-point stack

    // CATCH frames: what THROW restores. A frame belongs to the run at its
    // nesting depth; an error in a deeper run unwinds to it.
    struct CatchFrame {
        std::size_t stackDepth, returnDepth, floatDepth, localsDepth;
        std::uint16_t ip;
        int nestedDepth;
        std::uint16_t sourceAddress, sourceLength, toIn, sourceId;
        std::string word;
    };
    std::vector<CatchFrame> catchFrames_;
    // Locals of running definitions: a frame belongs to the definition whose
    // return address sits at returnDepth, and goes with its EXIT.
    struct LocalsFrame {
        std::size_t returnDepth;
        std::vector<std::uint16_t> slots;
    };
    std::vector<LocalsFrame> localFrames_;
    std::vector<std::pair<std::string, std::uint16_t>> compileLocals_;  // name, slot
    std::vector<std::string> pendingLocals_;                            // declared by (LOCAL)
    std::map<std::string, std::string> substitutions_;                  // REPLACES, SUBSTITUTE
    BoardHardware hardware_;
    ScreenStore screens_;  // the fig boards' discs: kept across COLD
};

}  // namespace kel::sim
