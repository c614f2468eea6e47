// The end of the start-up: the computer dialog when the opening dialogue is
// on, else the configured board connected and initialised.
#include "TestBuildPaths.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "sim/SimProcess.h"
#include "support/MainWindowSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <iostream>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

namespace kel::gui {
namespace {

struct StartupFixture : ::testing::Test, test::TestStartup {
    void WriteSettingsFile(const QByteArray& parameters, const QByteArray& ports = {}) {
        QByteArray ini =
            "[Parameters]\r\nKEL-PC version=3.20\r\n"
            "Intercharacter delay - KEL4810=0\r\nIntercharacter delay - KEL7731=0\r\n"
            "Timeout=500\r\n" +
            parameters;
        if (!ports.isEmpty()) ini += "[Serial ports]\r\n" + ports;
        ASSERT_TRUE(test::WriteFileBytes(host.windowsFolder + "KEL-PC.INI", ini));
    }
};

TEST_F(StartupFixture, OpeningDialogueOnShowsTheComputerDialog) {
    WriteSettingsFile(
        "Opening dialogue=ON\r\nKEL computer type=7731Fig\r\n"
        "Communications port=COM4\r\n");
    auto w = Start();
    ComputerDialog* d = w->linkHub()->dialogs().computerDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->option(2)->isChecked());
    EXPECT_EQ(d->connectionList()->currentRow(), 4);
    // Nothing is connected until the user chooses.
    EXPECT_EQ(w->linkHub()->Terminal(), nullptr);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(StartupFixture, OpeningDialogueOffWithAMissingPortReportsAndGoesOn) {
    WriteSettingsFile("Opening dialogue=OFF\r\nCommunications port=COM2\r\n",
                      "COM2=/nonexistent/ttyKEL\r\n");
    auto w = Start();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("KEL4810 NOT RESPONDING.")));
    EXPECT_TRUE(w->started());
    ASSERT_NE(w->linkHub()->Terminal(), nullptr);
}
// A start in remote mode with nothing listening on the stored address: the
// connection fails at once (the socket's message says why), nothing waits for
// the Timeout, and nothing blames the power supply. A command that needs the
// board then says there is no connection, at once.
TEST_F(StartupFixture, RemoteModeWithNothingListeningSaysThereIsNoConnection) {
    QTcpServer probe;  // a free port that then has no listener
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    WriteSettingsFile("Opening dialogue=OFF\r\nCommunications port=COM0\r\nTimeout=20000\r\n"
                      "Remote KEL computer IP address=127.0.0.1\r\n"
                      "Remote KEL computer IP port=" +
                      port + "\r\n");
    QElapsedTimer clock;
    clock.start();
    auto w = Start();
    const qint64 startMs = clock.elapsed();
    LinkHub& hub = *w->linkHub();
    EXPECT_EQ(hub.connection().CheckedPort(), 0);
    EXPECT_FALSE(hub.connection().IsConnected());
    EXPECT_FALSE(hub.connection().tcp().Connecting());
    EXPECT_EQ(hub.connection().InputCount(), 0);
    ASSERT_GE(prompter.boxes.size(), 1) << prompter.texts().join("|").toStdString();
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("TCP/IP connection error")));
    for (const QString& text : prompter.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("NOT RESPONDING"))) << text.toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - no connection")))
        << w->windowTitle().toStdString();
    // Far from the 20 s Timeout the old start waited out (the figure is
    // printed for the record; the bound only catches a wait for the Timeout).
    std::cout << "remote start with nothing listening: " << startMs << " ms\n";
    EXPECT_LT(startMs, 15000);

    // F8 in the editor: the refusal comes at once, without a wait.
    const int before = prompter.boxes.size();
    EditorWorkspace& editors = EditorWorkspace::Of(*w);
    const QString file = dir.path() + "/PROG.KEL";
    ASSERT_TRUE(test::WriteFileBytes(file, "1 2 + .\r\n"));
    OpenSourceWindow(editors, file);
    EditorWindow* editor = editors.CurrentEditorWindow();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->diskPath(), file);
    clock.restart();
    QTest::keyClick(editor->text(), Qt::Key_F8);
    const qint64 f8Ms = clock.elapsed();
    ASSERT_EQ(prompter.boxes.size(), before + 1) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No connection to the remote KEL computer"));
    std::cout << "F8 with no connection: " << f8Ms << " ms\n";
    EXPECT_LT(f8Ms, 15000);
    EXPECT_EQ(w->program().run.BusyState, BusyState::Idle);
}

#ifdef KELSIM_EXE
// A start in remote mode against the simulated board on the stored address
// connects, initialises the board and focuses the terminal, with no wait
// beyond the connection itself.
TEST_F(StartupFixture, RemoteModeConnectsToTheStoredAddressAtStart) {
    sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE),
                          {QStringLiteral("--tcp"), QStringLiteral("0"),
                           QStringLiteral("--heartbeat"), QStringLiteral("0")}))
        << sim.Problem().toStdString();
    WriteSettingsFile("Opening dialogue=OFF\r\nCommunications port=COM0\r\nTimeout=20000\r\n"
                      "Remote KEL computer IP address=127.0.0.1\r\n"
                      "Remote KEL computer IP port=" +
                      QByteArray::number(sim.TcpPort()) + "\r\n");
    auto w = test::NewMainWindow(prompter);
    w->linkHub()->connection().tcp().SetHeartbeatPort(static_cast<quint16>(sim.HeartbeatPort()));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(w->RunStartup(QString(), host));
    const qint64 startMs = clock.elapsed();
    w->show();
    LinkHub& hub = *w->linkHub();
    EXPECT_TRUE(hub.connection().IsConnected());
    EXPECT_TRUE(hub.connection().tcp().HeartbeatConnected());
    ASSERT_EQ(prompter.boxes.size(), 1) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Connected to IP address 127.0.0.1, port %1").arg(sim.TcpPort()));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - connected")))
        << w->windowTitle().toStdString();
    ASSERT_NE(hub.Terminal(), nullptr);
    EXPECT_EQ(hub.Terminal()->window()->focusWidget(), hub.Terminal());
    // The terminal's caption is its own again once connected.
    EXPECT_EQ(hub.Terminal()->parentWidget()->windowTitle(), QStringLiteral("Interactive"));
    std::cout << "remote start against kelsim: " << startMs << " ms\n";
    EXPECT_LT(startMs, 15000);
}

TEST_F(StartupFixture, OpeningDialogueOffInitialisesTheConfiguredBoard) {
    sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
        << sim.Problem().toStdString();
    WriteSettingsFile("Opening dialogue=OFF\r\nCommunications port=COM1\r\n",
                      "COM1=" + sim.PtyPath().toLocal8Bit() + "\r\n");
    auto w = Start();
    EXPECT_EQ(w->linkHub()->dialogs().computerDialog(), nullptr);
    ASSERT_NE(w->linkHub()->Terminal(), nullptr);
    EXPECT_EQ(w->linkHub()->connection().CheckedPort(), 1);
    EXPECT_TRUE(w->linkHub()->connection().IsConnected());
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join("|").toStdString();
    // The board answered the start line; its answer was taken by the wait.
    EXPECT_EQ(w->linkHub()->Terminal()->window()->focusWidget(), w->linkHub()->Terminal());
}

#endif

}  // namespace
}  // namespace kel::gui
