// The simulated board's Forth, in-process: each case sends a few lines and
// compares what the last one printed (or the error it reported).
#include "sim/Board.h"
#include "sim/Reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kel::sim::Board;
using kel::sim::BoardType;
using kel::sim::SplitReply;

namespace {

// One table row, filled by position in braces. Because ok defaults to true, rows that end at the
// prompt leave it out and rows that expect an error end in false.
struct Case {
    const char* name;
    std::vector<std::string> setup;  // lines sent first; none may fail
    std::string line;
    // The echo of the line is not part of this, but the space that . prints after a number is, so
    // 42 . gives "42 " with its trailing blank. Output printed before an error stays in front of
    // the error text, as in "1 A2 ?  - not found".
    std::string response;  // what the last line prints before " ok" (or its error text)
    bool ok = true;        // the last line ends at the prompt
};

// Runs one row on a board of its own, so definitions, BASE and stack contents left by one row
// cannot reach the next. Within a row they do carry over from the setup lines to the tested line.
// A failed ASSERT returns from this function only, so the caller's loop still goes on to the
// remaining rows.
void Check(BoardType type, const Case& c) {
    Board board(type);
    for (const std::string& line : c.setup) {
        const std::string raw = board.Feed(line + "\r");
        // The prompt is deliberately not required here: a setup line may end inside an open
        // definition, such as ": LONG", which the board answers without ok. The error mark is
        // therefore searched for in the raw reply.
        ASSERT_TRUE(SplitReply(line, raw).wellFormed && raw.find(" ?  - ") == std::string::npos)
            << c.name << ": setup line '" << line << "' -> " << raw;
    }
    const std::string raw = board.Feed(c.line + "\r");
    // For the line "5 ." the raw reply is "5 . 5  ok" and a line end; the split takes off the echo
    // and the prompt and leaves "5 " with ok true.
    const auto reply = SplitReply(c.line, raw);
    // The comparisons below mean something only if the reply could be split, so this one stops the
    // row. They are EXPECTs, so a wrong text and a wrong ending are both reported.
    ASSERT_TRUE(reply.wellFormed) << c.name << ": " << raw;
    EXPECT_EQ(reply.response, c.response) << c.name;
    EXPECT_EQ(reply.ok, c.ok) << c.name << ": " << raw;
}

}  // namespace

TEST(SimForth, NumbersInBaseWithPrefixesAndDoubles) {
    // Cells are 16 bits and print signed: 70000 - 65536 gives 4464, and 65535 gives -1. A number
    // with a point becomes a double with the point ignored, high cell on top: 1710.04 is 171004 =
    // 2 * 65536 + 39932, so SWAP U. prints the low cell 39932 first and . then prints 2.
    const std::vector<Case> cases = {
        {"decimal", {}, "42 . -42 .", "42 -42 "},
        {"hex base", {"HEX"}, "FF . -A . 10 DECIMAL .", "FF -A 16 "},
        {"dollar prefix", {}, "$FF . $-10 .", "255 -16 "},
        {"other prefixes", {"HEX"}, "#10 . %101 . 'A' .", "A 5 41 "},
        {"binary base", {"2 BASE !"}, "101 . DECIMAL", "101 "},
        {"wraps to 16 bits", {}, "65535 . 32768 . 70000 .", "-1 -32768 4464 "},
        {"double with point", {}, "1710.04 D. 1710.04 SWAP U. .", "171004 39932 2 "},
        {"double at the end", {}, "123. D. -5. D.", "123 -5 "},
        {"not a number", {}, "12Z4", "12Z4 ?  - not found", false},
        {"digit out of base", {"HEX"}, "G", "G ?  - not found", false},
    };
    for (const Case& c : cases) Check(BoardType::Kel4810Ans, c);
}

