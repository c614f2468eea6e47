// The optional word sets of the ANS board and the fig-FORTH habits of the fig
// boards, each tested by compiling a source file with kelc to kelsim over a
// pseudo-terminal. The word set files (tests/fixtures/sim/wordsets) hold
// T{ ... -> ... }T tests written from the standard's descriptions; a failing
// test stops the compilation with the board's error reply, and the board's
// count of passed tests is then compared with the number of tests in the file.
// gforth's own test files that use only these word sets are read from
// Debian's gforth-common package at test time.
#include "TestBuildPaths.h"
#include "sim/Board.h"
#include "sim/SimProcess.h"
#include "support/PtyQuestion.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

using kel::sim::SimProcess;

namespace {

struct KelcRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The number of tests in a file: the lines that open one with T{ or {.
int CountTests(const QByteArray& text, const QString& opener) {
    int count = 0;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(opener + QLatin1Char(' '))) ++count;
    }
    return count;
}

// The test folder of whichever gforth version is installed.
QString GforthTestFolder() {
    const QStringList versions =
        QDir(QStringLiteral("/usr/share/gforth")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& version : versions) {
        const QString folder = QStringLiteral("/usr/share/gforth/%1/test/").arg(version);
        if (QFile::exists(folder + QStringLiteral("deferred.fs"))) return folder;
    }
    return {};
}

class SimWordSets : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SimProcess sim;

    void StartBoard(const QString& board) {
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE),
                              {QStringLiteral("--board"), board, QStringLiteral("--pty")}))
            << sim.Problem().toStdString();
    }
    void Write(const QString& name, const QByteArray& text) {
        ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/" + name, text));
    }
    QByteArray Fixture(const QString& relative) {
        const QByteArray text = kel::test::ReadFileBytes(kel::test::FixturePath(relative));
        EXPECT_FALSE(text.isEmpty()) << relative.toStdString();
        return text;
    }
    KelcRun Compile(const QString& file, const QString& board) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(KELC_EXE),
                {QStringLiteral("compile"), file, QStringLiteral("--port"), sim.PtyPath(),
                 QStringLiteral("--board"), board, QStringLiteral("--delay"), QStringLiteral("0"),
                 QStringLiteral("--timeout"), QStringLiteral("10000")});
        KelcRun run;
        if (!p.waitForStarted(10000)) return run;
        EXPECT_TRUE(p.waitForFinished(240000));
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        run.out = QString::fromLatin1(p.readAllStandardOutput());
        run.err = QString::fromLatin1(p.readAllStandardError());
        return run;
    }
    // One line to the board after kelc has gone, and its reply.
    QString Ask(const QByteArray& line) {
        // The reply ends at the line end after " ok" or after an error's reason.
        auto complete = [](const QByteArray& got) {
            return got.endsWith("\n") && (got.contains(" ok\r\n") || got.contains(" ?  - "));
        };
        return kel::test::AskOverPty(sim.PtyPath(), line, complete, 20000);
    }
    // Compiles the tester and one test file; all of its tests must pass.
    void RunTests(const QString& name, const QByteArray& tests, const QString& opener,
                  const QByteArray& harness = {}) {
        Write(QStringLiteral("TESTER.KEL"), Fixture(QStringLiteral("sim/wordsets/TESTER.KEL")));
        Write(name + QStringLiteral(".KEL"), tests);
        Write(QStringLiteral("MAIN.KEL"),
              harness + "INCLUDE TESTER\r\nINCLUDE " + name.toLatin1() + "\r\n");
        const int expected = CountTests(tests, opener);
        ASSERT_GT(expected, 0);
        const KelcRun run = Compile(QStringLiteral("main.kel"), QStringLiteral("4810ANS"));
        // A failing test ends the compilation with its line in the report.
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        EXPECT_EQ(Ask("PASSED @ ."), QStringLiteral("PASSED @ . %1  ok").arg(expected));
    }
    void RunWordSet(const QString& name) {
        StartBoard(QStringLiteral("4810ANS"));
        RunTests(name, Fixture(QStringLiteral("sim/wordsets/%1.KEL").arg(name)),
                 QStringLiteral("T{"));
    }
    // Lines sent in order to one board; each reply is the echo, a space, the
    // response, then " ok" when the line ended at the prompt.
    struct AskCase {
        const char* line;
        const char* response;
        bool ok = true;
    };
    void RunAsks(const std::vector<AskCase>& cases) {
        for (const AskCase& c : cases) {
            const QString line = QString::fromLatin1(c.line);
            const QString expected = (line + QLatin1Char(' ') + QString::fromLatin1(c.response) +
                                      (c.ok ? QStringLiteral(" ok") : QString()))
                                         .trimmed();
            EXPECT_EQ(Ask(c.line), expected) << c.line;
        }
    }
};

}  // namespace

