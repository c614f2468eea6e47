// The link end to end against the simulated board, over a pseudo-terminal
// and over TCP with the heartbeat port, inside an offscreen main window.
#include "TestBuildPaths.h"
#include "core/link/PortNames.h"
#include "gui/app/MainWindow.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "gui/link/PortMenu.h"
#include "sim/SimProcess.h"
#include "support/LinkTestSupport.h"
#include "support/MainWindowSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kel::gui {
namespace {

#ifdef KELSIM_EXE
using sim::SimProcess;

struct KelsimFixture : ::testing::Test {
    test::RecordingPrompter prompter;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        window = test::ShownMainWindow(prompter, test::TestHome());
        program().settings.CommPort = QStringLiteral("COM1");
    }
    Program& program() { return window->program(); }
    LinkHub& hub() { return *window->linkHub(); }

    // Prints the simulator's own problem text on failure. Callers wrap the call in ASSERT_TRUE, so
    // a test ends before it asks a process that never started for its path or ports.
    bool StartSim(SimProcess& sim, const QStringList& args) {
        const bool ok = sim.Start(QStringLiteral(KELSIM_EXE), args);
        EXPECT_TRUE(ok) << sim.Problem().toStdString();
        return ok;
    }
    // Needs a started simulator, since the device path comes from it. A failed ASSERT here leaves
    // only this helper: the failure is recorded and the calling test goes on.
    void MapPort(int n, const QString& device) {
        ASSERT_TRUE(test::MapSerialPort(program().SettingsFilePath(), n, device));
    }
    // Every line of the terminal's ring, joined.
    QString ScreenText() {
        QStringList lines;
        for (int i = 0; i < TerminalScreen::kLineCount; ++i)
            lines << hub().screen().ScreenLine(i).trimmed();
        // The newline between lines keeps a search from matching across two of them.
        return lines.join(QLatin1Char('\n'));
    }
    // Types a line into the terminal window and waits until its answer is drawn.
    bool TypeAndSee(const QString& line, const QString& expected) {
        TerminalWindow* terminal = hub().EnsureTerminal();
        QTest::keyClicks(terminal, line);
        QTest::keyClick(terminal, Qt::Key_Return);
        // The whole ring is searched, so the expected text must not be on the screen already, or
        // the wait ends at once. Passing the echoed line together with its answer, as in "1 2 + .
        // 3  ok", keeps it distinct.
        return test::RunUntil([&] { return ScreenText().contains(expected); });
    }
};

TEST_F(KelsimFixture, PseudoTerminalBoardIsInitialisedAndAnswersATypedLine) {
    SimProcess sim;
    ASSERT_TRUE(StartSim(sim, {QStringLiteral("--pty")}));
    MapPort(1, sim.PtyPath());
    hub().link().InitialiseBoard();
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join("|").toStdString();
    ASSERT_NE(hub().Terminal(), nullptr);
    EXPECT_EQ(hub().connection().CheckedPort(), 1);
    EXPECT_TRUE(TypeAndSee(QStringLiteral("1 2 + ."), QStringLiteral("1 2 + . 3  ok")))
        << ScreenText().toStdString();
}

TEST_F(KelsimFixture, ASilentBoardGivesTheNotRespondingReportAfterTimeout) {
    SimProcess sim;
    ASSERT_TRUE(StartSim(sim, {QStringLiteral("--pty"), QStringLiteral("--silent")}));
    MapPort(1, sim.PtyPath());
    hub().link().InitialiseBoard();
    // One box only: initialisation stops at the first unanswered wait, where halting a silent
    // board reports twice.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(
        QStringLiteral("KEL4810 NOT RESPONDING.  Please Check:\n\n1. power supply\n")));
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
}

