// kelc's progress bar: drawn on standard error when that is a terminal (a
// pseudo-terminal here), over the lines of the include tree, with the report
// lines and the board's answers printed above it; absent otherwise.
#include "TestBuildPaths.h"
#include "sim/SimProcess.h"
#include "support/KelcProcess.h"
#include "support/PseudoTerminal.h"
#include "support/TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct KelcProgress : ::testing::Test {
    QTemporaryDir dir;
    kel::sim::SimProcess sim;

    void SetUp() override {
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
            << sim.Problem().toStdString();
        ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/Main.kel",
                                              "INCLUDE Utils\r\n: CUBE DUP SQUARE * ;\r\n"
                                              "3 CUBE .\r\n"));
        ASSERT_TRUE(
            kel::test::WriteFileBytes(dir.path() + "/utils.kel", ": SQUARE DUP * ;\r\n\\ end\r\n"));
    }
    QStringList Arguments() const {
        return {"compile", "main.kel", "--port",    sim.PtyPath(),
                "--delay", "0",        "--timeout", "5000"};
    }
};

}  // namespace

TEST_F(KelcProgress, TerminalShowsTheBarWithLineNOfMAboveTheAnswers) {
    kel::test::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsOpen());
    const int slave = ::open(terminal.Device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    QProcess kelc;
    // Standard error of kelc is the pseudo-terminal.
    kelc.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    ASSERT_TRUE(kel::test::StartKelc(kelc, dir.path(), Arguments()));
    const kel::test::KelcResult run = kel::test::FinishKelc(kelc);
    ::close(slave);
    EXPECT_EQ(run.exitCode, 0);
    const QString screen = QString::fromLocal8Bit(terminal.ReceiveWaiting());
    // Five lines in the tree; the bar reaches the last of them.
    EXPECT_TRUE(screen.contains("line 1 of 5")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("line 5 of 5")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("] 100%  line 5 of 5")) << screen.toStdString();
    EXPECT_FALSE(screen.contains("of 6")) << screen.toStdString();
    // The bar leaves its line before an answer is printed there.
    EXPECT_TRUE(screen.contains("\r\x1b[K3 CUBE . 27  ok")) << screen.toStdString();
    ASSERT_FALSE(run.out.isEmpty());
    EXPECT_TRUE(run.out.last().contains(" - FINISHED at ")) << run.out.join('\n').toStdString();
}

TEST_F(KelcProgress, NoBarWhenStandardErrorIsNoTerminal) {
    const kel::test::KelcResult run = kel::test::RunKelc(dir.path(), Arguments());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.err.contains("line 1 of")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains('\x1b')) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("3 CUBE . 27  ok")) << run.err.toStdString();
}