// Each optional word set of the ANS board, by its test file's name.
struct WordSetCase {
    const char* name;  // the test's name
    const char* file;  // tests/fixtures/sim/wordsets/<file>.KEL
};

void PrintTo(const WordSetCase& c, std::ostream* os) {
    *os << c.file;
}

class SimWordSetFiles : public SimWordSets, public ::testing::WithParamInterface<WordSetCase> {};

TEST_P(SimWordSetFiles, EveryTestPasses) {
    RunWordSet(QString::fromLatin1(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    AnsBoard, SimWordSetFiles,
    ::testing::Values(WordSetCase{"CoreExtension", "COREEXT"},
                      WordSetCase{"DoubleNumber", "DOUBLE"}, WordSetCase{"Exception", "EXCEPT"},
                      WordSetCase{"FacilityStructures", "STRUCT"}, WordSetCase{"Locals", "LOCALS"},
                      WordSetCase{"MemoryAllocation", "MEMORY"},
                      WordSetCase{"SearchOrder", "SEARCH"}, WordSetCase{"String", "STRING"},
                      WordSetCase{"ProgrammingTools", "TOOLS"}),
    [](const ::testing::TestParamInfo<WordSetCase>& info) { return std::string(info.param.name); });

// gforth's test files that need only the standard's word sets, unchanged;
// their "require" lines are skipped by a word of the harness.
TEST_F(SimWordSets, GforthTestFilesOfTheseWordSets) {
    const QString folder = GforthTestFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "gforth-common's test files are not installed";
    for (const QString& file : {QStringLiteral("coreext.fs"), QStringLiteral("deferred.fs")}) {
        SCOPED_TRACE(file.toStdString());
        sim.Stop();
        StartBoard(QStringLiteral("4810ANS"));
        const QByteArray text = kel::test::ReadFileBytes(folder + file);
        ASSERT_FALSE(text.isEmpty());
        RunTests(file.section(QLatin1Char('.'), 0, 0).toUpper(), text, QStringLiteral("{"),
                 ": REQUIRE PARSE-NAME 2DROP ;\r\n");
    }
}

// The words that print: their output is what a user reads at the terminal.
TEST_F(SimWordSets, ToolsThatPrint) {
    StartBoard(QStringLiteral("4810ANS"));
    Write(QStringLiteral("PRINT.KEL"),
          ": SQ DUP * ;\r\n: GREET .\" hi\" 10 0 DO I . LOOP ;\r\nCREATE DM 65 C, 66 C, 7 C,\r\n"
          "VARIABLE QV 1234 QV !\r\n");
    const KelcRun run = Compile(QStringLiteral("print.kel"), QStringLiteral("4810ANS"));
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(Ask("SEE SQ"), QStringLiteral("SEE SQ : SQ DUP * ; ok"));
    // Branches show their target addresses.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^SEE GREET : GREET .\" hi\" 10 0 \\(DO\\) [0-9]+ I \\. "
                                          "\\(LOOP\\) [0-9]+ ; ok$"))
            .match(Ask("SEE GREET"))
            .hasMatch());
    const QString dump = Ask("DM 3 DUMP");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DM 3 DUMP [0-9A-F]{4}  41 42 07 +AB\\. ok$"))
                    .match(dump)
                    .hasMatch())
        << dump.toStdString();
    EXPECT_EQ(Ask("1 -2 .S 2DROP"), QStringLiteral("1 -2 .S 2DROP <2> 1 -2  ok"));
    EXPECT_EQ(Ask("QV ?"), QStringLiteral("QV ? 1234  ok"));
    EXPECT_EQ(Ask("ORDER"), QStringLiteral("ORDER FORTH   CURRENT: FORTH  ok"));
    EXPECT_EQ(Ask("WORDLIST DROP SYNONYM SQUARE SQ 3 SQUARE ."),
              QStringLiteral("WORDLIST DROP SYNONYM SQUARE SQ 3 SQUARE . 9  ok"));
    // Errors keep the board's reply format, with the standard code for THROW.
    EXPECT_EQ(Ask("-4 THROW"), QStringLiteral("-4 THROW THROW ?  - stack empty"));
    EXPECT_EQ(Ask("77 THROW"), QStringLiteral("77 THROW THROW ?  - exception 77"));
    EXPECT_EQ(Ask(": BAD ABORT\" bad input\" ; 1 BAD"),
              QStringLiteral(": BAD ABORT\" bad input\" ; 1 BAD BAD ?  - bad input"));
    EXPECT_EQ(Ask("1 2 ABORT DEPTH ."), QStringLiteral("1 2 ABORT DEPTH .  ok"));
    EXPECT_EQ(Ask("DEPTH ."), QStringLiteral("DEPTH . 0  ok"));
    EXPECT_EQ(Ask("SYNONYM SQ SQ"), QStringLiteral("SYNONYM SQ SQ SQ NOT UNIQUE  ok"));
}

