// The serial port found again: kelsim on a pseudo-terminal behind a link
// path is killed (the USB adapter pulled) and started again on the same
// path (plugged back). The watch notices, opens the port again with the
// same settings, and a line sent afterwards gets its answer; a compilation
// running at the drop ends as the not-responding case.
#include "TestBuildPaths.h"
#include "core/base/Program.h"
#include "core/link/Link.h"
#include "core/link/SerialChannel.h"
#include "core/link/SerialWatch.h"
#include "sim/SimProcess.h"
#include "support/KelcProcess.h"
#include "support/LinkTestSupport.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Sends a line and waits (a guard, not a measurement) for its answer line.
QString Ask(Link& link, const QString& line) {
    link.DiscardInput();
    link.SendText(line, true);
    QString answer;
    test::RunUntil(
        [&] {
            link.Input().FillWaiting(5);
            QByteArray raw;
            while (link.Input().TakeLine(&raw)) {
                const QString text = QString::fromLatin1(raw).trimmed();
                if (text.startsWith(line)) answer = text;
            }
            return !answer.isEmpty();
        },
        10000);
    return answer;
}

}  // namespace

TEST(SerialReturn, AKilledAndRestartedBoardIsFoundAgainAndAnswers) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ttyKEL";
    auto sim = std::make_unique<sim::SimProcess>();
    ASSERT_TRUE(sim->Start(QStringLiteral(KELSIM_EXE), {"--pty", path}))
        << sim->Problem().toStdString();

    Program program;
    program.settings.Delay4810 = QStringLiteral("0");
    program.yield = [] { QCoreApplication::processEvents(); };
    SerialChannel channel;
    channel.Configure(path, QStringLiteral("9600"));
    ASSERT_TRUE(channel.Open());
    SerialWatch watch(channel);
    int lost = 0, found = 0;
    watch.onLost = [&] { ++lost; };
    watch.onFound = [&] { ++found; };
    watch.Watch(true);
    Link link(program, &channel);
    EXPECT_EQ(Ask(link, "1 2 + ."), QStringLiteral("1 2 + . 3  ok"));

    // Pulled: the watch sees it on its own, nobody reading the port.
    sim->Stop();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::RunUntil([&] { return lost == 1; }, 10000));
    const qint64 noticedMs = clock.elapsed();
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_TRUE(watch.IsLost());
    // Sending meanwhile goes nowhere and does not block or crash.
    link.SendText("4 .", true);
    // Nothing there yet: the watch keeps looking without opening anything.
    test::RunUntil([] { return false; }, 1500);
    EXPECT_EQ(found, 0);

    // Plugged back on the same path.
    sim = std::make_unique<sim::SimProcess>();
    ASSERT_TRUE(sim->Start(QStringLiteral(KELSIM_EXE), {"--pty", path}))
        << sim->Problem().toStdString();
    clock.restart();
    ASSERT_TRUE(test::RunUntil([&] { return found == 1; }, 10000));
    const qint64 foundMs = clock.elapsed();
    EXPECT_TRUE(channel.IsConnected());
    EXPECT_EQ(channel.BaudRate(), 9600);
    EXPECT_EQ(Ask(link, "3 4 + ."), QStringLiteral("3 4 + . 7  ok"));
    EXPECT_EQ(lost, 1);
    // The figures, for the record (a loaded machine may be slower).
    std::printf("noticed after %lld ms, found again after %lld ms\n",
                static_cast<long long>(noticedMs), static_cast<long long>(foundMs));

    // Closed on purpose: not watched any more.
    watch.Watch(false);
    channel.Close();
    test::RunUntil([] { return false; }, 1200);
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_EQ(found, 1);
}

TEST(SerialReturn, KelcCompilingAtTheDropEndsAsNotResponding) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/ttyKEL";
    sim::SimProcess sim;
    // A slow line, so the compilation is still running when the board goes.
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {"--pty", path, "--baud", "9600"}))
        << sim.Problem().toStdString();
    QByteArray program;
    for (int i = 1; i <= 2000; ++i)
        program += ": W" + QByteArray::number(i) + " " + QByteArray::number(i) + " ;\r\n";
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/main.kel", program));
    QProcess kelc;
    ASSERT_TRUE(test::StartKelc(
        kelc, dir.path(),
        {"compile", "main.kel", "--port", path, "--delay", "0", "--timeout", "3000", "--quiet"}));
    // Wait until a few lines have gone through, then pull the board.
    ASSERT_TRUE(test::RunUntil([&] { return kelc.state() == QProcess::Running; }, 10000));
    test::RunUntil([] { return false; }, 1000);
    ASSERT_EQ(kelc.state(), QProcess::Running) << "the compilation ended before the drop";
    sim.Stop();
    QElapsedTimer clock;
    clock.start();
    const test::KelcResult run = test::FinishKelc(kelc, 60000);
    // Within the 3 s Timeout and some slack for a loaded machine: the whole
    // program at 9600 baud would take far longer.
    EXPECT_LT(clock.elapsed(), 15000);
    std::printf("kelc ended %lld ms after the drop\n", static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    ASSERT_FALSE(run.out.isEmpty());
    EXPECT_EQ(run.out.last(), QStringLiteral("KEL4810 NOT RESPONDING"));
}
