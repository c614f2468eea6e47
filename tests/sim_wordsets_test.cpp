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
#include "support/TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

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
        const int fd = ::open(sim.PtyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) return {};
        termios t{};
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
        const QByteArray bytes = line + "\r";
        EXPECT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size());
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        // The reply ends at the line end after " ok" or after an error's reason.
        auto complete = [&got] {
            return got.endsWith("\n") && (got.contains(" ok\r\n") || got.contains(" ?  - "));
        };
        while (!complete() && clock.elapsed() < 20000) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buffer[512];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) got.append(buffer, static_cast<int>(n));
            }
        }
        ::close(fd);
        return QString::fromLatin1(got).trimmed();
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
};

}  // namespace

TEST_F(SimWordSets, CoreExtension) {
    RunWordSet(QStringLiteral("COREEXT"));
}

TEST_F(SimWordSets, DoubleNumber) {
    RunWordSet(QStringLiteral("DOUBLE"));
}

TEST_F(SimWordSets, Exception) {
    RunWordSet(QStringLiteral("EXCEPT"));
}

TEST_F(SimWordSets, FacilityStructures) {
    RunWordSet(QStringLiteral("STRUCT"));
}

TEST_F(SimWordSets, Locals) {
    RunWordSet(QStringLiteral("LOCALS"));
}

TEST_F(SimWordSets, MemoryAllocation) {
    RunWordSet(QStringLiteral("MEMORY"));
}

TEST_F(SimWordSets, SearchOrder) {
    RunWordSet(QStringLiteral("SEARCH"));
}

TEST_F(SimWordSets, String) {
    RunWordSet(QStringLiteral("STRING"));
}

TEST_F(SimWordSets, ProgrammingTools) {
    RunWordSet(QStringLiteral("TOOLS"));
}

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

    EXPECT_EQ(Ask("SHOW"), QStringLiteral("SHOW 9 -3 42 16  ok"));
    EXPECT_EQ(Ask("SHOW-SIGNS"), QStringLiteral("SHOW-SIGNS -42 17 ok"));
    EXPECT_EQ(Ask("5 NONZERO 0 NONZERO"), QStringLiteral("5 NONZERO 0 NONZERO -5 zero ok"));
    EXPECT_EQ(Ask("WORD-AT"), QStringLiteral("WORD-AT 5 4 2  ok"));
    EXPECT_EQ(Ask("7. DMINUS D."), QStringLiteral("7. DMINUS D. -7  ok"));
    EXPECT_EQ(Ask("GONE-SOON"), QStringLiteral("GONE-SOON GONE-SOON ?  - not found"));
    // The optional word sets of the standard are the ANS board's.
    EXPECT_EQ(Ask("CATCH"), QStringLiteral("CATCH CATCH ?  - not found"));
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

// REFILL at the prompt takes the next line that arrives from the link.
TEST(SimWordSetsAtThePrompt, RefillTakesTheNextLineFromTheLink) {
    kel::sim::Board board(kel::sim::BoardType::Kel4810Ans);
    const std::string first = board.Feed("REFILL\r");
    EXPECT_EQ(first.find("ok"), std::string::npos) << "REFILL waits: " << first;
    const std::string reply = board.Feed("3 4 + . .\r");
    EXPECT_NE(reply.find("3 4 + . .7 -1  ok\r\n"), std::string::npos) << reply;
    EXPECT_NE(board.Feed("DEPTH .\r").find("DEPTH . 0  ok"), std::string::npos);
}
