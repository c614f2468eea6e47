// The words that parse the input and build the dictionary: defining words,
// the control structures compiled into threaded code, and the kernel part
// written in Forth itself (so that it can wait in KEY like any program).
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <iterator>
#include <stdexcept>

namespace kel::sim {

using namespace layout;

namespace {

// Tags kept beside addresses on the stack while a definition is compiled,
// so that mismatched structures are reported instead of compiled wrongly.
constexpr std::uint16_t kOrig = 0xC001;   // forward branch to resolve
constexpr std::uint16_t kDest = 0xC002;   // backward branch target
constexpr std::uint16_t kDoTag = 0xC003;  // DO loop: leave cell and loop start
// Lies on a filler cell pushed by CASE. It marks the bottom of the list of open exits, where
// ENDCASE stops patching.
constexpr std::uint16_t kCaseTag = 0xC004;
// Lies on the operand cell of the (0BRANCH) compiled by OF, which ENDOF fills in. A tag of its own
// keeps THEN from closing an OF.
constexpr std::uint16_t kOfTag = 0xC005;
// Lies on the operand cell of an ENDOF branch. One such pair piles up for each finished OF until
// ENDCASE resolves them all.
constexpr std::uint16_t kEndOfTag = 0xC006;

}  // namespace

// Takes an address off the stack that was pushed under the given tag. The check comes before any
// pop, so a mismatch leaves the stack as it was; with fewer than two cells it fails the same way.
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

// Compiles a branch whose target is not known yet: the token, then a zero cell as placeholder.
// With HERE at 0x5000 the token goes to 0x5000 and the operand to 0x5002, and 0x5002 is left under
// kOrig for a later word to fill with the target.
void Forth::Words::forwardBranch(Forth& f, const char* branch) {
    f.compileNamed(branch);
    f.push(f.here());
    f.comma(0);
    f.push(kOrig);
}

// TO and IS: store into the cell after the code field of the next word,
// which must be of the given kind; compiled, the store happens at run time.
void Forth::Words::storeIntoNamed(Forth& f, const std::string& name, const char* runtime,
                                  const char* notKind) {
    const auto xt = f.findName(name, nullptr);
    // The kind of a word is read from its code field: only a word whose code field holds the token
    // of the wanted runtime has a single parameter cell that may be overwritten here.
    if (!xt || f.cell(*xt) != f.tokenOf(runtime)) {
        // The error report names the current word, so it is set to the name that was looked up
        // rather than to TO or IS.
        f.currentWord_ = name;
        throw ForthError{xt ? notKind : "not found"};
    }
    if (f.Compiling()) {
        f.compileNamed("(TO)");
        // The operand is the code field address, not the parameter field.
        f.comma(*xt);
    } else {
        f.setCell(static_cast<std::uint16_t>(*xt + 2), f.pop());
    }
}

// Fig-Forth field conversions: NFA, LFA and CFA take a parameter field address.
std::uint16_t Forth::Words::nameOf(Forth& f, std::uint16_t cfa) {
    // Two fetches: kContext holds the address of a cell that in turn holds the name field of the
    // newest word in that list. Only this one list is walked, so a word of another list ends in
    // "no name".
    std::uint16_t nfa = f.cell(f.cell(kContext));
    // The chain lies in memory that programs can overwrite. The guard ends the walk even if
    // damaged links form a loop.
    for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
        if (f.nameToCodeField(nfa) == cfa) return nfa;
        // The link field follows the count byte and the characters, and the mask strips the flag
        // bits from the count. A three-letter name at 0x5000 has its link at 0x5004.
        nfa = f.cell(static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask)));
    }
    throw ForthError{"no name"};
}

void Forth::Words::pushText(Forth& f, std::string_view text) {
    // The address is the distance from the start of the memory image, so the text must be a view
    // into memory_. A view of a std::string copy would give a meaningless address.
    const std::uint16_t start = static_cast<std::uint16_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()) - f.memory_.data());
    f.push(start);
    f.push(static_cast<std::uint16_t>(text.size()));
}