TEST_F(KelsimFixture, SelectingCom3WhileCom1IsOpenClosesCom1AndChecksOnlyCom3) {
    // Both boards answer: a generous time-out, for a loaded machine.
    program().settings.Timeout = QStringLiteral("10000");
    SimProcess first, third;
    ASSERT_TRUE(StartSim(first, {QStringLiteral("--pty")}));
    ASSERT_TRUE(StartSim(
        third, {QStringLiteral("--pty"), QStringLiteral("--board"), QStringLiteral("7731Fig")}));
    MapPort(1, first.PtyPath());
    MapPort(3, third.PtyPath());
    PortMenu menu(hub());
    hub().EnsureTerminal();
    EXPECT_TRUE(menu.PortAction(1)->isChecked());
    // A number read and printed in the same base comes back unchanged, so 10 gives 10 under HEX
    // too.
    ASSERT_TRUE(TypeAndSee(QStringLiteral("HEX 10 ."), QStringLiteral("HEX 10 . 10  ok")));

    menu.PortAction(3)->trigger();
    // Collects the checked entries from 0, the remote one, up to the highest port, so a mark left
    // on COM1 would show as 1, 3.
    QList<int> checked;
    for (int i = 0; i <= kHighestPort; ++i)
        if (menu.PortAction(i)->isChecked()) checked << i;
    EXPECT_EQ(checked, QList<int>{3});
    EXPECT_EQ(program().settings.CommPort, QStringLiteral("COM3"));
    EXPECT_EQ(hub().connection().serial().Device(), third.PtyPath());
    // The line goes to the board on COM3, which starts in its own base.
    EXPECT_TRUE(TypeAndSee(QStringLiteral("20 ."), QStringLiteral("20 . 20  ok")))
        << ScreenText().toStdString();
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(KelsimFixture, RemoteDialogConnectsInitialisesAndDisconnectsOverTcp) {
    SimProcess sim;
    // Port 0 lets the system pick free ports, so parallel runs do not collide; the numbers chosen
    // are read back from the simulator.
    ASSERT_TRUE(StartSim(sim, {QStringLiteral("--tcp"), QStringLiteral("0"),
                               QStringLiteral("--heartbeat"), QStringLiteral("0")}));
    hub().connection().tcp().SetHeartbeatPort(static_cast<quint16>(sim.HeartbeatPort()));
    RemoteDialog* dialog = hub().dialogs().ShowRemoteDialog();
    QStringList titles;
    // The handler in place is kept and called from the new one, so titles are recorded without
    // cutting off their normal display.
    const auto shown = hub().remoteTitle;
    hub().remoteTitle = [&](const QString& t) {
        titles << t;
        shown(t);
    };
    const QStringList address = QStringLiteral("127.0.0.1").split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) dialog->addressField(i)->setText(address[i]);
    dialog->portField()->setText(QString::number(sim.TcpPort()));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdConnect")),
                      Qt::LeftButton);

    // The number of "Trying" titles may vary with the time connecting takes, so only the first and
    // last are fixed.
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.first(), QStringLiteral("Trying to connect . "));
    EXPECT_EQ(titles.last(), QStringLiteral("Remote KEL computer - connected"));
    EXPECT_TRUE(hub().connection().tcp().HeartbeatConnected());
    // The single box is the connection message, which also shows that initialisation raised no
    // time-out report.
    ASSERT_EQ(prompter.boxes.size(), 1) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Connected to IP address 127.0.0.1, port %1").arg(sim.TcpPort()));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - connected")))
        << window->windowTitle().toStdString();
    // Initialised: the board took the start line and answers typed lines.
    EXPECT_TRUE(TypeAndSee(QStringLiteral("BASE @ ."), QStringLiteral("BASE @ . 10  ok")))
        << ScreenText().toStdString();

    RemoteDialog* again = hub().dialogs().ShowRemoteDialog();
    QTest::mouseClick(again->findChild<QPushButton*>(QStringLiteral("cmdDisconnect")),
                      Qt::LeftButton);
    EXPECT_FALSE(hub().connection().IsConnected());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - no connection")))
        << window->windowTitle().toStdString();
}

TEST_F(KelsimFixture, ASilentTcpBoardGivesTheReportAfterTimeout) {
    SimProcess sim;
    ASSERT_TRUE(
        StartSim(sim, {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--heartbeat"),
                       QStringLiteral("0"), QStringLiteral("--silent")}));
    program().settings.RemoteAddress = QStringLiteral("127.0.0.1");
    program().settings.RemotePort = QString::number(sim.TcpPort());
    hub().connection().tcp().SetHeartbeatPort(static_cast<quint16>(sim.HeartbeatPort()));
    hub().SelectPort(0);
    ASSERT_TRUE(hub().connection().IsConnected());
    prompter.Clear();
    hub().link().SendText(QStringLiteral("WORDS"), true);
    EXPECT_FALSE(hub().link().WaitForAnswer());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("KEL4810 NOT RESPONDING.")));
}

#else
TEST(KelsimFixture, NeedsTheSimulator) {
    GTEST_SKIP() << "kelsim is not built";
}
#endif

}  // namespace
}  // namespace kel::gui
