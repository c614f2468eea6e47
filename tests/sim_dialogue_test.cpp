// The board's side of the dialogue, run in-process: echo, replies, error and
// redefinition formats, the HERE query, the initialisation and stop
// sequences, COLD, the upload marker and forget line, KEY.
#include "sim/Board.h"

#include <gtest/gtest.h>

#include <string>

using kel::sim::Board;
using kel::sim::BoardType;

namespace {

std::string Line(Board& board, const std::string& text) {
    return board.Feed(text + "\r");
}

// Characters 27 to 30 of the reply to the HERE query, as the PC reads them.
std::string HereFromQuery(Board& board) {
    const std::string reply = Line(board, "BASE @ HEX HERE U. BASE !");
    EXPECT_GE(reply.size(), 30u) << reply;
    return reply.size() >= 30 ? reply.substr(26, 4) : std::string();
}

std::string Hex4(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

}  // namespace

TEST(SimDialogue, EchoThenResponseThenOkAndCrLf) {
    Board board(BoardType::Kel4810Ans);
    // Characters are echoed as they come, before the line ends.
    EXPECT_EQ(board.Feed("1 2"), "1 2");
    EXPECT_EQ(board.Feed(" + .\r"), " + . 3  ok\r\n");
    EXPECT_EQ(Line(board, ""), "  ok\r\n");
    // Line feeds and other control characters are neither echoed nor kept.
    EXPECT_EQ(board.Feed("4\n\x01 .\r"), "4 . 4  ok\r\n");
    // Input is 8-bit; everything sent back is 7-bit ASCII, the echo too.
    EXPECT_EQ(board.Feed("CHAR \xE9 . 233 EMIT\r"), "CHAR i . 233 EMIT 233 i ok\r\n");
    // Backspace takes back the last character.
    EXPECT_EQ(board.Feed("56\b .\r"), "56\b \b . 5  ok\r\n");
}

TEST(SimDialogue, ErrorNamesTheWordAndEmptiesTheStack) {
    Board board(BoardType::Kel4810Ans);
    const std::string reply = Line(board, "1 2 FOO");
    EXPECT_EQ(reply, "1 2 FOO FOO ?  - not found\r\n");
    EXPECT_TRUE(board.Machine().Stack().empty());
    EXPECT_EQ(Line(board, "DEPTH ."), "DEPTH . 0  ok\r\n");
    // The word is named even when others follow it on the line.
    EXPECT_EQ(Line(board, "1 NOSUCH 2"), "1 NOSUCH 2 NOSUCH ?  - not found\r\n");
    EXPECT_EQ(Line(board, "1 0 /"), "1 0 / / ?  - division by zero\r\n");
    EXPECT_EQ(Line(board, "' NOWHERE"), "' NOWHERE NOWHERE ?  - not found\r\n");
}

TEST(SimDialogue, FailedDefinitionLeavesNothingBehind) {
    Board board(BoardType::Kel4810Ans);
    const std::string before = HereFromQuery(board);
    EXPECT_NE(Line(board, ": HALF 1 UNKNOWN ;").find("UNKNOWN ?  - not found"), std::string::npos);
    EXPECT_EQ(HereFromQuery(board), before);
    EXPECT_EQ(Line(board, "HALF"), "HALF HALF ?  - not found\r\n");
}

TEST(SimDialogue, RedefinitionWarnsAndGoesOn) {
    Board board(BoardType::Kel4810Ans);
    Line(board, ": BAR 1 ;");
    EXPECT_EQ(Line(board, ": BAR 2 ; BAR ."), ": BAR 2 ; BAR . BAR NOT UNIQUE 2  ok\r\n");
    EXPECT_EQ(Line(board, "VARIABLE BAR"), "VARIABLE BAR BAR NOT UNIQUE  ok\r\n");
}

TEST(SimDialogue, ContinuedDefinitionAnswersWithoutOk) {
    Board board(BoardType::Kel4810Ans);
    EXPECT_EQ(Line(board, ": TWICE"), ": TWICE \r\n");
    EXPECT_EQ(Line(board, "  2 * ;"), "  2 * ;  ok\r\n");
    EXPECT_EQ(Line(board, "21 TWICE ."), "21 TWICE . 42  ok\r\n");
}

TEST(SimDialogue, HereQueryPutsFourHexDigitsAt27) {
    struct Case {
        BoardType type;
        unsigned start;
    };
    for (const Case& c : {Case{BoardType::Kel4810Ans, 0x8800}, Case{BoardType::Kel4810Fig, 0x8800},
                          Case{BoardType::Kel7731Fig, 0x8000}}) {
        Board board(c.type);
        EXPECT_EQ(HereFromQuery(board), Hex4(c.start));
        // The query leaves BASE as it was.
        EXPECT_EQ(Line(board, "BASE @ ."), "BASE @ . 10  ok\r\n");
        Line(board, "CREATE TABLE 100 ALLOT");
        // Header: count byte and 5 characters, link, code field; then 100 bytes.
        EXPECT_EQ(HereFromQuery(board), Hex4(c.start + 6 + 2 + 2 + 100));
        const std::string reply = Line(board, "BASE @ HEX HERE U. BASE !");
        EXPECT_EQ(reply.substr(0, 26), "BASE @ HEX HERE U. BASE ! ");
    }
}

TEST(SimDialogue, InitialisationLinesAreAccepted) {
    {
        Board board(BoardType::Kel4810Ans);
        EXPECT_EQ(Line(board, ""), "  ok\r\n");
        EXPECT_EQ(Line(board, "        DECIMAL 1710.04 NOW 1405.09 HRS W! START"),
                  "        DECIMAL 1710.04 NOW 1405.09 HRS W! START  ok\r\n");
        EXPECT_EQ(Line(board, "TIME&DATE . . . . . ."),
                  "TIME&DATE . . . . . . 2004 10 17 14 5 9  ok\r\n");
    }
    {
        Board board(BoardType::Kel7731Fig);
        EXPECT_EQ(Line(board, "$B400 $820 ! $A000 $81E ! $A000 $1400 BLANKS"),
                  "$B400 $820 ! $A000 $81E ! $A000 $1400 BLANKS  ok\r\n");
        EXPECT_EQ(Line(board, "        DECIMAL IBM ABORT"), "        DECIMAL IBM ABORT  ok\r\n");
        EXPECT_EQ(Line(board, "HEX $B3FF C@ . $820 @ U. DECIMAL"),
                  "HEX $B3FF C@ . $820 @ U. DECIMAL 20 B400  ok\r\n");
        // The board still works after the stores and the blanking.
        EXPECT_EQ(Line(board, ": T 3 4 * ; T ."), ": T 3 4 * ; T . 12  ok\r\n");
    }
}

TEST(SimDialogue, AbortEmptiesTheStackAndDropsTheRestOfTheLine) {
    Board board(BoardType::Kel7731Fig);
    EXPECT_EQ(Line(board, "1 2 3 ABORT 4 5"), "1 2 3 ABORT 4 5  ok\r\n");
    EXPECT_TRUE(board.Machine().Stack().empty());
}

TEST(SimDialogue, StopSequenceAbandonsTheLineInHand) {
    Board board(BoardType::Kel4810Ans);
    // Half a line typed, then the stop sequence: nothing of it is interpreted.
    EXPECT_EQ(board.Feed("99 SOMETHING"), "99 SOMETHING");
    EXPECT_EQ(board.Feed(std::string("\x03\x11\x1b ;\r", 6)), " ;\r\n");
    EXPECT_EQ(board.Feed("\r"), "  ok\r\n");
    EXPECT_TRUE(board.Machine().Stack().empty());
    // An open definition is dropped.
    Line(board, ": OPEN 1 2");
    board.Feed(std::string("\x03\x11\x1b ;\r", 6));
    EXPECT_EQ(Line(board, "OPEN"), "OPEN OPEN ?  - not found\r\n");
    EXPECT_EQ(Line(board, "STATE @ ."), "STATE @ . 0  ok\r\n");
}

TEST(SimDialogue, StopSequenceInterruptsARunningProgram) {
    Board board(BoardType::Kel4810Ans);
    EXPECT_EQ(board.Feed(": SPIN BEGIN AGAIN ; SPIN\r", 100000), ": SPIN BEGIN AGAIN ; SPIN ");
    EXPECT_TRUE(board.Busy());
    EXPECT_EQ(board.Continue(100000), "");
    EXPECT_EQ(board.Feed(std::string("\x03\x11\x1b ;\r", 6)), " ;\r\n");
    EXPECT_FALSE(board.Busy());
    EXPECT_EQ(board.Feed("\r"), "  ok\r\n");
    EXPECT_EQ(Line(board, "5 ."), "5 . 5  ok\r\n");
}

TEST(SimDialogue, ColdEmptiesTheDictionary) {
    Board board(BoardType::Kel4810Fig);
    Line(board, ": MINE 1 ; VARIABLE V 77");
    EXPECT_NE(HereFromQuery(board), "8800");
    EXPECT_EQ(Line(board, "COLD"), "COLD  ok\r\n");
    EXPECT_EQ(HereFromQuery(board), "8800");
    EXPECT_EQ(Line(board, "MINE"), "MINE MINE ?  - not found\r\n");
    EXPECT_EQ(Line(board, "DEPTH ."), "DEPTH . 0  ok\r\n");
    // Kernel words survive COLD.
    EXPECT_EQ(Line(board, "2 3 + ."), "2 3 + . 5  ok\r\n");
}

TEST(SimDialogue, UploadMarkerAndForgetLineRemoveEverythingFromJob) {
    struct Case {
        BoardType type;
        const char* forget;
    };
    for (const Case& c : {Case{BoardType::Kel4810Ans, "' JOB 2 - DUP @ CONTEXT @ ! 4 - DP !"},
                          Case{BoardType::Kel4810Fig, "' JOB 4 - DUP @ CONTEXT @ ! 4 - DP !"},
                          Case{BoardType::Kel7731Fig, "' JOB 4 - DUP @ CONTEXT @ ! 4 - DP !"}}) {
        Board board(c.type);
        Line(board, ": KEEP 11 ;");
        const std::string before = HereFromQuery(board);
        EXPECT_EQ(Line(board, ": JOB ; DIS"), ": JOB ; DIS  ok\r\n");
        if (c.type != BoardType::Kel7731Fig) {
            EXPECT_EQ(Line(board, "$FD12 $FD14 !"), "$FD12 $FD14 !  ok\r\n");
        }
        Line(board, ": S-RECORD 1 ; VARIABLE SCRATCH : H-RECORD 2 ;");
        EXPECT_EQ(Line(board, c.forget), std::string(c.forget) + "  ok\r\n");
        EXPECT_EQ(HereFromQuery(board), before);
        EXPECT_EQ(Line(board, "JOB"), "JOB JOB ?  - not found\r\n");
        EXPECT_EQ(Line(board, "S-RECORD"), "S-RECORD S-RECORD ?  - not found\r\n");
        EXPECT_EQ(Line(board, "KEEP ."), "KEEP . 11  ok\r\n");
        // New definitions go where JOB was and link to KEEP.
        EXPECT_EQ(Line(board, ": AFTER KEEP 1+ ; AFTER ."), ": AFTER KEEP 1+ ; AFTER . 12  ok\r\n");
    }
}

TEST(SimDialogue, TickGivesCodeFieldOnAnsAndParameterFieldOnFig) {
    Board ans(BoardType::Kel4810Ans);
    Board fig(BoardType::Kel7731Fig);
    for (Board* board : {&ans, &fig}) Line(*board, "VARIABLE V");
    // V's parameter field is its address; ' V relates to it by the layout.
    EXPECT_EQ(Line(ans, "' V 2 + V = ."), "' V 2 + V = . -1  ok\r\n");
    EXPECT_EQ(Line(fig, "' V V = ."), "' V V = . -1  ok\r\n");
    EXPECT_EQ(Line(ans, "7 ' . EXECUTE"), "7 ' . EXECUTE 7  ok\r\n");
    EXPECT_EQ(Line(fig, "7 ' . CFA EXECUTE"), "7 ' . CFA EXECUTE 7  ok\r\n");
    // The name field: count byte, then the characters.
    EXPECT_EQ(Line(ans, "' V 2 - @ DROP ' V 2 - 2 - C@ ."),
              "' V 2 - @ DROP ' V 2 - 2 - C@ . 1  ok\r\n");
    EXPECT_EQ(Line(fig, "' V NFA COUNT TYPE"), "' V NFA COUNT TYPE V ok\r\n");
}

TEST(SimDialogue, KeyTakesTheNextBytesUnechoed) {
    Board board(BoardType::Kel4810Ans);
    Line(board, ": GRAB 0 3 0 DO 8 LSHIFT KEY OR LOOP ;");
    // Waiting in KEY, the board sends nothing more.
    EXPECT_EQ(board.Feed("HEX GRAB U. DECIMAL\r"), "HEX GRAB U. DECIMAL ");
    EXPECT_EQ(board.Feed(std::string("\x03", 1)), "");
    EXPECT_EQ(board.Feed(std::string("\x0D\x41", 2)), "D41  ok\r\n");
    // Bytes that follow the line in the same piece go to KEY as well.
    EXPECT_EQ(board.Feed("KEY . KEY .\rAB"), "KEY . KEY . 65 66  ok\r\n");
}

TEST(SimDialogue, KeyReceivesEveryByteValueOfAStream) {
    Board board(BoardType::Kel4810Ans);
    Line(board, "CREATE IMAGE 256 ALLOT");
    Line(board, ": RECEIVE 256 0 DO KEY IMAGE I + C! LOOP ;");
    EXPECT_EQ(board.Feed("RECEIVE\r"), "RECEIVE ");
    // Every value, the stop byte, CR and LF among them, arrives as data, in
    // two pieces, and nothing is echoed.
    std::string stream;
    for (int i = 0; i < 256; ++i) stream.push_back(static_cast<char>(255 - i));
    EXPECT_EQ(board.Feed(stream.substr(0, 100)), "");
    EXPECT_EQ(board.Feed(stream.substr(100)), " ok\r\n");
    EXPECT_EQ(Line(board, "IMAGE C@ . IMAGE 252 + C@ . IMAGE 255 + C@ ."),
              "IMAGE C@ . IMAGE 252 + C@ . IMAGE 255 + C@ . 255 3 0  ok\r\n");
    Line(board, ": MATCHES 0 256 0 DO IMAGE I + C@ 255 I - = + LOOP ;");
    EXPECT_EQ(Line(board, "MATCHES ."), "MATCHES . -256  ok\r\n");
}