// A fig-FORTH program with <BUILDS DOES>, VARIABLE with an initial value and
// VLIST, on the KEL4810 with the fig board.
TEST_F(SimWordSets, FigProgramRunsOnTheFigBoard) {
    StartBoard(QStringLiteral("4810Fig"));
    Write(QStringLiteral("FIGPROG.KEL"), Fixture(QStringLiteral("sim/FIGPROG.KEL")));
    const KelcRun run = Compile(QStringLiteral("figprog.kel"), QStringLiteral("4810Fig"));
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The program's own last line, VLIST, answered with its words.
    EXPECT_TRUE(run.err.contains(QLatin1String("SHOW-SIGNS"))) << run.err.toStdString();
    // VLIST lists the program's words, newest first, without the forgotten one.
    const QString listing = Ask("VLIST");
    const int show = listing.indexOf(QLatin1String("SHOW-SIGNS"));
    const int answer = listing.indexOf(QLatin1String("ANSWER"));
    EXPECT_GE(show, 0) << listing.toStdString();
    EXPECT_GT(answer, show) << listing.toStdString();
    EXPECT_FALSE(listing.contains(QLatin1String("GONE-SOON"))) << listing.toStdString();
    // fig's null word is listed as X, never sent as a null character.
    EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("\\sX\\s"))))
        << listing.toStdString();
    EXPECT_FALSE(listing.contains(QChar(0))) << listing.toStdString();

    EXPECT_EQ(Ask("SHOW"), QStringLiteral("SHOW 9 -3 42 16  ok"));
    EXPECT_EQ(Ask("SHOW-SIGNS"), QStringLiteral("SHOW-SIGNS -42 17 ok"));
    EXPECT_EQ(Ask("5 NONZERO 0 NONZERO"), QStringLiteral("5 NONZERO 0 NONZERO -5 zero ok"));
    EXPECT_EQ(Ask("WORD-AT"), QStringLiteral("WORD-AT 5 4 2  ok"));
    EXPECT_EQ(Ask("7. DMINUS D."), QStringLiteral("7. DMINUS D. -7  ok"));
    EXPECT_EQ(Ask("GONE-SOON"), QStringLiteral("GONE-SOON GONE-SOON ?  - not found"));
    // The optional word sets of the standard are the ANS board's.
    EXPECT_EQ(Ask("CATCH"), QStringLiteral("CATCH CATCH ?  - not found"));
}

