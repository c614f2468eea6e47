// kelc as a program: compile and unravel from the command line, against
// kelsim over a pseudo-terminal and over TCP, with its exit statuses.
#include "TestBuildPaths.h"
#include "sim/SimProcess.h"
#include "support/PtyQuestion.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

using kel::sim::SimProcess;

namespace {

// Runs the built kelc as a child process and judges it by its exit status, standard output and
// standard error. The KelcCompile tests run once for each link, and the choice of link sits in
// StartSim, LinkArgs and AskBoard, so the test bodies are the same for both. Such a test starts
// the simulator, writes sources into its own folder, runs kelc to its end and may then question
// the board itself. StartSim has to come first, because LinkArgs passes on the device or ports the
// running simulator reports. The plain Kelc tests cover what does not depend on the link.
enum class Path { Pty, Tcp };

struct KelcRun {
    // Neither this value nor the -2 that Finish stores after a crash is a status the tests expect,
    // so a run that went wrong cannot pass for a result.
    int exitCode = -1;
    QStringList out;  // standard output, line by line
    QString err;
};

class KelcCompile : public ::testing::TestWithParam<Path> {
protected:
    QTemporaryDir dir;
    SimProcess sim;

    // TCP port 0 leaves the choice of a free port open, and the real numbers are read back later
    // through TcpPort() and HeartbeatPort(). The faults are appended to the link's arguments. A
    // failed start ends this helper, not the calling test.
    void StartSim(const QStringList& faults = {}) {
        QStringList args = GetParam() == Path::Pty
                               ? QStringList{QStringLiteral("--pty")}
                               : QStringList{QStringLiteral("--tcp"), QStringLiteral("0"),
                                             QStringLiteral("--heartbeat"), QStringLiteral("0")};
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), args + faults))
            << sim.Problem().toStdString();
    }
    QStringList LinkArgs() const {
        if (GetParam() == Path::Pty) return {QStringLiteral("--port"), sim.PtyPath()};
        return {QStringLiteral("--remote"), QStringLiteral("127.0.0.1:%1").arg(sim.TcpPort()),
                QStringLiteral("--heartbeat"), QString::number(sim.HeartbeatPort())};
    }
    // The working directory is the test's folder, so sources can be named without a path. The
    // command and its file go first, then the link. No delay between characters and a time-out of
    // 800 ms keep the runs short, above all the one against a silent board.
    void Start(QProcess& p, const QStringList& args) {
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(KELC_EXE),
                args + LinkArgs() +
                    QStringList{QStringLiteral("--delay"), QStringLiteral("0"),
                                QStringLiteral("--timeout"), QStringLiteral("800")});
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    // Waits for the end and collects what has not been read yet: output a test took from p earlier
    // is missing from the result. Empty lines are dropped, so the newline after the last line does
    // not add an entry and run.out.size() counts printed lines.
    static KelcRun Finish(QProcess& p) {
        EXPECT_TRUE(p.waitForFinished(20000));
        KelcRun run;
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is turned
        // into -2.
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        run.out = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        run.err = QString::fromLocal8Bit(p.readAllStandardError());
        return run;
    }
    // kelc has ended when this returns, which leaves the link free for AskBoard or the next run.
    KelcRun Kelc(const QStringList& args) {
        QProcess p;
        Start(p, args);
        return Finish(p);
    }
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(kel::test::WriteFileBytes(path, text));
        return path;
    }
    // Folder and name are both put in upper case, as kelc reports them. The result is for
    // comparing text; on a case-sensitive file system it need not open the file.
    QString Upper(const QString& name) const { return (dir.path() + "/" + name).toUpper(); }
    // Shortens a name as kelc does in its messages: 38 characters stay whole, while 39 or more
    // become "..." and the last 34, 37 in all. The temporary folder's length decides which case a
    // run meets.
    static QString Short(const QString& name) {
        return name.size() > 38 ? QStringLiteral("...") + name.right(34) : name;
    }

    // One line to the board after kelc has gone, and its answer.
    QString AskBoard(const QByteArray& line) {
        if (GetParam() == Path::Pty)
            return kel::test::AskOverPty(
                sim.PtyPath(), line, [](const QByteArray& answer) { return answer.contains('\n'); },
                3000);
        // Reads in slices of 50 ms until a line end has arrived or 3 seconds have passed. No
        // connection gives an empty string, and a board that stays quiet gives whatever came, so
        // the caller's comparison fails rather than hangs.
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(sim.TcpPort()));
        if (!socket.waitForConnected(3000)) return {};
        socket.write(line + "\r");
        while (!got.contains('\n') && clock.elapsed() < 3000)
            if (socket.waitForReadyRead(50)) got += socket.readAll();
        return QString::fromLatin1(got).trimmed();
    }
};

