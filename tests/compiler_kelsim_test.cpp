// The compile engine end to end against kelsim, over a pseudo-terminal (the
// serial path, COM1 mapped to the pty in the settings file) and over TCP.
#include "TestBuildPaths.h"
#include "core/app/DerivedPaths.h"
#include "core/base/HostFolders.h"
#include "core/base/IniFile.h"
#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/SourceText.h"
#include "core/link/Connection.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"
#include "core/link/TerminalScreen.h"
#include "sim/SimProcess.h"
#include "support/KelsimConnection.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Compiles small programs on a running kelsim and checks the report, the run state and what the
// board itself then answers. The fixture joins program, connection, link and engine once per test
// and link kind. Each test writes sources into a temporary folder, lets the engine send them, and
// afterwards questions the board directly through Ask, so a wrong report and a wrong board state
// both show. Ask reads the same connection as the engine, so it belongs after CompileFile has
// returned.
enum class Path { Serial, Tcp };

std::string PathName(const ::testing::TestParamInfo<Path>& info) {
    return info.param == Path::Serial ? "Pty" : "Tcp";
}

// A small program spread over files with mixed-case names on disk: nested
// includes, a conditional block that opens in one file and closes in the
// file it includes, and a QUICK section.
void WriteProgram(const QString& folder) {
    using test::WriteFileBytes;
    WriteFileBytes(folder + "/Main.Kel",
                   "\\ top level\r\n"
                   "#CONDITION board2\r\n"
                   "INCLUDE Utils \\ helpers\r\n"
                   "#IF BOARD1\r\n"
                   ": VARIANT 1 ;\r\n"
                   "#ELSEIF BOARD2\r\n"
                   "INCLUDE variant2 ( the second board )\r\n"
                   "QUICK ON\r\n"
                   ": TOTAL   ( -- n )   SQUARE3    VARIANT + ;   \\ compacted\r\n"
                   "QUICK OFF\r\n"
                   ": GREET .\" Hi  there\" ;\r\n");
    // MATH has to be sent at the point of its INCLUDE, because SQUARE3 on the next line already
    // needs SQUARE.
    WriteFileBytes(folder + "/utils.KEL", "INCLUDE MATH\r\n: SQUARE3 3 SQUARE ;\r\n");
    WriteFileBytes(folder + "/math.kel", "\\ arithmetic\r\n: SQUARE DUP * ;\r\n");
    // Continues the BOARD2 branch opened in Main.Kel: VARIANT 2 is compiled, VARIANT 3 is skipped,
    // and #ENDIF closes the includer's #IF. The conditional state must therefore carry across file
    // boundaries in both directions.
    WriteFileBytes(folder + "/Variant2.kel",
                   ": VARIANT 2 ;\r\n#ELSE\r\n: VARIANT 3 ;\r\n#ENDIF\r\n");
}

// Members are destroyed in reverse order, so the engine goes before the link and report it was
// given, and the link before its connection and screen. Keep that order when adding members.
class KelsimCompile : public ::testing::TestWithParam<Path> {
protected:
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    sim::SimProcess sim;
    std::unique_ptr<Connection> connection;
    TerminalScreen screen;
    std::unique_ptr<Link> link;
    CompileReport report;
    std::unique_ptr<CompileEngine> engine;

    void SetUp() override {
        test::PrepareProgramForKelsim(program, prompter);
        program.settings.Timeout = QStringLiteral("3000");
        connection = std::make_unique<Connection>(program);
        // A fatal failure here makes gtest skip the test body, so the link and engine pointers are
        // never used while still null.
        ASSERT_TRUE(test::ConnectToKelsim(
            program, *connection, sim,
            GetParam() == Path::Serial ? test::KelsimPath::Pty : test::KelsimPath::Tcp));
        link = std::make_unique<Link>(program, connection.get(), &screen);
        engine = std::make_unique<CompileEngine>(program, *link, report);
    }

    // One line to the board and its answer line, outside any compilation.
    QString Ask(const QString& line) {
        link->SendText(line, true);
        QByteArray got;
        const qint64 deadline = Link::SteadyTicks() + 3000;
        // Ends at the first line feed or after 3000 ticks. On a timeout the partial text is
        // returned, and the caller's comparison fails. Events are processed while nothing is
        // waiting, so that Qt can deliver input.
        while (!got.contains('\n') && Link::SteadyTicks() < deadline) {
            if (connection->InputCount() > 0)
                got += connection->ReadInput();
            else
                QCoreApplication::processEvents();
        }
        return QString::fromLatin1(got).trimmed();
    }
    QString Short(const QString& relative) const { return ShortenName(dir.path() + relative); }
};

}  // namespace

