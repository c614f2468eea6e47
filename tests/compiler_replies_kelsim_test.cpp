// Replies read and judged end to end against kelsim, over a pseudo-terminal
// and over TCP, at full speed and at 9600 baud: each line's reply is its own
// however many lines it has and however late they come.
#include "TestBuildPaths.h"
#include "core/app/DerivedPaths.h"
#include "core/base/HostFolders.h"
#include "core/base/IniFile.h"
#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/ReplyText.h"
#include "core/compiler/SourceText.h"
#include "core/link/Connection.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"
#include "core/link/ScreenSurface.h"
#include "core/link/TerminalScreen.h"
#include "sim/SimProcess.h"
#include "support/KelsimConnection.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kel;

namespace {

enum class Path { Pty, Tcp };

// Keeps every text the terminal screen draws.
struct DrawnText : ScreenSurface {
    QStringList texts;
    void ClearSurface() override {}
    void DrawText(double, double, const QString& text) override { texts << text; }
    void DrawCursor(double, double, bool) override {}
};
struct LinkKind {
    Path path;
    int baud;  // 0: full speed
};

// {Pty, 0} becomes PtyFullSpeed and {Tcp, 9600} becomes TcpBaud9600; the names must stay unique
// within a suite.
std::string KindName(const ::testing::TestParamInfo<LinkKind>& info) {
    return std::string(info.param.path == Path::Pty ? "Pty" : "Tcp") +
           (info.param.baud ? "Baud" + std::to_string(info.param.baud) : "FullSpeed");
}

class KelsimReplies : public ::testing::TestWithParam<LinkKind> {
protected:
    static constexpr qint64 kClockSlowdown = 20;
    qint64 pausedTicks = 0;
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    sim::SimProcess sim;
    std::unique_ptr<Connection> connection;
    TerminalScreen screen;
    DrawnText drawn;
    std::unique_ptr<Link> link;
    CompileReport report;
    std::unique_ptr<CompileEngine> engine;
    QStringList answers;

    void Start(QStringList simArguments = {}) {
        test::PrepareProgramForKelsim(program, prompter);
        // Eight seconds of real time on the engine's slowed clock.
        program.settings.Timeout = QString::number(8000 / kClockSlowdown);
        const LinkKind kind = GetParam();
        if (kind.baud) {
            simArguments << QStringLiteral("--baud") << QString::number(kind.baud);
            program.settings.BaudRate = QString::number(kind.baud);
        }
        connection = std::make_unique<Connection>(program);
        ASSERT_TRUE(test::ConnectToKelsim(
            program, *connection, sim,
            kind.path == Path::Pty ? test::KelsimPath::Pty : test::KelsimPath::Tcp, simArguments));
        screen.SetSurface(&drawn);
        link = std::make_unique<Link>(program, connection.get(), &screen);
        // The engine's clock runs at a twentieth of real time. A reply ends
        // by the board's silence of a few milliseconds after a line feed;
        // on a loaded machine kelsim, or this test, may not be scheduled for
        // that long in the middle of a reply, which would send the next line
        // early. Slowed, the settle time covers such a pause; the board still
        // runs in real time, so a reply that really has ended still ends.
        // A pause of the link passes at once.
        link->ticks = [this] { return Link::SteadyTicks() / kClockSlowdown + pausedTicks; };
        link->sleepMs = [this](int ms) { pausedTicks += ms; };
        engine = std::make_unique<CompileEngine>(program, *link, report);
        engine->hooks.answerReceived = [this](const QString& a) { answers << a; };
        prompter.boxes.clear();
    }
    void SetUp() override { Start(); }