// Becomes the last part of the test's name, as in "Links/KelcCompile.RefusalsHaveStatusFour/Tcp",
// so it may hold only letters, digits and underscores.
std::string PathName(const ::testing::TestParamInfo<Path>& info) {
    return info.param == Path::Pty ? "Pty" : "Tcp";
}

}  // namespace

TEST_P(KelcCompile, GoodProgramPrintsIncludedLinesAndFinishesWithTheBoardsHere) {
    StartSim();
    Write("Main.kel",
          "#CONDITION FAST\r\nINCLUDE Sq \\ helpers\r\n#IF FAST\r\n"
          "INCLUDE cube\r\n#ELSE\r\n: CUBE 0 ;\r\n#ENDIF\r\n");
    Write("sq.KEL", ": SQUARE DUP * ;\r\n");
    Write("Cube.kel", ": CUBE DUP SQUARE * ;\r\n");
    const KelcRun run = Kelc({QStringLiteral("compile"), QStringLiteral("main.kel")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3) << run.out.join('\n').toStdString();
    const QString main = Short(Upper("MAIN.KEL"));
    EXPECT_EQ(run.out[0], main + " - line 2: FILE SQ.KEL INCLUDED");
    EXPECT_EQ(run.out[1], main + " - line 4: FILE CUBE.KEL INCLUDED");
    ASSERT_TRUE(run.out[2].startsWith(main + " - FINISHED at ")) << run.out[2].toStdString();
    // The board's answers went to standard error.
    EXPECT_TRUE(run.err.contains(": SQUARE DUP * ;  ok")) << run.err.toStdString();

    // BASE is saved on the stack and put back, so the next question is answered in decimal again.
    // The echoed question takes 25 characters and a space follows, which puts the four hexadecimal
    // digits at position 26. They must equal the address that ends the FINISHED line.
    const QString here = AskBoard("BASE @ HEX HERE U. BASE !");
    EXPECT_EQ(here.mid(26, 4), run.out[2].right(4)) << here.toStdString();
    // 3 times 9 is 27; the CUBE of the #ELSE branch would have printed 0.
    EXPECT_EQ(AskBoard("3 CUBE ."), QStringLiteral("3 CUBE . 27  ok"));
}

TEST_P(KelcCompile, UndefinedWordGivesItsErrorLineAndStatusOne) {
    StartSim();
    Write("Lib.kel", ": GOOD 1 ;\r\n\r\n1 2 NOSUCH\r\n: NEVER 2 ;\r\n");
    Write("Top.kel", "INCLUDE LIB\r\n");
    const KelcRun run =
        Kelc({QStringLiteral("compile"), QStringLiteral("top.kel"), QStringLiteral("--quiet")});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.out.isEmpty());
    EXPECT_EQ(run.out.last(), Short(Upper("LIB.KEL")) + " - line 3: NOSUCH ?  - not found");
    // Quiet: no board answers on standard error.
    EXPECT_FALSE(run.err.contains("GOOD 1 ;")) << run.err.toStdString();
    // NEVER stands after the failing line, so the board not knowing it shows that sending stopped
    // there.
    EXPECT_TRUE(AskBoard("NEVER").contains("NEVER ?  - not found"));
}

TEST_P(KelcCompile, AnErrorOnALaterReplyLineIsNoSuccess) {
    StartSim();
    // CR makes the board start a new line before the error, so the first reply line looks
    // harmless. The second source line is the opposite case: its comment looks like an error
    // message once echoed, yet nothing fails.
    Write("Main.kel", "CR NOSUCHWORD\r\n( x ?  - y ) 1 DROP\r\n");
    for (const QStringList& extra : {QStringList{}, QStringList{"--no-echo-check"}}) {
        const KelcRun run =
            Kelc(QStringList{QStringLiteral("compile"), QStringLiteral("main.kel")} + extra);
        EXPECT_EQ(run.exitCode, 1) << extra.join(' ').toStdString();
        EXPECT_EQ(run.out,
                  QStringList{Short(Upper("MAIN.KEL")) + " - line 1: NOSUCHWORD ?  - not found"});
        // Both lines of the reply were printed.
        EXPECT_TRUE(run.err.contains("CR NOSUCHWORD\n")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("\nNOSUCHWORD ?  - not found\n")) << run.err.toStdString();
    }
    Write("Main.kel", "( x ?  - y ) 1 DROP\r\n");
    const KelcRun run = Kelc({QStringLiteral("compile"), QStringLiteral("main.kel")});
    EXPECT_EQ(run.exitCode, 0) << run.out.join('\n').toStdString();
}

