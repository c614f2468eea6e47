// The end of the start-up: the computer dialog when the opening dialogue is
// on, else the configured board connected and initialised.
#include "TestBuildPaths.h"
#include "gui/app/MainWindow.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "sim/SimProcess.h"
#include "support/TestHost.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

namespace kel::gui {
namespace {

struct StartupFixture : ::testing::Test {
    QTemporaryDir dir;
    HostEnvironment host;
    test::RecordingPrompter prompter;

    void SetUp() override {
        host = test::TestHost(dir.path());
    }
    void WriteSettingsFile(const QByteArray& parameters, const QByteArray& ports = {}) {
        QByteArray ini =
            "[Parameters]\r\nKEL-PC version=3.20\r\n"
            "Intercharacter delay - KEL4810=0\r\nIntercharacter delay - KEL7731=0\r\n"
            "Timeout=500\r\n" +
            parameters;
        if (!ports.isEmpty()) ini += "[Serial ports]\r\n" + ports;
        ASSERT_TRUE(test::WriteFileBytes(host.windowsFolder + "KEL-PC.INI", ini));
    }
    std::unique_ptr<MainWindow> Start() {
        auto w = std::make_unique<MainWindow>();
        w->program().prompter = &prompter;
        EXPECT_TRUE(w->startup(QString(), host));
        w->show();
        return w;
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
TEST_F(StartupFixture, RemoteModeWithoutTheDialogueLeavesTheClientClosed) {
    WriteSettingsFile(
        "Opening dialogue=OFF\r\nCommunications port=COM0\r\n"
        "Remote KEL computer IP address=127.0.0.1\r\n");
    auto w = Start();
    LinkHub& hub = *w->linkHub();
    EXPECT_EQ(hub.connection().CheckedPort(), 0);
    EXPECT_FALSE(hub.connection().IsConnected());
    EXPECT_FALSE(hub.connection().tcp().Connecting());
    EXPECT_EQ(hub.connection().InputCount(), 0);
    // Nothing could be sent, so the wait ran out and the board was reported.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("KEL4810 NOT RESPONDING.")));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - no connection")))
        << w->windowTitle().toStdString();
}

#ifdef KELSIM_EXE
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