void Forth::Words::startLoop(Forth& f, const char* runtime) {
    onlyCompiling(f);
    f.compileNamed(runtime);
    // Three cells stay on the stack: the leave cell, the loop start and the tag. With HERE at
    // 0x5000 the token is at 0x5000, the leave cell at 0x5002 and the loop start at 0x5004, so the
    // jump back does not run the DO part again.
    f.push(f.here());
    f.comma(0);
    f.push(f.here());
    f.push(kDoTag);
}

void Forth::Words::endLoop(Forth& f, const char* runtime) {
    onlyCompiling(f);
    // A loop needs three cells, one more than tagged() checks for, so the test is made here,
    // before anything is popped.
    if (f.stack_.size() < 3 || f.stack_.back() != kDoTag) throw ForthError{"unstructured"};
    f.pop();
    const std::uint16_t start = f.pop();
    const std::uint16_t leaveCell = f.pop();
    f.compileNamed(runtime);
    f.comma(start);
    // Only now is the address behind the loop known. LEAVE compiles no operand of its own, so this
    // cell next to the DO token is the one place in the definition that holds the exit.
    f.setCell(leaveCell, f.here());
}

// Defining words.
const Forth::Primitive Forth::Words::kDefining[] = {
    {":",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOCOL)"));
         f.clearCompileLocals();
         // The header stays smudged until ; completes the word, so an unfinished definition can be
         // told from a usable one.
         f.memory_[f.cell(kLast)] |= kSmudgeFlag;
         // The depth at the start is the baseline for ; to compare with. Values already on the
         // stack are allowed, but the definition must end with just as many.
         f.colonDepth_ = f.stack_.size();
         f.defining_ = true;
         f.setCell(kState, 0xFFFF);
     }},
    {":NONAME",
     [](Forth& f) {
         const std::uint16_t xt = f.here();
         f.comma(f.tokenOf("(DOCOL)"));
         f.clearCompileLocals();
         f.push(xt);
         // Measured after the push of xt, so the execution token belongs to the baseline and is
         // still on the stack after ; for the program to use. Taken before the push, the check in
         // ; would fail every time.
         f.colonDepth_ = f.stack_.size();
         f.setCell(kState, 0xFFFF);
     }},
    {";",
     [](Forth& f) {
         onlyCompiling(f);
         // Each open structure leaves cells behind. An IF without THEN in a definition begun at
         // depth 0 gives depth 2 here and is refused before EXIT is compiled. A definition that
         // used up cells from below the baseline is refused too.
         if (f.stack_.size() != f.colonDepth_) throw ForthError{"unstructured"};
         f.compileNamed("EXIT");
         f.clearCompileLocals();
         // A :NONAME body has no header and leaves defining_ unset. kLast then belongs to some
         // other word, whose count byte must not be touched.
         if (f.defining_) f.memory_[f.cell(kLast)] &= static_cast<std::uint8_t>(~kSmudgeFlag);
         f.defining_ = false;
         f.setCell(kState, 0);
     },
     kImmediate},
    {"CREATE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
     }},
    {"VARIABLE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.comma(0);
     },
     kAnsOnly},
    // fig-Forth: n VARIABLE name starts with n (0 when the stack is empty, as
    // programs written for the ANS board expect).
    {"VARIABLE",
     [](Forth& f) {
         // The value is taken before the name is parsed and the header built, so it does not
         // depend on what those steps do with the stack.
         const std::uint16_t initial = f.stack_.empty() ? 0 : f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.comma(initial);
     },
     kFigOnly},
    {"2VARIABLE",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVAR)"));
         f.comma(0);
         f.comma(0);
     }},
    {"CONSTANT",
     [](Forth& f) {
         // Both steps that can fail, taking the value and reading the name, come before
         // createHeader. An error in either leaves no half-made constant in the dictionary.
         const std::uint16_t v = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOCON)"));
         f.comma(v);
     }},
    {"2CONSTANT",
     [](Forth& f) {
         f.need(2);
         // The high cell of a double lies on top, so it is popped first, and it is also stored
         // first. The double 0x00012345 becomes the cells 0x0001 and 0x2345 in the parameter
         // field.
         const std::uint16_t high = f.pop(), low = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DO2CON)"));
         f.comma(high);
         f.comma(low);
     }},
    {"VALUE",
     [](Forth& f) {
         const std::uint16_t v = f.pop();
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DOVALUE)"));
         f.comma(v);
     }},
    {"TO",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         if (f.Compiling()) {
             // Locals are tried before the dictionary, so inside a definition a local hides a word
             // of the same name. What is compiled is its slot number, not an address.
             if (const auto slot = f.localSlot(name)) {
                 f.compileNamed("(LOCAL!)");
                 f.comma(*slot);
                 return;
             }
         }
         const auto xt = f.findName(name, nullptr);
         // A double value needs two cells stored, which storeIntoNamed does not do, so this kind
         // is handled before the single-cell case.
         if (xt && f.cell(*xt) == f.tokenOf("(DO2VALUE)")) {
             if (f.Compiling()) {
                 f.compileNamed("(2TO)");
                 f.comma(*xt);
             } else {
                 store2Value(f, *xt);
             }
             return;
         }
         storeIntoNamed(f, name, "(DOVALUE)", "not a value");
     },
     kImmediate},
    {"DEFER",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         f.createHeader(name, f.tokenOf("(DODEFER)"));
         // The cell holds a valid execution token from the start, so the word can be executed even
         // before IS has given it an action.
         f.comma(f.xtOf("(UNSET)"));
     }},
    {"IS",
     [](Forth& f) {
         storeIntoNamed(f, std::string(f.parseNameOrFail()), "(DODEFER)", "not deferred");
     },
     kImmediate},
    {"UNUSED",
     [](Forth& f) {
         const std::uint16_t end = f.type_ == BoardType::Kel7731Fig ? 0xA000 : 0xFB80;
         // The comparison keeps the unsigned difference from wrapping. On the fig board HERE at
         // 0x9000 gives 0x1000, while HERE at or beyond the end gives 0.
         f.push(f.here() < end ? static_cast<std::uint16_t>(end - f.here()) : 0);
     }},
    {"DOES>",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileNamed("(DOES>)");
     },
     kImmediate},
    {"IMMEDIATE", [](Forth& f) { f.memory_[f.cell(kLast)] |= kImmediateFlag; }},
    {"RECURSE",
     [](Forth& f) {
         onlyCompiling(f);
         // The code field comes from the newest definition and not from a name lookup, because the
         // name is still smudged at this point.
         f.comma(f.lastCodeField());
     },
     kImmediate},
    {"FORGET",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         const auto xt = f.findName(name, nullptr);
         // Set before both checks, so that "not found" and "protected" each name the word to be
         // forgotten and not FORGET.
         f.currentWord_ = name;
         if (!xt) throw ForthError{"not found"};
         // fig's FENCE (0 on the ANS board) may protect more than the kernel.
         if (*xt < kKernelEnd || static_cast<std::uint16_t>(*xt + 2) < f.cell(kFence))
             throw ForthError{"protected"};
         std::uint16_t nfa = f.cell(f.cell(kCurrent));
         for (int guard = 0; nfa != 0 && guard < 20000; ++guard) {
             const std::uint16_t link =
                 static_cast<std::uint16_t>(nfa + 1 + (f.memory_[nfa] & kLengthMask));
             if (f.nameToCodeField(nfa) == *xt) {
                 // The list head moves to the word before the forgotten one, which drops it and
                 // all newer words of this list in one store. With C, B, A from newest to oldest,
                 // FORGET B leaves A as the newest.
                 f.setCell(f.cell(kCurrent), f.cell(link));
                 // HERE goes back to the name field, the start of the header, so the next
                 // definition overwrites the forgotten words.
                 f.setCell(kDp, nfa);
                 return;
             }
             nfa = f.cell(link);
         }
     }},

    {"CFA", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 2); }},
    {"LFA", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.top() - 4); }},
    {"NFA", [](Forth& f) { f.top() = nameOf(f, static_cast<std::uint16_t>(f.top() - 2)); }},
    {"PFA", [](Forth& f) { f.top() = static_cast<std::uint16_t>(f.nameToCodeField(f.top()) + 2); }},
};