TEST_P(KelcCompile, SilentBoardIsNotRespondingWithStatusTwo) {
    StartSim({QStringLiteral("--silent")});
    Write("Main.kel", "1 2 + .\r\n");
    const KelcRun run = Kelc({QStringLiteral("compile"), QStringLiteral("main.kel")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, QStringList{"KEL4810 NOT RESPONDING"});
    // The not-responding box's text went to standard error.
    EXPECT_TRUE(run.err.contains("KEL4810 NOT RESPONDING.  Please Check:"))
        << run.err.toStdString();
}

TEST_P(KelcCompile, RefusalsHaveStatusFour) {
    StartSim();
    // The missing file is reported as NOWHERE.KEL, with the extension that the INCLUDE line left
    // out.
    Write("Main.kel", ": A 1 ;\r\nINCLUDE NOWHERE\r\n");
    KelcRun run = Kelc({QStringLiteral("compile"), QStringLiteral("main.kel")});
    EXPECT_EQ(run.exitCode, 4);
    ASSERT_FALSE(run.out.isEmpty());
    EXPECT_EQ(run.out.last(), QStringLiteral("HALTED COMPILE, FILE NOT FOUND: NOWHERE.KEL"));
    EXPECT_TRUE(run.err.contains("Can't open file NOWHERE.KEL"));

    // The file exists, so its extension alone is the reason for the refusal, and nothing is
    // printed on standard output.
    Write("notes.txt", ": A 1 ;\r\n");
    run = Kelc({QStringLiteral("compile"), QStringLiteral("notes.txt")});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("Extension not .KEL, can not compile"));

    // One character over the limit of 80.
    Write("Long.kel", QByteArray(81, 'X') + "\r\n");
    run = Kelc({QStringLiteral("compile"), QStringLiteral("long.kel")});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.out, QStringList{Short(Upper("LONG.KEL")) + " - line 1: OVER 80 CHARACTERS"});
}

TEST_P(KelcCompile, InterruptSendsTheStopSequenceAndHalts) {
    StartSim();
    Write("Main.kel", "INCLUDE SPIN\r\n");
    Write("spin.kel", ": SPIN BEGIN AGAIN ;\r\nSPIN\r\n: AFTER 1 ;\r\n");
    // Start is not used here because its time-out of 800 ms could end the run as not responding
    // before the interrupt arrives. 15 seconds leave room for the wait below.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(KELC_EXE),
            QStringList{QStringLiteral("compile"), QStringLiteral("main.kel"),
                        QStringLiteral("--delay"), QStringLiteral("0"), QStringLiteral("--timeout"),
                        QStringLiteral("15000")} +
                LinkArgs());
    ASSERT_TRUE(p.waitForStarted(5000));
    // Once the INCLUDE is reported the board is about to spin.
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // What is read here is gone from p, so Finish later returns just the lines printed after it.
    // That is why the halt message is expected alone.
    while (!out.contains("INCLUDED") && clock.elapsed() < 10000) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("INCLUDED"));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const KelcRun run = Finish(p);
    // Status 3 also shows that kelc caught the signal and ended by itself: being killed by SIGINT
    // would give -2.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList{"HALTED COMPILE WITH F2"});
    // The board was stopped and listens again; nothing after SPIN was sent.
    EXPECT_EQ(AskBoard("7 ."), QStringLiteral("7 . 7  ok"));
    // AFTER is defined on the line behind the endless loop, so it would be known had kelc gone on
    // sending.
    EXPECT_TRUE(AskBoard("AFTER").contains("AFTER ?  - not found"));
}

INSTANTIATE_TEST_SUITE_P(Links, KelcCompile, ::testing::Values(Path::Pty, Path::Tcp), PathName);

TEST(Kelc, HelpNamesOptionsAndExitStatuses) {
    QProcess p;
    p.start(QStringLiteral(KELC_EXE), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const char* item : {"compile", "unravel", "--port", "--remote", "--baud", "--board",
                             "--timeout", "--delay", "--questions", "Exit status"})
        EXPECT_TRUE(help.contains(QLatin1String(item))) << item;
    // Wrong command lines: an unknown command, no file, an unknown board, unravel without an
    // output file, and a remote address without a port. They share status 64, apart from the
    // statuses 0 to 4 of real runs, and x.kel is not created for them.
    for (const QStringList& bad :
         {QStringList{"frobnicate", "x.kel"}, QStringList{"compile"},
          QStringList{"compile", "x.kel", "--board", "9999"}, QStringList{"unravel", "x.kel"},
          QStringList{"compile", "x.kel", "--remote", "nohostport"}}) {
        QProcess q;
        q.start(QStringLiteral(KELC_EXE), bad);
        ASSERT_TRUE(q.waitForFinished(5000));
        EXPECT_EQ(q.exitCode(), 64) << bad.join(' ').toStdString();
    }
    QProcess v;
    v.start(QStringLiteral(KELC_EXE), {QStringLiteral("--version")});
    ASSERT_TRUE(v.waitForFinished(5000));
    EXPECT_EQ(v.exitCode(), 0);
    // The version is written out here, so it has to change together with the program's.
    EXPECT_EQ(QString::fromLocal8Bit(v.readAllStandardOutput()).trimmed(), "kelc 3.20");
}

