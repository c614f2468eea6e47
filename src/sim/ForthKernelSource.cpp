// The part of the kernel written in Forth itself: these words run in the
// inner interpreter, so that ACCEPT can wait in KEY for the next byte like
// any user program.
#include "sim/Forth.h"

#include <iterator>
#include <stdexcept>

namespace kel::sim {

void Forth::CompileKernelSource() {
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
    CompileSource(kPrelude, std::size(kPrelude));
    CompileSource(kSource, std::size(kSource));
    if (TickGivesCodeField(type_)) CompileSource(kAnsSource, std::size(kAnsSource));
}

void Forth::CompileSource(const char* const* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        BeginLine(lines[i]);
        if (Run(100000) != LineResult::Finished)
            throw std::logic_error("kernel source failed: " + TakeOutput());
    }
}

}  // namespace kel::sim