// Compiler state and literals.
const Forth::Primitive Forth::Words::kCompilerState[] = {
    {"[", [](Forth& f) { f.setCell(kState, 0); }, kImmediate},
    {"]", [](Forth& f) { f.setCell(kState, 0xFFFF); }},
    {"LITERAL",
     [](Forth& f) {
         onlyCompiling(f);
         f.compileLiteral(f.pop());
     },
     kImmediate},
    {"2LITERAL",
     [](Forth& f) {
         onlyCompiling(f);
         f.need(2);
         const std::uint16_t high = f.pop(), low = f.pop();
         // The low cell is compiled first so that at run time the high cell ends up on top, as a
         // double requires.
         f.compileLiteral(low);
         f.compileLiteral(high);
     },
     kImmediate},
    {"'",
     [](Forth& f) {
         const std::string name(f.parseNameOrFail());
         const auto xt = f.findName(name, nullptr);
         if (!xt) {
             f.currentWord_ = name;
             throw ForthError{"not found"};
         }
         // On boards where this holds the result is the code field address. On the others it is
         // the parameter field, two bytes further on, and words such as CFA and NFA count from
         // there.
         if (TickGivesCodeField(f.type_)) {
             f.push(*xt);
         } else if (f.Compiling()) {
             // fig-Forth's ' is immediate: in a definition it compiles the address.
             f.compileLiteral(static_cast<std::uint16_t>(*xt + 2));
         } else {
             f.push(static_cast<std::uint16_t>(*xt + 2));
         }
     },
     kImmediateOnFig},
    {"[']",
     [](Forth& f) {
         onlyCompiling(f);
         const std::string name(f.parseNameOrFail());
         const auto xt = f.findName(name, nullptr);
         if (!xt) {
             f.currentWord_ = name;
             throw ForthError{"not found"};
         }
         // Gives the same address as ' on the same board, so a program may use either form.
         f.compileLiteral(TickGivesCodeField(f.type_) ? *xt : static_cast<std::uint16_t>(*xt + 2));
     },
     kImmediate},
    {"POSTPONE",
     [](Forth& f) {
         onlyCompiling(f);
         const std::string name(f.parseNameOrFail());
         bool immediate = false;
         const auto xt = f.findName(name, &immediate);
         if (!xt) {
             f.currentWord_ = name;
             throw ForthError{"not found"};
         }
         // An immediate word is compiled directly and so runs when the new word runs. For any
         // other word COMPILE is put in front: when the new word runs, it appends the following
         // cell to the definition being built at that time.
         if (immediate) {
             f.comma(*xt);
         } else {
             f.compileNamed("COMPILE");
             f.comma(*xt);
         }
     },
     kImmediate},
    {"[COMPILE]",
     [](Forth& f) {
         onlyCompiling(f);
         const std::string name(f.parseNameOrFail());
         const auto xt = f.findName(name, nullptr);
         if (!xt) {
             f.currentWord_ = name;
             throw ForthError{"not found"};
         }
         // No test for immediate is made: the word is compiled as it is, which matters for words
         // that would otherwise run now.
         f.comma(*xt);
     },
     kImmediate},
    {"FIND",
     [](Forth& f) {
         const std::uint16_t counted = f.top();
         bool immediate = false;
         const auto xt = f.findName(
             f.stringAt(static_cast<std::uint16_t>(counted + 1), f.memory_[counted]), &immediate);
         if (!xt) {
             f.push(0);
             return;
         }
         // The string address is replaced by the execution token, with 1 on top for an immediate
         // word and -1 (0xFFFF) for others. When nothing is found the address stays, with 0 above
         // it.
         f.top() = *xt;
         f.push(immediate ? 1 : 0xFFFF);
     }},
};