    void Compile(const QString& text) {
        // Can be called repeatedly in a test: the same file is overwritten, and the report and
        // answers are emptied so that one run's results do not reach the next.
        const QString path = dir.path() + "/MAIN.KEL";
        ASSERT_TRUE(test::WriteFileBytes(path, text.toLatin1()));
        report.ResetReport();
        answers.clear();
        ASSERT_TRUE(engine->CompileFile(path));
    }
    // One line to the board outside a compilation and its reply line.
    QString Ask(const QString& line) {
        // Takes the next line from the link's input, so anything a compilation left there would
        // come back in place of the answer.
        link->SendText(line, true);
        QByteArray raw;
        const qint64 deadline = Link::SteadyTicks() + 8000;
        while (!link->Input().TakeLine(&raw) && Link::SteadyTicks() < deadline) {
            link->Input().FillWaiting(5);
            QCoreApplication::processEvents();
        }
        return ReceivedLineText(raw);
    }
    QString Here() {
        // Index 26 is past the 25 characters of the echo and the space after it; four hex digits
        // follow.
        const QString answer = Ask(QStringLiteral("BASE @ HEX HERE U. BASE !"));
        return answer.mid(26, 4);
    }
    QString Loc(int line) const {
        return ShortenName(dir.path() + "/MAIN.KEL") + " - line " + QString::number(line);
    }
    QString Finished(const QString& here) const {
        return ShortenName(dir.path() + "/MAIN.KEL") + " - FINISHED at " + here;
    }
};

}  // namespace

TEST_P(KelsimReplies, AnErrorOnTheReplysLaterLineStopsAtItsOwnLine) {
    const struct {
        const char* source;
        int line;
    } cases[] = {
        {"CR NOSUCHWORD\r\nNEVER\r\n", 1},
        {": T1 .\" x\" CR ;\r\nT1 NOSUCHWORD\r\nNEVER\r\n", 2},
        {"CR\r\n1 NOSUCHWORD\r\n2 .\r\n", 2},
    };
    for (const auto& c : cases) {
        Compile(QString::fromLatin1(c.source));
        EXPECT_EQ(report.Lines(), QStringList{Loc(c.line) + ": NOSUCHWORD ?  - not found"})
            << c.source;
        EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError) << c.source;
        EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
        // The board echoes what it gets, so answers without NEVER show that the line after the
        // error was not sent.
        EXPECT_FALSE(answers.join('\n').contains("NEVER")) << c.source;
        // The board listens again: nothing of the reply is left to be taken
        // for the next answer.
        EXPECT_EQ(Ask("7 ."), QStringLiteral("7 . 7  ok")) << c.source;
    }
}

TEST_P(KelsimReplies, TheLineTheUserWroteIsNeverTheBoardsComplaint) {
    // The first two echoes hold the marks of the board's messages, "?  - " of an error and "NOT
    // UNIQUE" of a warning, and the second is printed as well. The backslash in Q's string is
    // text, not the start of a comment. None of this may add a line to the report.
    Compile("( x ?  - y ) 1 DROP\r\n.( NOT UNIQUE) 1 DROP\r\n: Q .\" a \\ b\" ;\r\nQ\r\n");
    const QString here = Here();
    ASSERT_TRUE(IsHereDigits(here)) << here.toStdString();
    EXPECT_EQ(report.Lines(), QStringList{Finished(here)});
    EXPECT_EQ(program.run.LastHere, here);
    // The board's own redefinition message still warns.
    Compile(": Q 1 ;\r\n");
    // A redefinition only warns, and the compilation goes on to FINISHED. Here is asked again
    // because the new Q moved HERE.
    EXPECT_EQ(report.Lines(), (QStringList{Loc(1) + ": Q NOT UNIQUE", Finished(Here())}));
}

TEST_P(KelsimReplies, QuickCompileSendsStringsAsWritten) {
    program.settings.QuickCompile = QStringLiteral("ON");
    // The first backslash is inside the string, the second starts a comment. Cutting the line at
    // the first would lose the closing quote and the semicolon that ends Q's definition.
    Compile(": Q .\" a \\ b\" ; \\ prints a \\ b\r\nQ\r\n");
    EXPECT_EQ(report.Lines(), QStringList{Finished(Here())});
    EXPECT_TRUE(answers.contains(QStringLiteral("Q a \\ b ok"))) << answers.join('|').toStdString();
}