// fig-FORTH's arithmetic and inner words on the fig board.
TEST_F(SimWordSets, FigInnerWords) {
    StartBoard(QStringLiteral("4810Fig"));
    RunAsks({
        {"1 -2 +- . 5 3 +- . 7. -1 D+- D. 7. 1 D+- D.", "-1 5 -7 7 "},
        {"0 1 2 3 + + + . C/L .", "6 64 "},
        {"100000. 7 M/MOD D. . -7. 2 M/ . .", "14285 5 -3 -1 "},
        {"5. DLITERAL D. : DL [ 6. ] DLITERAL ; DL D.", "5 6 "},
        // SP@ leaves the address of the top as it was; S0 holds the bottom.
        {"1 2 3 SP@ @ . SP@ 2+ @ . S0 @ SP@ - 2/ . SP! DEPTH .", "3 2 4 0 "},
        {"4 5 RP@ R0 @ = . . .", "-1 5 4 "},
        // RP! empties the return stack: the definition ends at the interpreter.
        {": RR 1 RP! 2 ; RR . .", "2 1 "},
        {": SQ DUP * ; -FIND SQ ROT ' SQ = . . . -FIND NOPE .", "-1 -1 130 0 "},
        {"HEX 41 10 DIGIT . . 47 10 DIGIT . DECIMAL CHAR 7 8 DIGIT . . CHAR 8 8 DIGIT .",
         "-1 A 0 -1 7 0 "},
        {"HERE 3 C, CHAR 1 C, CHAR 2 C, CHAR 3 C, BL C, 0 0 ROT (NUMBER) C@ . D.", "32 123 "},
        {"HERE 5 C, CHAR - C, CHAR 1 C, CHAR 2 C, CHAR . C, CHAR 5 C, NUMBER D. DPL ?", "-125 1 "},
        {"HERE 2 C, CHAR 1 C, CHAR Z C, NUMBER", "1Z ?  - MSG # 0", false},
        {"' SQ NFA 1 TRAVERSE ' SQ 5 - = . ' SQ 5 - -1 TRAVERSE ' SQ NFA = .", "-1 -1 "},
        {"LATEST ' SQ NFA = . HERE 3 C, CHAR S C, CHAR Q C, CHAR ! C, LATEST (FIND) .", "-1 0 "},
        {"HERE 2 C, CHAR S C, CHAR Q C, LATEST (FIND) . . ' SQ = .", "-1 130 -1 "},
        {"3 SQ . SMUDGE 3 SQ", "9 SQ ?  - not found", false},
        {"SMUDGE 4 SQ .", "16 "},
        {": LITS [ ' LIT CFA , 7 , ] ; LITS .", "7 "},
        {": ZB [ ' 0BRANCH CFA , HERE 0 , ] 11 [ HERE SWAP ! ] 22 ; 0 ZB . 1 ZB . .", "22 22 11 "},
        {": UP5 0 [ HERE ] 1+ DUP 5 = [ ' 0BRANCH CFA , BACK ] ; UP5 .", "5 "},
        {": LOOPS 0 BEGIN 1+ DUP 3 = END ; LOOPS . 2 R .", "3 R ?  - return stack empty", false},
        {": RCOPY 8 >R R R> + ; RCOPY .", "16 "},
        // Without an assembler the words after ;CODE run as after DOES>.
        {": DEF <BUILDS , ;CODE @ 1+ ; 41 DEF D41 D41 .", "42 "},
        {"1 2 INTERPRET 3 + . .", "5 1 "},
        {"5 ;S 6 .", ""},
        {". TASK", "5 "},
        {"1 2 MON 3 .", ""},
        {"DEPTH .", "0 "},
    });
}

// The user variables and the compiler-security and error words.
TEST_F(SimWordSets, FigUserVariablesAndErrors) {
    StartBoard(QStringLiteral("4810Fig"));
    RunAsks({
        {"FENCE @ HERE = . 30 +ORIGIN @ HERE = . 18 +ORIGIN @ S0 @ = .", "-1 -1 -1 "},
        {"IN @ . OUT @ .", "5 17 "},
        {"2 OUT ! 65 EMIT OUT @ . TIB @ C@ EMIT WIDTH ?", "A3 231 "},
        {"96 USER UV 5 UV ! UV @ . UV 2304 - . 98 USER UW 6 UW ! UV ?", "5 96 5 "},
        {": KEEP ; HERE FENCE ! FORGET KEEP", "KEEP ?  - protected", false},
        {"VOCABULARY ED ED DEFINITIONS : HI .\" hi\" ; HI FORTH HI", "hihi"},
        {"FORTH DEFINITIONS HI", "HI ?  - not found", false},
        {"ED HI 3 DUP * . FORTH", "hi9 "},
        {"ED VOC-LINK @ @ ' HI NFA = . FORTH", "-1 "},
        {": T1 ?COMP ; T1", "T1 ?  - MSG # 17", false},
        {": T3 ?EXEC ; IMMEDIATE : T4 T3 ;", "T3 ?  - MSG # 18", false},
        {"T3 1 1 ?PAIRS 1 2 ?PAIRS", "?PAIRS ?  - MSG # 19", false},
        {": T5 !CSP 1 ?CSP ; T5", "T5 ?  - MSG # 20", false},
        {": T6 !CSP ?CSP 6 ; T6 .", "6 "},
        {"?LOADING", "?LOADING ?  - MSG # 22", false},
        {"-->", "--> ?  - MSG # 22", false},
        {"1 2 3 ?STACK . . .", "3 2 1 "},
        {"0 9 ?ERROR 1 . 1 9 ?ERROR", "1 ?ERROR ?  - MSG # 9", false},
        {"5 ERROR", "ERROR ?  - MSG # 5", false},
        {"17 MESSAGE", "MSG # 17 "},
        // WARNING negative: ERROR runs (ABORT), which ends the line quietly.
        {"-1 WARNING ! 1 2 5 ERROR", ""},
        {"DEPTH . 0 WARNING !", "0 "},
    });
}

