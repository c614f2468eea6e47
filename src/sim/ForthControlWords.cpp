// The control structures compiled into threaded code (IF ELSE THEN, BEGIN
// loops, DO loops, CASE) and conditional interpretation.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

namespace kel::sim {

using namespace layout;

namespace {

// Tags kept beside addresses on the stack while a definition is compiled,
// so that mismatched structures are reported instead of compiled wrongly.
constexpr std::uint16_t kOrig = 0xC001;   // forward branch to resolve
constexpr std::uint16_t kDest = 0xC002;   // backward branch target
constexpr std::uint16_t kDoTag = 0xC003;  // DO loop: leave cell and loop start
// Lies above a filler 0, so that Tagged can remove it as a pair like the other tags.
constexpr std::uint16_t kCaseTag = 0xC004;
// Lies above the cell of the branch taken when an OF does not match.
constexpr std::uint16_t kOfTag = 0xC005;
// Lies above the cell of one ENDOF's exit branch; several such pairs can be stacked above the CASE
// pair.
constexpr std::uint16_t kEndOfTag = 0xC006;

}  // namespace

// Returns the address beneath the tag. Both checks come before the first pop, so a mismatch throws
// with the stack as it was.
std::uint16_t Forth::Words::Tagged(Forth& f, std::uint16_t tag) {
    if (f.stack_.size() < 2 || f.stack_.back() != tag) throw ForthError{"unstructured"};
    f.Pop();
    return f.Pop();
}

void Forth::Words::OnlyCompiling(Forth& f) {
    // Compilation semantics may run while a definition is open even in
    // interpretation state: "[ POSTPONE-IF ]" inside a definition is how a
    // program runs a postponed control word.
    if (!f.Compiling() && !f.defining_) throw ForthError{"compile only"};
}

// HERE is pushed after the branch word is compiled and before the 0, so it is the address of the
// operand cell. The 0 only holds the place until ELSE, THEN or REPEAT writes the target there.
void Forth::Words::ForwardBranch(Forth& f, const char* branch) {
    f.CompileNamed(branch);
    f.Push(f.Here());
    f.Comma(0);
    f.Push(kOrig);
}

// Leaves three cells for EndLoop: the operand cell to be filled with the exit address, the start
// of the loop body just after that cell, and the tag.
void Forth::Words::StartLoop(Forth& f, const char* runtime) {
    OnlyCompiling(f);
    f.CompileNamed(runtime);
    f.Push(f.Here());
    f.Comma(0);
    f.Push(f.Here());
    f.Push(kDoTag);
}

void Forth::Words::EndLoop(Forth& f, const char* runtime) {
    OnlyCompiling(f);
    if (f.stack_.size() < 3 || f.stack_.back() != kDoTag) throw ForthError{"unstructured"};
    f.Pop();
    const std::uint16_t start = f.Pop();
    const std::uint16_t leaveCell = f.Pop();
    f.CompileNamed(runtime);
    f.Comma(start);
    // The exit address is known only now, after the closing word and its backward target are
    // compiled, so it points to the first cell behind the loop.
    f.SetCell(leaveCell, f.Here());
}

// Conditional interpretation; the skipping itself is done by the interpreter.
const Forth::Primitive Forth::Words::kConditional[] = {
    {"[IF]",
     [](Forth& f) {
         // A true flag does nothing, and the text that follows is interpreted as usual. [ELSE] is
         // executed only when that part has been run, which is why it starts skipping without a
         // test.
         if (f.Pop() == 0) f.skipDepth_ = 1;
     },
     kImmediate},
    {"[ELSE]", [](Forth& f) { f.skipDepth_ = 1; }, kImmediate},
    {"[THEN]", [](Forth&) {}, kImmediate},
};

// Control structures.
const Forth::Primitive Forth::Words::kControl[] = {
    {"IF",
     [](Forth& f) {
         OnlyCompiling(f);
         ForwardBranch(f, "(0BRANCH)");
     },
     kImmediate},
    {"ELSE",
     [](Forth& f) {
         OnlyCompiling(f);
         // The IF's address has to be taken off before ForwardBranch puts its own pair on top of
         // it.
         const std::uint16_t orig = Tagged(f, kOrig);
         ForwardBranch(f, "(BRANCH)");
         // Set after the branch is compiled, so a false IF lands behind the branch that ends the
         // true part.
         f.SetCell(orig, f.Here());
     },
     kImmediate},
    {"THEN",
     [](Forth& f) {
         OnlyCompiling(f);
         f.SetCell(Tagged(f, kOrig), f.Here());
     },
     kImmediate},
    {"BEGIN",
     [](Forth& f) {
         OnlyCompiling(f);
         f.Push(f.Here());
         f.Push(kDest);
     },
     kImmediate},
    {"UNTIL",
     [](Forth& f) {
         OnlyCompiling(f);
         // The target of a backward branch is already known and is compiled at once, with nothing
         // left to resolve.
         const std::uint16_t dest = Tagged(f, kDest);
         f.CompileNamed("(0BRANCH)");
         f.Comma(dest);
     },
     kImmediate},
    {"AGAIN",
     [](Forth& f) {
         OnlyCompiling(f);
         const std::uint16_t dest = Tagged(f, kDest);
         f.CompileNamed("(BRANCH)");
         f.Comma(dest);
     },
     kImmediate},
    {"WHILE",
     [](Forth& f) {
         OnlyCompiling(f);
         const std::uint16_t dest = Tagged(f, kDest);
         ForwardBranch(f, "(0BRANCH)");
         // The loop start goes back above the new forward branch, because REPEAT takes the kDest
         // pair first and the kOrig pair after it.
         f.Push(dest);
         f.Push(kDest);
     },
     kImmediate},
    {"REPEAT",
     [](Forth& f) {
         OnlyCompiling(f);
         const std::uint16_t dest = Tagged(f, kDest);
         f.CompileNamed("(BRANCH)");
         f.Comma(dest);
         // The WHILE exit is resolved after the backward branch is compiled, so it leads past the
         // loop.
         f.SetCell(Tagged(f, kOrig), f.Here());
     },
     kImmediate},
    {"DO", [](Forth& f) { StartLoop(f, "(DO)"); }, kImmediate},
    {"?DO", [](Forth& f) { StartLoop(f, "(?DO)"); }, kImmediate},
    {"LOOP", [](Forth& f) { EndLoop(f, "(LOOP)"); }, kImmediate},
    {"+LOOP", [](Forth& f) { EndLoop(f, "(+LOOP)"); }, kImmediate},
    {"LEAVE",
     [](Forth& f) {
         OnlyCompiling(f);
         // The compile-time stack is not touched, so LEAVE may stand inside an open IF within the
         // loop.
         f.CompileNamed("(LEAVE)");
     },
     kImmediate},
    {"CASE",
     [](Forth& f) {
         OnlyCompiling(f);
         f.Push(0);
         f.Push(kCaseTag);
     },
     kImmediate},
    {"OF",
     [](Forth& f) {
         OnlyCompiling(f);
         // The selector is copied for the test, so it is still there for the next OF if this one
         // fails. The DROP compiled below lies on the matching path only and removes it before the
         // body runs.
         f.CompileNamed("OVER");
         f.CompileNamed("=");
         f.CompileNamed("(0BRANCH)");
         f.Push(f.Here());
         f.Comma(0);
         f.Push(kOfTag);
         f.CompileNamed("DROP");
     },
     kImmediate},
    {"ENDOF",
     [](Forth& f) {
         OnlyCompiling(f);
         const std::uint16_t of = Tagged(f, kOfTag);
         f.CompileNamed("(BRANCH)");
         const std::uint16_t exit = f.Here();
         f.Comma(0);
         // The failed test is sent behind the exit branch, to the next OF or the default part.
         f.SetCell(of, f.Here());
         f.Push(exit);
         f.Push(kEndOfTag);
     },
     kImmediate},
    {"ENDCASE",
     [](Forth& f) {
         OnlyCompiling(f);
         // Compiled before the exits are resolved: a branch that matched has already dropped the
         // selector and has to land behind this DROP.
         f.CompileNamed("DROP");
         while (!f.stack_.empty() && f.stack_.back() == kEndOfTag) {
             f.Pop();
             f.SetCell(f.Pop(), f.Here());
         }
         // Once the exits are gone the CASE pair must be on top; an OF without its ENDOF is caught
         // here.
         Tagged(f, kCaseTag);
     },
     kImmediate},
};

void Forth::Words::AddControlWords(std::vector<Primitive>& to) {
    Append(to, kConditional);
    Append(to, kControl);
}

}  // namespace kel::sim
