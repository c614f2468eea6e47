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
constexpr std::uint16_t kCaseTag = 0xC004;
constexpr std::uint16_t kOfTag = 0xC005;
constexpr std::uint16_t kEndOfTag = 0xC006;

}  // namespace

std::uint16_t Forth::Words::tagged(Forth& f, std::uint16_t tag) {
    if (f.stack_.size() < 2 || f.stack_.back() != tag) throw ForthError{"unstructured"};
    f.pop();
    return f.pop();
}

void Forth::Words::onlyCompiling(Forth& f) {
    // Compilation semantics may run while a definition is open even in
    // interpretation state: "[ POSTPONE-IF ]" inside a definition is how a
    // program runs a postponed control word.
    if (!f.Compiling() && !f.defining_) throw ForthError{"compile only"};
}

void Forth::Words::forwardBranch(Forth& f, const char* branch) {
    f.compileNamed(branch);
    f.push(f.here());
    f.comma(0);
    f.push(kOrig);
}

void Forth::Words::startLoop(Forth& f, const char* runtime) {
    onlyCompiling(f);
    f.compileNamed(runtime);
    f.push(f.here());
    f.comma(0);
    f.push(f.here());
    f.push(kDoTag);
}

void Forth::Words::endLoop(Forth& f, const char* runtime) {
    onlyCompiling(f);
    if (f.stack_.size() < 3 || f.stack_.back() != kDoTag) throw ForthError{"unstructured"};
    f.pop();
    const std::uint16_t start = f.pop();
    const std::uint16_t leaveCell = f.pop();
    f.compileNamed(runtime);
    f.comma(start);
    f.setCell(leaveCell, f.here());
}

// Conditional interpretation; the skipping itself is done by the interpreter.
const Forth::Primitive Forth::Words::kConditional[] = {
    {"[IF]",
     [](Forth& f) {
         if (f.pop() == 0) f.skipDepth_ = 1;
     },
     kImmediate},
    {"[ELSE]", [](Forth& f) { f.skipDepth_ = 1; }, kImmediate},
    {"[THEN]", [](Forth&) {}, kImmediate},
};

// Control structures.
const Forth::Primitive Forth::Words::kControl[] = {
    {"IF",
     [](Forth& f) {
         onlyCompiling(f);
         forwardBranch(f, "(0BRANCH)");
     },
     kImmediate},
    {"ELSE",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t orig = tagged(f, kOrig);
         forwardBranch(f, "(BRANCH)");
         f.setCell(orig, f.here());
     },
     kImmediate},
    {"THEN",
     [](Forth& f) {
         onlyCompiling(f);
         f.setCell(tagged(f, kOrig), f.here());
     },
     kImmediate},
    {"BEGIN",
     [](Forth& f) {
         onlyCompiling(f);
         f.push(f.here());
         f.push(kDest);
     },
     kImmediate},
    {"UNTIL",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t dest = tagged(f, kDest);
         f.compileNamed("(0BRANCH)");
         f.comma(dest);
     },
     kImmediate},
    {"AGAIN",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t dest = tagged(f, kDest);
         f.compileNamed("(BRANCH)");
         f.comma(dest);
     },
     kImmediate},
    {"WHILE",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t dest = tagged(f, kDest);
         forwardBranch(f, "(0BRANCH)");
         f.push(dest);
         f.push(kDest);
     },
     kImmediate},
    {"REPEAT",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t dest = tagged(f, kDest);
         f.compileNamed("(BRANCH)");
         f.comma(dest);
         f.setCell(tagged(f, kOrig), f.here());
     },
     kImmediate},
    {"DO", [](Forth& f) { startLoop(f, "(DO)"); }, kImmediate},
    {"?DO", [](Forth& f) { startLoop(f, "(?DO)"); }, kImmediate},
    {"LOOP", [](Forth& f) { endLoop(f, "(LOOP)"); }, kImmediate},
    {"+LOOP", [](Forth& f) { endLoop(f, "(+LOOP)"); }, kImmediate},
    {"LEAVE",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileNamed("(LEAVE)");
     },
     kImmediate},
    {"CASE",
     [](Forth& f) {
         onlyCompiling(f);
         f.push(0);
         f.push(kCaseTag);
     },
     kImmediate},
    {"OF",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileNamed("OVER");
         f.compileNamed("=");
         f.compileNamed("(0BRANCH)");
         f.push(f.here());
         f.comma(0);
         f.push(kOfTag);
         f.compileNamed("DROP");
     },
     kImmediate},
    {"ENDOF",
     [](Forth& f) {
         onlyCompiling(f);
         const std::uint16_t of = tagged(f, kOfTag);
         f.compileNamed("(BRANCH)");
         const std::uint16_t exit = f.here();
         f.comma(0);
         f.setCell(of, f.here());
         f.push(exit);
         f.push(kEndOfTag);
     },
     kImmediate},
    {"ENDCASE",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileNamed("DROP");
         while (!f.stack_.empty() && f.stack_.back() == kEndOfTag) {
             f.pop();
             f.setCell(f.pop(), f.here());
         }
         tagged(f, kCaseTag);
     },
     kImmediate},
};

void Forth::Words::AddControlWords(std::vector<Primitive>& to) {
    Append(to, kConditional);
    Append(to, kControl);
}

}  // namespace kel::sim
