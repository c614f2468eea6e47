/*
 * Tests how the program starts, titles its window, guards itself with a lock file and closes. The
 * KelPcProgram tests run the built executable as a separate process in a temporary home folder and
 * judge it by its exit code, its output and the files it leaves. The MainWindowTest tests create
 * the window inside the test process, where a prompter records the message boxes and gives
 * prepared answers. Both look at the settings and lock files on disk, since these outlast a run.
 */
#include "TestBuildPaths.h"
#include "core/app/LockFile.h"
#include "core/base/SettingsFile.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "support/MainWindowSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>

using namespace kel;

namespace {

// A connection whose state the test sets directly. Changing connected notifies nobody, so the
// title follows only when MainTitle is called again.
class FakeRemoteState : public RemoteConnectionState {
public:
    bool connected = false;
    bool IsRemoteConnected() const override { return connected; }
};

// Supplies the host folders, the prompter and Start. SetUp writes a settings file with both delays
// in it, so a test that wants a first start has to remove that file.
class MainWindowTest : public ::testing::Test, protected test::TestStartup {
protected:
    void SetUp() override {
        // Calibrated delays keep the start quick.
        WriteParameters(
            "Intercharacter delay - KEL4810=5\r\nIntercharacter delay - KEL7731=50\r\n");
    }

    // Writes the section header and the version line itself, followed by the given lines. A test
    // that calls it again must repeat the delays it wants to keep, as the remote title test does.
    void WriteParameters(const QByteArray& lines) {
        ASSERT_TRUE(test::WriteFileBytes(host.windowsFolder + "KEL-PC.INI",
                                         "[Parameters]\r\nKEL-PC version=3.20\r\n" + lines));
    }

    QString LockPath() const { return LockFilePath(host.windowsFolder); }
};

// The defaults describe a program that did not start. exitCode and out mean something only when
// finished is true, so the tests assert that first.
struct ProcessResult {
    bool finished = false;
    int exitCode = -1;
    QString out;
};

// Runs the executable to its end with its home folder and working directory in home, and on the
// offscreen platform, so it needs no display. An empty programFolder leaves that variable as the
// test's own environment has it.
ProcessResult RunKelPc(const QString& home, const QStringList& args,
                       const QString& programFolder = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KELPC_HOME", home);
    if (!programFolder.isEmpty()) env.insert("KELPC_PROGRAM_FOLDER", programFolder);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral(KEL_PC_EXE), args);
    ProcessResult r;
    // A failed start returns the defaults, so the caller's check of finished catches it as it does
    // a program that hangs.
    if (!p.waitForStarted()) return r;
    r.finished = p.waitForFinished(60000);  // a bound for a hung program, not a speed check
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return r;
}

}  // namespace

TEST(KelPcProgram, FreshStartLeavesSettingsAndLockAndShowsTheDefaultTitle) {
    QTemporaryDir home;
    const ProcessResult r = RunKelPc(home.path(), {"--print-title-and-quit"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), "KEL-PC for Windows - KEL4810 ANS Forth - COM1");
    EXPECT_EQ(test::ReadFileBytes(home.path() + "/kel-pc.lck"), kLockFileLine);
    // The file is read back through the program's own settings reader, so the test does not depend
    // on the order or layout of its lines.
    Settings s = DefaultSettings("unset");
    ReadSettings(s, home.path() + "/KEL-PC.INI");
    EXPECT_EQ(s.ProgramVersion, "3.20");
    EXPECT_NE(s.Delay4810, "-1");  // calibrated at the first start
    EXPECT_NE(s.Delay7731, "-1");
}