// Parsing.
const Forth::Primitive Forth::Words::kParsing[] = {
    {"WORD",
     [](Forth& f) {
         const char delimiter = static_cast<char>(f.pop());
         const std::uint16_t source = f.cell(kSourceAddress);
         const std::uint16_t length = f.cell(kSourceLength);
         std::uint16_t in = f.cell(kToIn);
         // Leading delimiters are skipped, which PARSE does not do. When the delimiter is a blank,
         // control characters below it are skipped too.
         while (in < length &&
                (f.memory_[static_cast<std::uint16_t>(source + in)] ==
                     static_cast<std::uint8_t>(delimiter) ||
                 (delimiter == ' ' && f.memory_[static_cast<std::uint16_t>(source + in)] < ' ')))
             ++in;
         // parse() starts at the stored input position, so the skipped part must be written back
         // first.
         f.setCell(kToIn, in);
         const std::string text(f.parse(delimiter));
         // The length has to fit the single count byte, so longer text is cut to 255 characters.
         const std::size_t n = std::min<std::size_t>(text.size(), 255);
         f.memory_[kWordBuffer] = static_cast<std::uint8_t>(n);
         for (std::size_t i = 0; i < n; ++i)
             f.memory_[kWordBuffer + 1 + i] = static_cast<std::uint8_t>(text[i]);
         // A blank follows the text but is not included in the count.
         f.memory_[kWordBuffer + 1 + n] = ' ';
         f.push(kWordBuffer);
     }},
    {"PARSE", [](Forth& f) { pushText(f, f.parse(static_cast<char>(f.pop()))); }},
    {"PARSE-NAME", [](Forth& f) { pushText(f, f.parseName()); }},
    {"SOURCE",
     [](Forth& f) {
         f.push(f.cell(kSourceAddress));
         f.push(f.cell(kSourceLength));
     }},
    {"SOURCE-ID", [](Forth& f) { f.push(f.cell(kSourceId)); }},
    {"EVALUATE",
     [](Forth& f) {
         f.need(2);
         const std::uint16_t n = f.pop(), a = f.pop();
         // The sum is computed as int and cannot wrap. 0xFFF0 with length 0x10 ends exactly at the
         // top of memory and passes; length 0x11 is refused.
         if (a + n > 0x10000) throw ForthError{"bad address"};
         f.evaluate(a, n);
     }},
    {"CHAR", [](Forth& f) { f.push(static_cast<std::uint8_t>(f.parseNameOrFail()[0])); }},
    {"[CHAR]",
     [](Forth& f) {
         onlyCompiling(f);
         // Taking the first character relies on parseNameOrFail throwing instead of returning an
         // empty name.
         f.compileLiteral(static_cast<std::uint8_t>(f.parseNameOrFail()[0]));
     },
     kImmediate},
    {"(",
     [](Forth& f) {
         f.parse(')');
         // Only text read from the link: a comment in EVALUATE ends with its string.
         f.commentOpen_ = !f.delimiterFound_ && f.cell(kSourceId) == 0;
     },
     kImmediate},
    // In a screen being loaded the comment ends with its line of 64 characters.
    {"\\",
     [](Forth& f) {
         const std::uint16_t end = f.cell(kSourceLength);
         const std::uint16_t in = f.cell(kToIn);
         const int at = in - (f.delimiterFound_ ? 2 : 1);  // where the \ stands
         const std::uint16_t lineEnd = static_cast<std::uint16_t>((at < 0 ? 0 : at) / 64 * 64 + 64);
         // Outside a screen, or when the line end is not before the end of the source, the rest of
         // the input is dropped.
         f.setCell(kToIn, f.cell(kBlk) != 0 && lineEnd < end ? lineEnd : end);
     },
     kImmediate},
    {".(", [](Forth& f) { f.type(f.parse(')')); }, kImmediate},
    {".\"",
     [](Forth& f) {
         const std::string text(f.parse('"'));
         if (f.Compiling()) {
             // The text is laid into the definition right after this token, so the run-time word
             // finds it there and execution has to continue behind it.
             f.compileNamed("(.\")");
             f.compileString(text);
         } else {
             f.type(text);
         }
     },
     kImmediate},
    {"S\"", [](Forth& f) { compileOrBufferString(f, std::string(f.parse('"'))); }, kImmediate},
    {"C\"",
     [](Forth& f) {
         onlyCompiling(f);
         const std::string text(f.parse('"'));
         f.compileNamed("(C\")");
         f.compileString(text);
     },
     kImmediate},
    {"ABORT\"",
     [](Forth& f) {
         onlyCompiling(f);
         const std::string text(f.parse('"'));
         f.compileNamed("(ABORT\")");
         f.compileString(text);
     },
     kImmediate},
};