TEST(SimForth, StackArithmeticAndLogic) {
    // Results print from the top of the stack down, so they read in reverse of the stack order.
    // Division truncates toward zero (-7 3 / is -2, remainder -1), while 2/ rounds down (-5
    // becomes -3). RSHIFT brings in zeros, so hex 8000 shifted by 15 is 1. UM/MOD leaves the
    // quotient above the remainder: 100000 by 7 prints 14285, then 5. The error rows expect the
    // name of the word that failed, not of the last word on the line.
    const std::vector<Case> cases = {
        {"dup drop swap over",
         {},
         "1 2 SWAP . . 3 DUP . . 4 5 OVER . . . 6 7 DROP .",
         "1 2 3 3 4 5 4 6 "},
        {"rot nip tuck pick roll",
         {},
         "1 2 3 ROT . . . 1 2 NIP . 1 2 TUCK . . . 9 8 7 2 PICK . 2 ROLL . . .",
         "1 3 2 2 2 1 2 9 9 7 8 "},
        {"?dup and depth", {}, "0 ?DUP DEPTH . 5 ?DUP DEPTH . . .", "1 3 5 5 "},
        {"two-cell stack words",
         {},
         "1 2 3 4 2SWAP . . . . 1 2 2DUP . . . . 1 2 3 4 2OVER . . 2DROP 2DROP",
         "2 1 4 3 2 1 2 1 2 1 "},
        {"return stack", {}, ": T >R 1 R@ R> + ; 5 T . .", "10 1 "},
        {"arithmetic",
         {},
         "7 3 + . 7 3 - . 7 3 * . 7 3 / . 7 3 MOD . -7 3 / . -7 3 MOD .",
         "10 4 21 2 1 -2 -1 "},
        {"/mod */ */mod",
         {},
         "17 5 /MOD . . 1000 30 7 */ . 100 200 33 */MOD . .",
         "3 2 4285 606 2 "},
        {"negate abs min max",
         {},
         "5 NEGATE . -5 ABS . 3 9 MIN . 3 9 MAX . -3 -9 MAX .",
         "-5 5 3 9 -3 "},
        {"increments", {}, "5 1+ . 5 1- . 5 2+ . 5 2- . 5 2* . -5 2/ .", "6 4 7 3 10 -3 "},
        {"shifts", {"HEX"}, "1 F LSHIFT U. 8000 F RSHIFT . FF 4 LSHIFT .", "8000 1 FF0 "},
        {"logic", {}, "12 10 AND . 12 10 OR . 12 10 XOR . 0 INVERT .", "8 14 6 -1 "},
        {"comparison",
         {},
         "1 2 < . 2 1 < . 1 2 > . 3 3 = . 3 4 <> . -1 1 U< . -1 1 U> . 0 0= . -4 0< . 4 0> .",
         "-1 0 0 -1 -1 0 -1 -1 -1 -1 "},
        {"within true false", {}, "5 1 10 WITHIN . 10 1 10 WITHIN . TRUE . FALSE .", "-1 0 -1 0 "},
        {"mixed and double",
         {},
         "300 300 UM* D. -300 300 M* D. 100000. 7 UM/MOD . . 5 S>D D.",
         "90000 -90000 14285 5 5 "},
        {"double arithmetic",
         {},
         "100000. 23456. D+ D. 100000. 23456. D- D. -5. DABS D. 7. DNEGATE D.",
         "123456 76544 5 -7 "},
        {"division by zero", {}, "1 0 MOD", "MOD ?  - division by zero", false},
        {"stack underflow", {}, "1 +", "+ ?  - stack empty", false},
    };
    for (const Case& c : cases) Check(BoardType::Kel4810Ans, c);
}