// The block words over the board's discs: screens written through the
// buffers, loaded, listed, and kept across COLD.
TEST_F(SimWordSets, FigBlocksAndScreens) {
    StartBoard(QStringLiteral("4810Fig"));
    RunAsks({
        {": PUT ( line scr -- ) (LINE) DROP 0 WORD COUNT ROT SWAP CMOVE UPDATE ;", ""},
        {"0 7 PUT ( squares )", ""},
        {"1 7 PUT : CUBE DUP DUP * * ; 3 CUBE .", ""},
        {"2 7 PUT 111 . ;S 222 .", ""},
        {"7 LOAD", "27 111 "},
        {"4 CUBE . 1 7 .LINE", "64 : CUBE DUP DUP * * ; 3 CUBE ."},
        {"0 8 PUT 333 . -->", ""},
        {"0 9 PUT 444 . BLK ?", ""},
        {"8 LOAD BLK ?", "333 444 9 0 "},
        {"7 9 INDEX", "\r\n\r\n  7 ( squares )\r\n  8 333 . -->\r\n  9 444 . BLK ?"},
        {"0 12 PUT 1 . \\ 2 .", ""},
        {"1 12 PUT 3 .", ""},
        {"12 LOAD", "1 3 "},
        {"FLUSH EMPTY-BUFFERS 8 LOAD", "333 444 9 "},
        {"0 10 PUT 555 .", ""},
        {"EMPTY-BUFFERS 10 LOAD", ""},
        // A changed buffer is written back before it is used for another block.
        {"0 11 PUT 666 .", ""},
        {"12 BLOCK DROP 13 BLOCK DROP EMPTY-BUFFERS 11 LOAD", "666 "},
        {"DR1 7 LOAD OFFSET ? DR0 OFFSET ?", "250 0 "},
        {"FIRST 7 1 R/W FIRST C@ EMIT EMPTY-BUFFERS", "("},
        {"14 BUFFER DUP B/BUF BLANKS CHAR Z SWAP C! UPDATE FLUSH EMPTY-BUFFERS 14 BLOCK C@ EMIT",
         "Z"},
        {"FIRST +BUF DROP FIRST - . FIRST +BUF DROP +BUF DROP FIRST = . LIMIT FIRST - .",
         "1028 -1 2056 "},
        {"7 BLOCK PREV @ 2+ = . B/BUF . B/SCR .", "-1 1024 1 "},
        {"500 BLOCK", "BLOCK ?  - invalid block number", false},
        {"0 LOAD", "LOAD ?  - invalid block number", false},
        // Message n is line n from screen 4 on once WARNING is set.
        {"1 4 PUT Custom message one", ""},
        {"1 WARNING ! 1 MESSAGE 1 ERROR", "Custom message one ERROR ?  - Custom message one",
         false},
        {"1 WARNING ! 2 ERROR", "ERROR ?  - MSG # 2", false},
        {"0 WARNING ! HEX 7 LIST SCR ? BASE ?",
         "\r\nSCR # 7 \r\n  0 ( squares )\r\n  1 : CUBE DUP DUP * * ; 3 CUBE ."
         "\r\n  2 111 . ;S 222 .\r\n  3 \r\n  4 \r\n  5 \r\n  6 \r\n  7 \r\n  8 "
         "\r\n  9 \r\n 10 \r\n 11 \r\n 12 \r\n 13 \r\n 14 \r\n 15 \r\n7 10 "},
        {"FLUSH COLD", ""},
        {"7 LOAD", "27 111 "},
    });
    const QString triad = Ask("8 TRIAD");
    EXPECT_TRUE(
        triad.contains(QLatin1String("SCR # 6 ")) && triad.contains(QLatin1String("SCR # 8 ")) &&
        triad.contains(QLatin1String("MSG # 15")) && !triad.contains(QLatin1String("SCR # 9")))
        << triad.toStdString();
}

