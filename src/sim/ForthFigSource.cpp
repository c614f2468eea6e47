// The fig words made after the kernel source: fig's names of kernel
// primitives, the null word, the words fig writes in Forth, and the
// cold-start values of its origin area; on the ANS board, CONVERT and QUERY.
// BACK compiles a target address, as the branches of this board hold one
// where the hardware's hold an offset.
#include "sim/Forth.h"

#include "sim/ForthLayout.h"
#include "sim/ForthWordTables.h"

#include <iterator>
#include <string_view>

namespace kel::sim {

using namespace layout;

namespace {

// fig-Forth's names of the kernel's primitives: the same token under the fig name.
struct Alias {
    const char* name;
    const char* primitive;
};
constexpr Alias kFigAliases[] = {
    {"LIT", "(LIT)"}, {"BRANCH", "(BRANCH)"}, {"0BRANCH", "(0BRANCH)"}, {"R", "R@"},
    {"M/", "SM/REM"}, {"END", "UNTIL"},       {"(;CODE)", "(DOES>)"},
};

}  // namespace

// After the kernel source: the fig names of kernel primitives, the null
// word, the words written in Forth, and the state COLD starts with.
void Forth::Words::InstallFigWords(Forth& f) {
    if (TickGivesCodeField(f.type_)) {
        static const char* const kAnsSource[] = {
            ": CONVERT ( ud1 addr1 -- ud2 addr2 ) CHAR+ 65535 >NUMBER DROP ;",
            ": QUERY ( -- ) TIB DUP 255 ACCEPT (QUERY) ;",
        };
        f.CompileSource(kAnsSource, std::size(kAnsSource));
        return;
    }
    for (const Alias& alias : kFigAliases) {
        const std::uint16_t token = f.TokenOf(alias.primitive);
        f.CreateHeader(alias.name, token);
        if (f.primitives_[token].flags & kImmediate) f.memory_[f.Cell(kLast)] |= kImmediateFlag;
    }
    f.CreateHeader(std::string_view("\0", 1), f.TokenOf("(NULL-WORD)"));
    f.memory_[f.Cell(kLast)] |= kImmediateFlag;

    f.SetCell(kS0, kDataStackImageEnd);
    f.SetCell(kR0, kReturnStackImageEnd);
    f.SetCell(kFigTib, kTib);
    f.SetCell(kWidth, kLengthMask);
    f.SetCell(kWarning, 0);
    f.SetCell(kFence, UserDictionaryStart(f.type_));
    f.Execute(f.XtOf("EMPTY-BUFFERS"));

    static const char* const kSource[] = {
        ": (ABORT) ( -- ) ABORT ;",
        ": !CSP ( -- ) SP@ CSP ! ;",
        ": ?CSP ( -- ) SP@ CSP @ - 20 ?ERROR ;",
        ": ?COMP ( -- ) STATE @ 0= 17 ?ERROR ;",
        ": ?EXEC ( -- ) STATE @ 18 ?ERROR ;",
        ": ?PAIRS ( n1 n2 -- ) - 19 ?ERROR ;",
        ": ?LOADING ( -- ) BLK @ 0= 22 ?ERROR ;",
        // Every push and pop checks the stacks, so nothing is left to find here.
        ": ?STACK ( -- ) ;",
        ": (NUMBER) ( d1 addr1 -- d2 addr2 )",
        "  BEGIN 1+ DUP >R C@ BASE @ DIGIT WHILE",
        "    SWAP BASE @ UM* DROP ROT BASE @ UM* D+ DPL @ 1+ IF 1 DPL +! THEN R>",
        "  REPEAT R> ;",
        ": QUERY ( -- ) TIB @ DUP 80 ACCEPT (QUERY) ;",
        ": +- ( n1 n2 -- n3 ) 0< IF MINUS THEN ;",
        ": D+- ( d1 n -- d2 ) 0< IF DMINUS THEN ;",
        ": M/MOD ( ud1 u2 -- u3 ud4 ) >R 0 R@ UM/MOD R> SWAP >R UM/MOD R> ;",
        ": DLITERAL ( d -- ) STATE @ IF POSTPONE 2LITERAL THEN ; IMMEDIATE",
        ": BACK ( addr -- ) , ;",
        ": +BUF ( addr1 -- addr2 f ) B/BUF 4 + + DUP LIMIT = IF DROP FIRST THEN DUP PREV @ - ;",
        ": (LINE) ( n1 n2 -- addr count ) >R C/L B/BUF */MOD R> B/SCR * + BLOCK + C/L ;",
        ": .LINE ( line screen -- ) (LINE) -TRAILING TYPE ;",
        ": LIST ( n -- ) DECIMAL CR DUP SCR ! .\" SCR # \" .",
        "  16 0 DO CR I 3 .R SPACE I SCR @ .LINE ?TERMINAL IF LEAVE THEN LOOP CR ;",
        ": INDEX ( from to -- ) CR 1+ SWAP DO CR I 3 .R SPACE 0 I .LINE",
        "  ?TERMINAL IF LEAVE THEN LOOP ;",
        ": TRIAD ( n -- ) 3 / 3 * 3 OVER + SWAP DO CR I LIST ?TERMINAL IF LEAVE THEN LOOP",
        "  CR 15 MESSAGE CR ;",
        ": TASK ( -- ) ;",
    };
    f.CompileSource(kSource, std::size(kSource));

    // The origin area as fig lays it out: newest word, backspace, user area,
    // S0, R0, TIB, WIDTH, WARNING, FENCE, DP and VOC-LINK after COLD.
    const std::uint16_t coldValues[] = {
        f.Cell(kForthHead),
        8,
        kUserArea,
        kDataStackImageEnd,
        kReturnStackImageEnd,
        kTib,
        kLengthMask,
        0,
        UserDictionaryStart(f.type_),
        UserDictionaryStart(f.type_),
        0,
    };
    std::uint16_t at = kOrigin + 0x0C;
    for (std::uint16_t v : coldValues) {
        f.SetCell(at, v);
        at = static_cast<std::uint16_t>(at + 2);
    }
}

}  // namespace kel::sim