TEST(SimForth, MemoryAndDictionaryWords) {
    // The high byte of a cell comes first, so 258 is stored as 1, 2, and a double keeps its high
    // cell at the lower address: 1234567 / 65536 gives the 18 that E @ reads. C, adds no padding,
    // hence 2 + 2 + 1 + 4 = 9 bytes in T. The expected FILL result is built with an explicit
    // length of 8, since a plain literal would be cut at its first zero byte.
    const std::vector<Case> cases = {
        {"variable fetch store", {"VARIABLE V"}, "V @ . 7 V ! V @ . 3 V +! V ? ", "0 7 10 "},
        {"bytes",
         {"VARIABLE V"},
         "HEX 1234 V ! V C@ . V 1+ C@ . 56 V C! V @ . DECIMAL",
         "12 34 5634 "},
        {"big-endian cells", {"CREATE B 2 ALLOT"}, "258 B ! B C@ . B 1+ C@ .", "1 2 "},
        {"comma and allot",
         {"CREATE T 1 , 2 , 3 C, 4 ALLOT"},
         "T @ . T 2 + @ . T 4 + C@ . HERE T - .",
         "1 2 3 9 "},
        {"cells chars", {}, "3 CELLS . 3 CHARS . 10 CELL+ . 10 CHAR+ .", "6 3 12 11 "},
        {"constant", {"99 CONSTANT C"}, "C . C 1+ .", "99 100 "},
        {"2constant 2variable",
         {"1234567. 2CONSTANT D", "2VARIABLE E"},
         "D D. D E 2! E 2@ D. E @ .",
         "1234567 1234567 18 "},
        {"value and to", {"5 VALUE X", ": SETX TO X ;"}, "X . 8 TO X X . 11 SETX X .", "5 8 11 "},
        {"to needs a value", {"VARIABLE V"}, "1 TO V", "V ?  - not a value", false},
        {"fill move erase",
         {"CREATE S 8 ALLOT"},
         "S 8 CHAR * FILL S 2 + 3 ERASE S 1+ S 5 + 2 MOVE S 8 TYPE",
         std::string("**\0\0\0*\0*", 8)},
        {"count and type",
         {": HI S\" Hello\" ; CREATE CS 5 C, CHAR a C, CHAR b C,"},
         "HI TYPE CS COUNT . C@ EMIT",
         "Hello5 a"},
        {"here and allot", {"HERE 10 ALLOT HERE SWAP - CONSTANT GROWN"}, "GROWN .", "10 "},
        {"create does", {": DOUBLER CREATE , DOES> @ 2* ;", "21 DOUBLER D1"}, "D1 .", "42 "},
        {"does child body",
         {": KEEPER CREATE 0 , DOES> ;", "KEEPER K"},
         "5 K ! K @ . ' K >BODY K = .",
         "5 -1 "},
        {"execute and tick", {": ADD3 3 + ;"}, "4 ' ADD3 EXECUTE . ' ADD3 ' ADD3 = .", "7 -1 "},
        {"bracket tick", {": ADD3 3 + ;", ": RUN3 ['] ADD3 EXECUTE ;"}, "1 RUN3 .", "4 "},
        {"find",
         {": ZZ ;", "CREATE NAME 2 C, CHAR Z C, CHAR Z C,"},
         "NAME FIND SWAP ' ZZ = . .",
         "-1 -1 "},
        {"immediate", {": NOW-ONE 1 ; IMMEDIATE", ": USE NOW-ONE LITERAL ;"}, "USE .", "1 "},
        {"postpone",
         {": MY-IF POSTPONE IF ; IMMEDIATE", ": T MY-IF 7 ELSE 8 THEN ;"},
         "0 T . 1 T .",
         "8 7 "},
        {"state while compiling",
         {": S? STATE @ ; IMMEDIATE"},
         ": T S? LITERAL ; T 0<> . S? .",
         "-1 0 "},
        {"forget", {": A1 1 ;", ": A2 2 ;"}, "FORGET A2 A1 . A2", "1 A2 ?  - not found", false},
        {"evaluate", {}, "S\" 2 3 +\" EVALUATE . S\" : E1 9 ;\" EVALUATE E1 .", "5 9 "},
    };
    for (const Case& c : cases) Check(BoardType::Kel4810Ans, c);
    Board board(BoardType::Kel4810Ans);
    board.Feed(": NEWEST ;\r");
    const std::string words = board.Feed("WORDS\r");
    // WORDS lists the newest definition first, so the name must follow the echo directly.
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(words.rfind("WORDS NEWEST ", 0), 0u) << words;
    for (const char* w : {"DUP", "CREATE", "DOES>", "KEY", "COLD"})
        EXPECT_NE(words.find(w), std::string::npos) << w;
}