// A device that cannot be opened shares its status with a silent board; the text on standard error
// tells the two apart.
TEST(Kelc, NoConnectionIsStatusTwo) {
    QTemporaryDir dir;
    kel::test::WriteFileBytes(dir.path() + "/Main.kel", "1 .\r\n");
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(KELC_EXE), {QStringLiteral("compile"), QStringLiteral("main.kel"),
                                       QStringLiteral("--port"), dir.path() + "/no-such-device"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains("no connection"));
}

TEST(Kelc, UnravelWritesTheFlatFile) {
    QTemporaryDir dir;
    kel::test::WriteFileBytes(
        dir.path() + "/Main.kel",
        "\\ top\r\nINCLUDE Util \\ helpers\r\n: MAIN  UTIL  ( n ) DROP ;\r\n");
    kel::test::WriteFileBytes(dir.path() + "/util.kel", ": UTIL 1 ;\r\n");
    // Both rounds write the same flat.txt, the longer text first, so the second also shows that
    // old content is replaced completely. With --strip the comment line goes, the "( n )" goes and
    // runs of spaces shrink to one: ": MAIN  UTIL  ( n ) DROP ;" becomes ": MAIN UTIL DROP ;".
    for (bool strip : {false, true}) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QStringList args{QStringLiteral("unravel"), QStringLiteral("main.kel"),
                         QStringLiteral("-o"), QStringLiteral("flat.txt")};
        if (strip) args << QStringLiteral("--strip");
        p.start(QStringLiteral(KELC_EXE), args);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        const QByteArray flat = kel::test::ReadFileBytes(dir.path() + "/flat.txt");
        EXPECT_EQ(flat, strip
                            ? QByteArray(": UTIL 1 ;\r\n: MAIN UTIL DROP ;\r\n")
                            : QByteArray("\\ top\r\n: UTIL 1 ;\r\n: MAIN  UTIL  ( n ) DROP ;\r\n"))
            << flat.constData();
    }
    // An INCLUDE that cannot be found gives unravel the same status 4 as compile.
    QProcess missing;
    missing.setWorkingDirectory(dir.path());
    kel::test::WriteFileBytes(dir.path() + "/Bad.kel", "INCLUDE GONE\r\n");
    missing.start(QStringLiteral(KELC_EXE), {QStringLiteral("unravel"), QStringLiteral("bad.kel"),
                                             QStringLiteral("-o"), QStringLiteral("out.txt")});
    ASSERT_TRUE(missing.waitForFinished(10000));
    EXPECT_EQ(missing.exitCode(), 4);
    EXPECT_TRUE(QString::fromLocal8Bit(missing.readAllStandardError()).contains("GONE.KEL"));
}

TEST(Kelc, PortNameIsMappedThroughTheSettingsFile) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
        << sim.Problem().toStdString();
    // The settings of this run (KELPC_HOME): COM3 is the simulator, and the
    // settings' own time-out and delay are used.
    const QString settings = kel::test::TestHome() + "KEL-PC.INI";
    ASSERT_TRUE(kel::test::WriteFileBytes(
        settings,
        "[Parameters]\r\nIntercharacter delay - KEL4810=0\r\nTimeout=2000\r\n"
        "[Serial ports]\r\nCOM3=" +
            sim.PtyPath().toLocal8Bit() + "\r\n"));
    // Taken after the file is written and before kelc runs, for the byte comparison at the end.
    const QByteArray before = kel::test::ReadFileBytes(settings);
    QTemporaryDir dir;
    kel::test::WriteFileBytes(dir.path() + "/Main.kel", "QUICK ON\r\n: TWICE   2 * ;\r\n");
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The name is given in lower case while the settings hold COM3, so the lookup has to ignore
    // case. Neither --delay nor --timeout is passed, as they would take the place of the values
    // from the file.
    p.start(QStringLiteral(KELC_EXE), {QStringLiteral("compile"), QStringLiteral("main.kel"),
                                       QStringLiteral("--port"), QStringLiteral("com3")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList out = QString::fromLocal8Bit(p.readAllStandardOutput())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // One line for the QUICK command and one for the finish; the definition of TWICE prints
    // nothing on standard output.
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].endsWith(" - line 1: QUICK ON"));
    EXPECT_TRUE(out[1].contains(" - FINISHED at "));
    // The QUICK line did not change the user's settings file.
    EXPECT_EQ(kel::test::ReadFileBytes(settings), before);
}