TEST_P(KelsimReplies, APrintingProgramStaysInStep) {
    // Every line prints; at 9600 baud a shorter program of the same kind.
    const int lines = GetParam().baud ? 152 : 1000;
    QString source;
    for (int i = 1; i <= lines; ++i) {
        switch (i % 4) {
            case 0:
                source += QStringLiteral(".( %1)\r\n").arg(i);
                break;
            case 1:
                source += QStringLiteral("CR\r\n");
                break;
            case 2:
                source += QStringLiteral("CR .( line %1) CR\r\n").arg(i);
                break;
            default:
                source += QStringLiteral(": W%1 %1 . CR ; W%1\r\n").arg(i);
                break;
        }
    }
    Compile(source);
    const QString here = Here();
    ASSERT_TRUE(IsHereDigits(here));
    EXPECT_EQ(report.Lines(), QStringList{Finished(here)});
    EXPECT_EQ(program.run.LastHere, here);
    // Each reply came after its own line: the echoes are in source order.
    const QStringList sent = source.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Moves on only when an answer begins with the next source line; others, such as the later
    // lines of a reply, are passed over. Reaching sent.size() means every line was echoed, in
    // order.
    int next = 0;
    for (const QString& answer : answers)
        if (next < sent.size() && answer.startsWith(sent[next])) ++next;
    EXPECT_EQ(next, sent.size());
    // The board's words reached the terminal.
    EXPECT_TRUE(drawn.texts.contains(QStringLiteral("line %1").arg(lines - 2)));
    // With 152 or 1000 lines, lines - 2 is 150 or 998, which leaves 2 when divided by 4 and so is
    // a line of this kind. A changed count has to stay a multiple of 4.
    EXPECT_TRUE(drawn.texts.contains(QStringLiteral("CR .( line %1) CR").arg(lines - 2)));
}

INSTANTIATE_TEST_SUITE_P(Links, KelsimReplies,
                         ::testing::Values(LinkKind{Path::Pty, 0}, LinkKind{Path::Tcp, 0},
                                           LinkKind{Path::Pty, 9600}, LinkKind{Path::Tcp, 9600}),
                         KindName);

// A character lost on the way (kelsim drops one that follows the one before
// too closely) is reported at the line it was lost from.
class KelsimLostCharacter : public KelsimReplies {
protected:
    void SetUp() override { Start({QStringLiteral("--min-gap"), QStringLiteral("20")}); }
};

TEST_P(KelsimLostCharacter, IsReportedAsAnEchoThatDiffers) {
    // Characters go out 80 ms apart, far more than the board's gap, except
    // the "D" of the second line, which follows its space at once.
    program.settings.Delay4810 = QStringLiteral("1");
    int spins = 0;
    // Counting from 0, spins 0 to 6 are "1 DROP" and its carriage return, 7 is the "2", 8 the
    // space and 9 the "D", so only spin 9 skips the sleep.
    const int fast = 7 + 2;  // "1 DROP" takes seven spins, then "2 " two more
    link->onSpin = [&](qint64) {
        if (spins++ != fast) QThread::msleep(80);
    };
    Compile("1 DROP\r\n2 DROP\r\n3 DROP\r\n");
    ASSERT_EQ(report.Lines().size(), 1) << report.Lines().join('|').toStdString();
    EXPECT_TRUE(report.Lines()[0].startsWith(Loc(2) + ": ECHO DIFFERS, SENT 2 DROP RECEIVED 2 ROP"))
        << report.Lines()[0].toStdString();
    EXPECT_EQ(engine->Outcome, CompileOutcome::EchoDiffers);
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, EchoDiffersHint());

    // With the check off the board's own answer to the changed line counts.
    program.settings.EchoCheck = QStringLiteral("OFF");
    // The count restarts for the second compilation; otherwise it would already be past 9 and no
    // character would go out early.
    spins = 0;
    link->onSpin = [&](qint64) {
        if (spins++ != fast) QThread::msleep(80);
    };
    Compile("1 DROP\r\n2 DROP\r\n");
    // The board got "2 ROP", so the 2 is accepted and ROP is the word it does not know.
    EXPECT_EQ(report.Lines(), QStringList{Loc(2) + ": ROP ?  - not found"});
}

// The derived fixture is a suite of its own and needs its own instantiation; it runs the test
// declared for it, not those of KelsimReplies.
INSTANTIATE_TEST_SUITE_P(Links, KelsimLostCharacter,
                         ::testing::Values(LinkKind{Path::Pty, 0}, LinkKind{Path::Tcp, 0}),
                         KindName);