TEST(SimForth, ControlStructures) {
    // +LOOP stops once the index crosses the limit, not only when it equals it: UP goes from 9 to
    // 12 past 10, and DN from 2 to -2 past 0. ?DO skips the body when both bounds are equal, so 0
    // L prints nothing. ENDCASE drops the top cell, which is why the default branch swaps its 99
    // beneath the selector. A missing THEN is noticed at the semicolon, so the error names ; and
    // not IF.
    const std::vector<Case> cases = {
        {"if else then",
         {": SIGN? DUP 0< IF DROP -1 ELSE 0> IF 1 ELSE 0 THEN THEN ;"},
         "-5 SIGN? . 0 SIGN? . 9 SIGN? .",
         "-1 0 1 "},
        {"begin until", {": DOWN BEGIN DUP . 1- DUP 0= UNTIL DROP ;"}, "3 DOWN", "3 2 1 "},
        {"begin while repeat",
         {": UPTO 0 BEGIN 2DUP > WHILE DUP . 1+ REPEAT 2DROP ;"},
         "3 UPTO",
         "0 1 2 "},
        {"begin again with exit",
         {": FIRST-BIG BEGIN 1+ DUP 100 > IF EXIT THEN AGAIN ;"},
         "95 FIRST-BIG .",
         "101 "},
        {"do loop i", {": L 5 0 DO I . LOOP ;"}, "L", "0 1 2 3 4 "},
        {"?do skips", {": L 0 ?DO I . LOOP ;"}, "0 L 2 L", "0 1 "},
        {"+loop both ways",
         {": UP 10 0 DO I . 3 +LOOP ;", ": DN 0 10 DO I . -4 +LOOP ;"},
         "UP DN",
         "0 3 6 9 10 6 2 "},
        {"nested loops j", {": T 3 1 DO 3 1 DO J 10 * I + . LOOP LOOP ;"}, "T", "11 12 21 22 "},
        {"leave", {": T 10 0 DO I 3 = IF LEAVE THEN I . LOOP 99 . ;"}, "T", "0 1 2 99 "},
        {"unloop exit", {": T 10 0 DO I 2 = IF UNLOOP EXIT THEN I . LOOP 99 . ;"}, "T", "0 1 "},
        {"recurse", {": FACT DUP 1 > IF DUP 1- RECURSE * THEN ;"}, "6 FACT .", "720 "},
        {"case",
         {": C CASE 1 OF 10 ENDOF 2 OF 20 ENDOF 99 SWAP ENDCASE ;"},
         "1 C . 2 C . 3 C .",
         "10 20 99 "},
        {"colon over lines", {": LONG", "1 2", "+ ;"}, "LONG .", "3 "},
        {"unbalanced", {}, ": BAD IF ;", "; ?  - unstructured", false},
        {"then without if", {}, ": BAD THEN ;", "THEN ?  - unstructured", false},
        {"compile only", {}, "IF", "IF ?  - compile only", false},
    };
    for (const Case& c : cases) Check(BoardType::Kel4810Ans, c);
}

TEST(SimForth, OutputAndComments) {
    // Pictured output is built from the right: two digits of 1234, then the comma (44), then the
    // remaining digits and the sign, giving -12,34. In .R the width counts the sign, so -7 in 4
    // columns gets two blanks. An open parenthesis comment or a skipped [ELSE] part carries on
    // over line ends, and .S shows the depth, then the cells from bottom to top.
    const std::vector<Case> cases = {
        {"emit type cr space", {}, "65 EMIT SPACE 66 EMIT 2 SPACES S\" xy\" TYPE", "A B  xy"},
        {"cr in the middle", {}, "1 . CR 2 .", "1 \r\n2 "},
        {"dot r and u dot r", {}, "7 4 .R -7 4 .R 7 3 U.R", "   7  -7  7"},
        {"u dot", {}, "-1 U. 0 U.", "65535 0 "},
        {"pictured", {}, "-1234 DUP ABS 0 <# # # 44 HOLD #S ROT SIGN #> TYPE", "-12,34"},
        {"pictured hex", {"HEX"}, "BEEF 0 <# #S #> TYPE DECIMAL", "BEEF"},
        {"dot quote", {": GREET .\" Hi there\" ;"}, "GREET .\" !\"", "Hi there!"},
        {"dot paren", {}, ".( shown now) 5 .", "shown now5 "},
        {"paren comment", {}, "1 ( 2 3 ) 4 + .", "5 "},
        {"backslash comment", {}, "1 2 + . \\ 99 .", "3 "},
        {"comment over lines", {"1 ( this comment", "goes on ) 2"}, "+ .", "3 "},
        {"dot s", {}, "1 -2 3 .S", "<3> 1 -2 3 "},
        {"depth", {}, "1 2 3 DEPTH .", "3 "},
        {"bracket if", {"0 [IF] 1 [ELSE] 2 [THEN]"}, ".", "2 "},
        {"bracket if over lines", {"1 [IF] 10", "[ELSE] 20", "[THEN]"}, ".", "10 "},
        {"char", {}, "CHAR Z . [CHAR] a", "90 [CHAR] ?  - compile only", false},
        {"abort quote",
         {": CHECK 0< ABORT\" negative\" ;"},
         "-1 CHECK",
         "CHECK ?  - negative",
         false},
    };
    for (const Case& c : cases) Check(BoardType::Kel4810Ans, c);
}