TEST(KelPcProgram, HelpAndVersionPrintAndEndAndAnUnknownOptionIsNoFile) {
    QTemporaryDir home;
    const ProcessResult help = RunKelPc(home.path(), {"--help"});
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: kel-pc")) << help.out.toStdString();
    const ProcessResult version = RunKelPc(home.path(), {"--version"});
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.trimmed(), "kel-pc 3.20");
    // Neither started the program: no settings file, no lock.
    EXPECT_FALSE(QFile::exists(home.path() + "/KEL-PC.INI"));
    EXPECT_FALSE(QFile::exists(home.path() + "/kel-pc.lck"));

    // This file makes the check sharp: home is also the program folder, so if --prog were taken
    // for a file name, --prog.kel would be found and opened. Exit code 2 shows that the argument
    // was refused as an option.
    ASSERT_TRUE(test::WriteFileBytes(home.path() + "/--prog.kel", ": SQ DUP * ;\r\n"));
    const ProcessResult bad = RunKelPc(home.path(), {"--close-after-start", "--prog"}, home.path());
    ASSERT_TRUE(bad.finished);
    EXPECT_EQ(bad.exitCode, 2);
    // The refusal comes before start-up has written any settings.
    EXPECT_FALSE(QFile::exists(home.path() + "/KEL-PC.INI"));
}

TEST(KelPcProgram, ClosingTheMainWindowRemovesTheLockAndKeepsTheSettings) {
    QTemporaryDir home;
    // The start opens the named file in the first editor; it is found along
    // the search paths (the program folder first), so no "Can't open file"
    // box waits for an answer.
    ASSERT_TRUE(test::WriteFileBytes(home.path() + "/prog.kel", ": SQ DUP * ;\r\n"));
    const ProcessResult r = RunKelPc(home.path(), {"--close-after-start", "prog"}, home.path());
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(home.path() + "/kel-pc.lck"));
    Settings s = DefaultSettings("unset");
    ReadSettings(s, home.path() + "/KEL-PC.INI");
    // The argument was prog, so the name is kept in capitals and with its extension.
    EXPECT_EQ(s.CurrentFile, "PROG.KEL");
}