// Conditional interpretation; the skipping itself is done by the interpreter.
const Forth::Primitive Forth::Words::kConditional[] = {
    {"[IF]",
     [](Forth& f) {
         // A true flag changes nothing and the words that follow are interpreted. An [ELSE]
         // reached that way ends the true part, so it always starts skipping, and a [THEN] that is
         // executed has nothing to do.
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
         // The cell of the IF must come off before forwardBranch pushes the new one on top of it.
         const std::uint16_t orig = tagged(f, kOrig);
         forwardBranch(f, "(BRANCH)");
         // Patched after the branch is compiled, so the false path lands behind it. With IF at
         // 0x5000 and one word between, the branch is at 0x5006, its operand at 0x5008, and the
         // cell at 0x5002 receives 0x500A.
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
         // A backward target is already known, so it is compiled at once and nothing is left to
         // patch.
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
         // The loop start goes back on top of the new forward branch. REPEAT needs it first and
         // the exit second; a further WHILE also finds it where it expects it.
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
         // Filled in after the jump back is compiled, so a failed WHILE test continues behind the
         // loop.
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
         // A filler, since tagged() takes an address along with every tag.
         f.push(0);
         f.push(kCaseTag);
     },
     kImmediate},
    {"OF",
     [](Forth& f) {
         onlyCompiling(f);
         // OVER keeps the selector for the next OF if the comparison fails.
         f.compileNamed("OVER");
         f.compileNamed("=");
         f.compileNamed("(0BRANCH)");
         f.push(f.here());
         f.comma(0);
         f.push(kOfTag);
         // Stands behind the branch, so the selector is dropped only on a match.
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
         // The exit branch is already compiled here, so a failed comparison skips it and reaches
         // the next OF or the default part.
         f.setCell(of, f.here());
         f.push(exit);
         f.push(kEndOfTag);
     },
     kImmediate},
    {"ENDCASE",
     [](Forth& f) {
         onlyCompiling(f);
         // Drops the selector when no OF matched. The exits are patched to the address after this
         // DROP, because a matching OF has already removed the selector.
         f.compileNamed("DROP");
         while (!f.stack_.empty() && f.stack_.back() == kEndOfTag) {
             f.pop();
             f.setCell(f.pop(), f.here());
         }
         // If an OF without ENDOF is still open, the loop above stops at its tag and this call
         // reports the structure.
         tagged(f, kCaseTag);
     },
     kImmediate},
};