// The ANS board's obsolescent words for the terminal input buffer.
TEST_F(SimWordSets, AnsObsolescentInputWords) {
    StartBoard(QStringLiteral("4810ANS"));
    RunAsks({
        {"#TIB ?", "6 "},
        {"HERE 3 C, CHAR 4 C, CHAR 2 C, CHAR x C, 7. ROT CONVERT C@ EMIT D.", "x742 "},
    });
}

// kelsim --words lists every word of each board, once, oldest first.
TEST(SimWordsListing, EachBoardListsItsWords) {
    struct Case {
        const char* board;
        QStringList has;
        QStringList hasNot;
    };
    const Case cases[] = {
        {"4810ANS",
         {"DUP", "CATCH", "THROW", "MARKER", "ALLOCATE", "SEARCH-WORDLIST", "{:", "SUBSTITUTE",
          "BEGIN-STRUCTURE", "DMAX", "SEE", "ACCEPT", "VLIST"},
         {"ENCLOSE"}},
        {"4810Fig",
         {"DUP", "VLIST", "ENCLOSE", "<BUILDS", "-DUP", "MINUS", "DMINUS", "FORGET"},
         {"CATCH", "{:"}},
        {"7731Fig", {"DUP", "VLIST", "ENCLOSE"}, {"CATCH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        QProcess p;
        p.start(
            QStringLiteral(KELSIM_EXE),
            {QStringLiteral("--board"), QString::fromLatin1(c.board), QStringLiteral("--words")});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        const QStringList words = QString::fromLatin1(p.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& word : c.has) EXPECT_TRUE(words.contains(word)) << word.toStdString();
        for (const QString& word : c.hasNot)
            EXPECT_FALSE(words.contains(word)) << word.toStdString();
        EXPECT_EQ(words.count(QStringLiteral("VARIABLE")), 1) << "each name once";
        // Oldest first: the kernel's first word before the kernel source's last.
        EXPECT_LT(words.indexOf(QStringLiteral("DUP")), words.indexOf(QStringLiteral("ACCEPT")));
    }
}

// QUERY takes the next line from the link as the input, on each board.
TEST(SimWordSetsAtThePrompt, QueryTakesTheNextLineAsTheInput) {
    for (const auto type : {kel::sim::BoardType::Kel4810Ans, kel::sim::BoardType::Kel4810Fig}) {
        kel::sim::Board board(type);
        const std::string first = board.Feed("QUERY 9 .\r");
        EXPECT_EQ(first.find("ok"), std::string::npos) << "QUERY waits: " << first;
        const std::string reply = board.Feed("5 6 * .\r");
        EXPECT_NE(reply.find("5 6 * .30  ok\r\n"), std::string::npos) << reply;
        EXPECT_NE(board.Feed("DEPTH .\r").find("DEPTH . 0  ok"), std::string::npos);
    }
}

// REFILL at the prompt takes the next line that arrives from the link.
TEST(SimWordSetsAtThePrompt, RefillTakesTheNextLineFromTheLink) {
    kel::sim::Board board(kel::sim::BoardType::Kel4810Ans);
    const std::string first = board.Feed("REFILL\r");
    EXPECT_EQ(first.find("ok"), std::string::npos) << "REFILL waits: " << first;
    const std::string reply = board.Feed("3 4 + . .\r");
    EXPECT_NE(reply.find("3 4 + . .7 -1  ok\r\n"), std::string::npos) << reply;
    EXPECT_NE(board.Feed("DEPTH .\r").find("DEPTH . 0  ok"), std::string::npos);
}

// A control word's compilation semantics may run inside a definition in
// interpretation state ("[ POSTPONE-+LOOP ]", as gforth's postpone.fs does);
// typed at the prompt, outside any definition, a control word is refused.
TEST(SimWordSetsAtThePrompt, PostponedControlWordsRunInsideBrackets) {
    kel::sim::Board board(kel::sim::BoardType::Kel4810Ans);
    EXPECT_NE(board.Feed(": POSTPONE-+LOOP POSTPONE +LOOP ;\r").find(" ok\r\n"), std::string::npos);
    const std::string defined = board.Feed(": PGD2 DO I -1 [ POSTPONE-+LOOP ] ;\r");
    EXPECT_NE(defined.find(" ok\r\n"), std::string::npos) << defined;
    const std::string run = board.Feed("1 4 PGD2 .S\r");
    EXPECT_NE(run.find("<4> 4 3 2 1 "), std::string::npos) << run;
    const std::string refused = board.Feed("IF\r");
    EXPECT_NE(refused.find("IF ?  - compile only"), std::string::npos) << refused;
}
