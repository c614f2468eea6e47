// Locals: (LOCAL), LOCALS| and {: ... :}, compiled as slots of a frame that
// goes with the definition's EXIT.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthValues.h"
#include "sim/ForthWordTables.h"

#include <string>
#include <vector>

namespace kel::sim {

using namespace layout;
using namespace values;

void Forth::Words::DeclareLocal(Forth& f, const std::string& name) {
    if (name.empty()) throw ForthError{"missing name"};
    if (name.size() > kLengthMask) throw ForthError{"name too long"};
    f.pendingLocals_.push_back(name);
}

// The end of a list of locals declared one by one: the first one declared
// takes the top of the stack.
void Forth::Words::EndLocals(Forth& f) {
    if (!f.compileLocals_.empty()) throw ForthError{"unsupported"};  // one list a definition
    const std::uint16_t count = static_cast<std::uint16_t>(f.pendingLocals_.size());
    f.CompileNamed("(LOCALS)");
    f.Comma(count);
    f.Comma(0);
    for (std::uint16_t i = 0; i < count; ++i)
        f.compileLocals_.emplace_back(f.pendingLocals_[i],
                                      static_cast<std::uint16_t>(count - 1 - i));
    f.pendingLocals_.clear();
}

const Forth::Primitive Forth::Words::kLocals[] = {
    {"(LOCAL)",
     [](Forth& f) {
         f.Need(2);
         const std::uint16_t n = f.Pop(), a = f.Pop();
         if (n != 0) {
             DeclareLocal(f, f.StringAt(a, n));
             return;
         }
         EndLocals(f);
     },
     kAnsOnly},
    // The older form LOCALS| a b |: the first name takes the top of the stack.
    {"LOCALS|",
     [](Forth& f) {
         OnlyCompiling(f);
         for (;;) {
             const std::string name(f.ParseName());
             if (name.empty()) throw ForthError{"unstructured"};
             if (name == "|") break;
             DeclareLocal(f, name);
         }
         EndLocals(f);
     },
     kImmediate | kAnsOnly},
    {"{:",
     [](Forth& f) {
         OnlyCompiling(f);
         if (!f.compileLocals_.empty()) throw ForthError{"unsupported"};
         std::vector<std::string> given, more;
         bool uninitialised = false, outputs = false, closed = false;
         while (!closed) {
             const std::string_view word = f.ParseName();
             if (word.empty()) throw ForthError{"unstructured"};  // :} on this line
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
         f.CompileNamed("(LOCALS)");
         f.Comma(static_cast<std::uint16_t>(given.size()));
         f.Comma(static_cast<std::uint16_t>(more.size()));
         std::uint16_t slot = 0;
         for (const std::string& name : given) f.compileLocals_.emplace_back(name, slot++);
         for (const std::string& name : more) f.compileLocals_.emplace_back(name, slot++);
     },
     kImmediate | kAnsOnly},
};

void Forth::Words::AddLocalsWords(std::vector<Primitive>& to) {
    Append(to, kLocals);
}

}  // namespace kel::sim