void Forth::Words::AddControlWords(std::vector<Primitive>& to) {
    Append(to, kDefining);
    Append(to, kCompilerState);
    Append(to, kParsing);
    Append(to, kConditional);
    Append(to, kControl);
}

// Kernel words written in Forth: they run in the inner interpreter, so ACCEPT
// can wait in KEY for the next byte like any user program.
void Forth::compileKernelSource() {
    // ACCEPT keeps the start, the end and the current address on the stack; characters past the
    // end are neither echoed nor stored, and the count is current minus start. >NUMBER folds lower
    // case to upper, turns the character into a digit and stops at one not below BASE. In base 16,
    // 1 followed by F gives 1 * 16 + 15 = 31. The upper limit of WITHIN is exclusive, hence the
    // characters just after 9, Z and z.
    static const char* const kSource[] = {
        ": ACCEPT ( addr n -- n2 ) OVER + OVER",
        "  BEGIN KEY DUP 13 <> WHILE",
        "    DUP 8 = OVER 127 = OR IF DROP 2 PICK OVER U< IF 1- 8 EMIT SPACE 8 EMIT THEN",
        "    ELSE DUP BL < IF DROP ELSE",
        "      >R 2DUP U> IF R@ EMIT R@ OVER C! 1+ THEN R> DROP THEN",
        "    THEN",
        "  REPEAT DROP NIP SWAP - ;",
        ": EXPECT ( addr n -- ) ACCEPT SPAN ! ;",
        ": >NUMBER ( ud addr n -- ud' addr' n' )",
        "  BEGIN DUP WHILE",
        "    OVER C@ DUP [CHAR] a [CHAR] { WITHIN IF 32 - THEN",
        "    DUP [CHAR] 0 [CHAR] : WITHIN IF [CHAR] 0 -",
        "    ELSE DUP [CHAR] A [CHAR] [ WITHIN IF 55 - ELSE DROP EXIT THEN THEN",
        "    DUP BASE @ U< 0= IF DROP EXIT THEN",
        "    >R 2SWAP BASE @ * SWAP BASE @ UM* ROT + R> M+ 2SWAP",
        "    1 /STRING",
        "  REPEAT ;",
        // The fig-Forth names of words the boards' older programs use.
        ": MINUS NEGATE ;  : DMINUS DNEGATE ;  : S->D S>D ;  : -DUP ?DUP ;",
        ": U* UM* ;  : U/ UM/MOD ;  : ?TERMINAL KEY? ;  : VLIST WORDS ;",
        ": <BUILDS CREATE ;  : ENDIF POSTPONE THEN ; IMMEDIATE",
        ": TOGGLE ( addr b -- ) OVER C@ XOR SWAP C! ;",
        ": ID. ( nfa -- ) COUNT 31 AND TYPE SPACE ;",
        ": BUFFER: ( n \"name\" -- ) CREATE ALLOT ;",
        ": MS ( n -- ) DROP ;  \\ simulated time passes at once",
    };
    // The ANS board's words of the optional word sets that are shortest in Forth.
    static const char* const kAnsSource[] = {
        ": DEFER! ( xt2 xt1 -- ) >BODY ! ;  : DEFER@ ( xt1 -- xt2 ) >BODY @ ;",
        ": ACTION-OF STATE @ IF POSTPONE ['] POSTPONE DEFER@ ELSE ' DEFER@ THEN ; IMMEDIATE",
        ": DMAX ( d1 d2 -- d3 ) 2OVER 2OVER D< IF 2SWAP THEN 2DROP ;",
        ": DMIN ( d1 d2 -- d3 ) 2OVER 2OVER D< 0= IF 2SWAP THEN 2DROP ;",
        ": 2ROT ( x1 x2 x3 x4 x5 x6 -- x3 x4 x5 x6 x1 x2 ) 2>R 2SWAP 2R> 2SWAP ;",
        ": BEGIN-STRUCTURE ( \"name\" -- addr 0 ) CREATE HERE 0 0 , DOES> @ ;",
        ": END-STRUCTURE ( addr n -- ) SWAP ! ;",
        ": +FIELD ( n1 n2 \"name\" -- n3 ) CREATE OVER , + DOES> @ + ;",
        ": FIELD: ( n1 \"name\" -- n2 ) ALIGNED 2 +FIELD ;  : CFIELD: 1 +FIELD ;",
        // A control-flow item is two cells on the data stack: an address and its tag.
        ": CS-PICK ( u -- ) 2* 1+ DUP >R PICK R> PICK ;",
        ": CS-ROLL ( u -- ) 2* 1+ DUP >R ROLL R> ROLL ;",
        ": SAVE-INPUT ( -- addr n in id 4 ) SOURCE >IN @ SOURCE-ID 4 ;",
        ": RESTORE-INPUT ( xn .. x1 n -- flag ) DUP 4 <> IF 0 ?DO DROP LOOP TRUE EXIT THEN",
        "  DROP SOURCE-ID <> >R >R SOURCE D= 0= R> SWAP R> OR IF DROP TRUE EXIT THEN",
        "  >IN ! FALSE ;",
        // The next line from the link becomes the input; EVALUATE has no next line.
        ": REFILL ( -- flag ) SOURCE-ID IF FALSE EXIT THEN TIB 255 ACCEPT (REFILLED) TRUE ;",
    };
    // >NUMBER needs /STRING, which is defined first.
    static const char* const kPrelude[] = {
        ": /STRING ( addr n k -- addr' n' ) ROT OVER + -ROT - ;",
    };
    compileSource(kPrelude, std::size(kPrelude));
    compileSource(kSource, std::size(kSource));
    // Comes last because REFILL uses ACCEPT. CS-PICK turns an item number into a cell index: item
    // 1 gives 2 * 1 + 1 = 3, which picks the address, and the same index then picks its tag since
    // the stack has grown by one.
    if (TickGivesCodeField(type_)) compileSource(kAnsSource, std::size(kAnsSource));
}

void Forth::compileSource(const char* const* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // A definition may span several lines: the compile state and the control cells on the
        // stack carry over from one BeginLine to the next.
        BeginLine(lines[i]);
        // Each line must finish within this budget. An error, a wait for a key or running out of
        // steps all stop the start-up with an exception that carries the output so far.
        if (Run(100000) != LineResult::Finished)
            throw std::logic_error("kernel source failed: " + TakeOutput());
    }
}

}  // namespace kel::sim