TEST_F(MainWindowTest, StartSetsTheTitleAndTheLock) {
    auto w = Start();
    EXPECT_EQ(w->objectName(), "frmMDI");
    EXPECT_NE(w->mdiArea(), nullptr);
    EXPECT_EQ(w->windowTitle(), "KEL-PC for Windows - KEL4810 ANS Forth - COM1");
    EXPECT_TRUE(QFile::exists(LockPath()));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(MainWindowTest, AFirstStartShowsTheComputerDialogAndAnEmptySourceWindow) {
    // Removes what SetUp wrote, so this start finds no settings and has to create and calibrate
    // them.
    QFile::remove(host.windowsFolder + "KEL-PC.INI");
    auto w = Start();
    EXPECT_NE(w->linkHub()->dialogs().computerDialog(), nullptr);
    EXPECT_EQ(gui::EditorWorkspace::Of(*w).OpenEditors().size(), 1);
    Settings s = DefaultSettings("unset");
    ReadSettings(s, host.windowsFolder + "KEL-PC.INI");
    EXPECT_EQ(s.ProgramVersion, "3.20");
    EXPECT_NE(s.Delay4810, "-1");
    EXPECT_NE(s.Delay7731, "-1");
}

TEST_F(MainWindowTest, RemoteTitleFollowsTheConnectionState) {
    WriteParameters(
        "Communications port=COM0\r\nRemote KEL computer IP address=127.0.0.1\r\n"
        "Remote KEL computer IP port=4000\r\nKEL computer type=7731Fig\r\n"
        "Intercharacter delay - KEL4810=5\r\nIntercharacter delay - KEL7731=50\r\n");
    // Declared before the window, so it is destroyed after it. The window keeps the pointer and
    // asks it again at each new title.
    FakeRemoteState state;
    // The window is made by hand instead of with Start, because the connection state has to be in
    // place before RunStartup sets the title.
    const auto w = test::NewMainWindow(prompter);
    w->setRemoteConnectionState(&state);
    ASSERT_TRUE(w->RunStartup(QString(), host));
    EXPECT_EQ(w->windowTitle(),
              "KEL-PC for Windows - KEL7731 Fig-Forth - IP addresss 127.0.0.1 port 4000 - no "
              "connection");
    state.connected = true;
    w->MainTitle();
    EXPECT_TRUE(w->windowTitle().endsWith(" port 4000 - connected"));
}

TEST_F(MainWindowTest, ExitClosesAndRemovesTheLockAndTheSelectionFile) {
    auto w = Start();
    const QString selected = w->program().ScratchFolder() + "SELECTED.KEL";
    // The test puts the file there itself, so that its absence after the exit shows a removal and
    // not merely that nothing was ever selected.
    ASSERT_TRUE(test::WriteFileBytes(selected, "1 .\r\n"));
    QAction* exit = w->menuAction("mnuFExit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "E&xit");
    exit->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFile::exists(LockPath()));
    EXPECT_FALSE(QFile::exists(selected));
}

TEST_F(MainWindowTest, VetoedCloseKeepsTheProgramGuardedByItsLock) {
    auto w = Start();
    const QString selected = w->program().ScratchFolder() + "SELECTED.KEL";
    ASSERT_TRUE(test::WriteFileBytes(selected, "1 .\r\n"));
    bool veto = true;
    int asked = 0;
    // A guard that returns false refuses the close. The count shows that one close asks it once.
    w->AddCloseGuard([&] {
        ++asked;
        return !veto;
    });
    EXPECT_FALSE(w->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w->isVisible());
    // The clean-up must wait until the close is certain. A window that stays open without its lock
    // would let a second start go ahead.
    EXPECT_EQ(test::ReadFileBytes(LockPath()), kLockFileLine);
    EXPECT_TRUE(QFile::exists(selected));
    veto = false;
    // The same guard now agrees, and this time the lock and the selection file go.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(QFile::exists(LockPath()));
    EXPECT_FALSE(QFile::exists(selected));
}

TEST_F(MainWindowTest, AnEditorThatKeepsItsChangesVetoesTheCloseAndTheLockStays) {
    auto w = Start();
    auto& editors = gui::EditorWorkspace::Of(*w);
    ASSERT_FALSE(editors.OpenEditors().isEmpty());  // the start opened one
    gui::EditorWindow* editor = editors.OpenEditors().first();
    editor->setChanged(true);
    // Cancel at the save question leaves the changes unsaved, and the editor then refuses the
    // close for the whole window.
    prompter.answers = {PromptAnswer::Cancel};  // the save question
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(test::ReadFileBytes(LockPath()), kLockFileLine);
    // With nothing left to save, the second close goes through without another prepared answer.
    editor->setChanged(false);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(QFile::exists(LockPath()));
}

TEST_F(MainWindowTest, WindowNeverStartedLeavesFilesAlone) {
    // Stands for the lock of another running program. Its text differs from the program's own
    // line, so overwriting it would show as clearly as deleting it.
    ASSERT_TRUE(test::WriteFileBytes(LockPath(), "someone else's"));
    prompter.answers = {PromptAnswer::Ok};
    const auto w = test::NewMainWindow(prompter);
    EXPECT_FALSE(w->RunStartup(QString(), host));
    EXPECT_EQ(prompter.boxes.size(), 1);
    // This window never took the lock, so its close must not remove it, unlike the close of a
    // window that has started.
    w->close();
    EXPECT_EQ(test::ReadFileBytes(LockPath()), QByteArray("someone else's"));
}

TEST_F(MainWindowTest, AboutShowsTheVersionBox) {
    auto w = Start();
    QAction* about = w->menuAction("mnuHAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "&About");
    about->trigger();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_TRUE(prompter.boxes[0].text.endsWith("\n\n         Version 3.20      10 October 2004"));
}

TEST_F(MainWindowTest, YieldHookLetsWindowEventsRun) {
    auto w = Start();
    bool ran = false;
    // A queued call runs only when events are processed, so ran stays false until Yield handles
    // them. A Yield that did nothing would fail the check below.
    QMetaObject::invokeMethod(
        w.get(), [&] { ran = true; }, Qt::QueuedConnection);
    w->program().Yield();
    EXPECT_TRUE(ran);
}