TEST(SimForth, FigBoardsShareTheLanguage) {
    // The fig boards differ in ' only; the rest of the language is the same.
    const std::vector<Case> cases = {
        {"colon and loop", {": SQS 5 0 DO I DUP * . LOOP ;"}, "SQS", "0 1 4 9 16 "},
        {"tick gives the parameter field", {"77 CONSTANT K"}, "' K @ .", "77 "},
        {"field words",
         {": W1 ;"},
         "' W1 CFA ' W1 2 - = . ' W1 LFA ' W1 4 - = . ' W1 NFA C@ .",
         "-1 -1 2 "},
        {"pfa from nfa", {"VARIABLE V"}, "' V NFA PFA V = .", "-1 "},
        {"latest", {": NEWEST ;"}, "LATEST COUNT TYPE", "NEWEST"},
    };
    // Both fig types must give the same answers. The field rows pin the header layout that CFA and
    // LFA rely on: the code field lies 2 bytes and the link 4 bytes before the parameter field,
    // and the name field starts with the count, 2 for W1.
    for (BoardType type : {BoardType::Kel4810Fig, BoardType::Kel7731Fig}) {
        for (const Case& c : cases) Check(type, c);
    }
}

TEST(SimForth, DeferredWordsUnusedAndDpl) {
    // DPL holds the number of digits after the point in the last number read: 2 for 1710.04, 0 for
    // "12." and -1 for a number without a point. IS works at the prompt and inside a definition,
    // where the change happens when that definition runs.
    const std::vector<Case> cases = {
        {"defer and is", {"DEFER GREET", ": HI .\" hi\" ;", "' HI IS GREET"}, "GREET", "hi"},
        {"is inside a definition",
         {"DEFER ACT", ": SET ['] DUP IS ACT ;", "SET"},
         "3 ACT . .",
         "3 3 "},
        {"unset deferred word",
         {"DEFER LATER"},
         "LATER",
         "LATER ?  - deferred word not set",
         false},
        {"is needs a deferred word", {"VARIABLE V"}, "' V IS V", "V ?  - not deferred", false},
        {"unused shrinks", {}, "UNUSED 100 ALLOT UNUSED - .", "100 "},
        {"unused on the KEL4810", {}, "UNUSED .", std::to_string(0xFB80 - 0x8800) + " "},
        {"dpl", {}, "1710.04 2DROP DPL ? 12. 2DROP DPL ? 5 DROP DPL ?", "2 0 -1 "},
    };
    for (const Case& c : cases) Check(BoardType::Kel4810Ans, c);
    // UNUSED on a fresh board is the end of the dictionary space minus its start, here 8192. The
    // start address matches the one the HERE query reports for this type.
    Check(BoardType::Kel7731Fig,
          {"unused on the KEL7731", {}, "UNUSED .", std::to_string(0xA000 - 0x8000) + " "});
}

TEST(SimForth, FigNamesOfOlderPrograms) {
    // TOGGLE flips the given bits of a byte, so 5 with mask 3 becomes 6. U/ leaves the quotient on
    // top: 90000 by 7 prints 12857, then 1. ID. adds a space after the name, unlike COUNT TYPE.
    const std::vector<Case> cases = {
        {"minus and dminus", {}, "5 MINUS . 7. DMINUS D. 3 S->D D.", "-5 -7 3 "},
        {"builds does", {": CONST <BUILDS , DOES> @ ;", "42 CONST ANSWER"}, "ANSWER .", "42 "},
        {"endif", {": POS? 0> IF 1 ELSE 0 ENDIF ;"}, "5 POS? . -5 POS? .", "1 0 "},
        {"toggle", {"CREATE F 5 C,"}, "F 3 TOGGLE F C@ .", "6 "},
        {"id dot", {": NAMED ;"}, "LATEST ID.", "NAMED "},
        {"u star u slash", {}, "300 300 U* 7 U/ . .", "12857 1 "},
    };
    for (const Case& c : cases) Check(BoardType::Kel7731Fig, c);
}

TEST(SimForth, TickInADefinition) {
    // ANS: ' parses when the definition runs; fig-Forth: ' is immediate and
    // compiles the parameter field address of the word that follows it.
    Check(BoardType::Kel4810Ans, {"ans", {": TICK ' ;"}, "TICK DUP ' DUP = .", "-1 "});
    // The DUP inside the definition is consumed by ' and never runs; calling the word just pushes
    // the address, which must equal what ' DUP gives at the prompt.
    Check(BoardType::Kel4810Fig, {"fig", {": PFA-OF-DUP ' DUP ;"}, "PFA-OF-DUP ' DUP = .", "-1 "});
    Check(BoardType::Kel7731Fig, {"fig tick at the prompt", {}, "' DUP CFA ' DUP 2 - = .", "-1 "});
    // MS must take its own argument and nothing more, so the 1 beneath the 1000 is still there to
    // print.
    Check(BoardType::Kel4810Ans, {"ms", {}, "1 1000 MS .", "1 "});
}