TEST_P(KelsimCompile, ProgramOfSeveralFilesCompilesAndRuns) {
    WriteProgram(dir.path());
    // A known start value, so a LastHere that the compilation failed to update cannot pass the
    // checks below.
    program.run.LastHere = QStringLiteral("0000");
    // The name is upper case while the disk has Main.Kel, so the file must be found regardless of
    // case.
    ASSERT_TRUE(engine->CompileFile(dir.path() + "/MAIN.KEL"));
    const QStringList lines = report.Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Running) << lines.join('\n').toStdString();
    const QString main = Short("/MAIN.KEL");
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{main + " - line 3: FILE UTILS.KEL INCLUDED",
                           Short("/UTILS.KEL") + " - line 1: FILE MATH.KEL INCLUDED",
                           main + " - line 7: FILE VARIANT2.KEL INCLUDED",
                           main + " - line 8: QUICK ON", main + " - line 10: QUICK OFF"}))
        << lines.join('\n').toStdString();
    // Five lines above plus FINISHED; a redefinition warning, as from a second VARIANT, would make
    // it seven.
    ASSERT_EQ(lines.size(), 6);
    ASSERT_TRUE(lines.last().startsWith(main + " - FINISHED at ")) << lines.last().toStdString();
    const QString reported = lines.last().right(4);

    // The board's HERE now is the one reported, and LastHere keeps it.
    const QString here = Ask(QStringLiteral("BASE @ HEX HERE U. BASE !"));
    // The echoed query is 25 characters long and a blank follows, so the four hex digits start at
    // index 26.
    EXPECT_EQ(here.mid(26, 4), reported) << here.toStdString();
    EXPECT_EQ(program.run.LastHere, reported);
    EXPECT_NE(reported, QStringLiteral("0000"));

    // The defined words run: 3 squared plus the BOARD2 variant.
    EXPECT_EQ(Ask(QStringLiteral("TOTAL .")), QStringLiteral("TOTAL . 11  ok"));
    EXPECT_EQ(Ask(QStringLiteral("GREET")), QStringLiteral("GREET Hi  there ok"));
    EXPECT_TRUE(Ask(QStringLiteral("VARIANT .")).startsWith(QLatin1String("VARIANT . 2 ")));
    // QUICK OFF was the last word on the settings.
    EXPECT_EQ(program.settings.QuickCompile, QStringLiteral("OFF"));
}

TEST_P(KelsimCompile, UndefinedWordInAnIncludedFileStopsThere) {
    WriteProgram(dir.path());
    QByteArray big;
    for (int i = 1; i < 1234; ++i) big += "\\ filler line\r\n";
    big += "1 2 NOSUCHWORD\r\n: NEVER 1 ;\r\n";
    test::WriteFileBytes(dir.path() + "/Big.kel", big);
    test::WriteFileBytes(dir.path() + "/TOP.KEL", "INCLUDE MATH\r\nINCLUDE BIG\r\n: AFTER 1 ;\r\n");
    QString errorFile, errorLine;
    engine->hooks.showErrorLine = [&](const QString& file, const QString& line) {
        errorFile = file;
        errorLine = line;
    };
    // CompileFile returns true even though the board rejects a line; the failure shows in
    // CompileStatus.
    ASSERT_TRUE(engine->CompileFile(dir.path() + "/TOP.KEL"));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    const QString expected = Short("/BIG.KEL") + " - line 1234: NOSUCHWORD ?  - not found";
    EXPECT_EQ(report.Lines().last(), expected);
    EXPECT_EQ(errorFile, dir.path() + "/BIG.KEL");
    EXPECT_EQ(errorLine, expected);
    // Nothing after the error was sent.
    EXPECT_TRUE(Ask(QStringLiteral("AFTER")).contains(QLatin1String("AFTER ?  - not found")));
}

INSTANTIATE_TEST_SUITE_P(Links, KelsimCompile, ::testing::Values(Path::Serial, Path::Tcp),
                         PathName);
