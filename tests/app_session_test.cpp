// The editor windows open at exit come back at the next start in the same
// settings folder: their files, caret lines and places; a file that is gone
// is passed over; with "Restore session" OFF nothing comes back.
#include "core/editor/EditorSession.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "support/RecordingPrompter.h"
#include "support/TestHost.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMdiArea>

using namespace kel;

// Checks the editor session on two levels: the session text is written and parsed on its own, and
// whole runs of the main window are closed and started again on one settings folder. In the second
// kind, closing the window leaves KEL-PC.SES in that folder and the next start reads it, so each
// first run has to be closed before the next begins. Between the two runs a test may delete or
// shorten a source file, switch the setting off or edit the session file. Results are then read
// from the new window's editors, found by their path on disk, and from its outline dock.
TEST(EditorSession, TheFileTextReadsBackAsWrittenAndPassesOverBrokenLines) {
    // The paths are chosen to be awkward: one has a space, one a tab, which is also what separates
    // the fields of a line, and one has letters outside ASCII. Each must come back unchanged, as
    // must all three shapes.
    const QList<SessionWindow> windows = {
        {"/work/a b/MAIN.KEL", 12, QRect(10, 20, 300, 200), SessionWindow::Shape::Normal},
        {"/tmp/x\ty.kel", 0, QRect(0, 0, 640, 480), SessionWindow::Shape::Maximised},
        {"/tmp/\xc3\xa9t\xc3\xa9.kel", 3, QRect(5, 6, 70, 80), SessionWindow::Shape::Minimised},
    };
    const QByteArray text = SessionText(windows);
    EXPECT_EQ(ParseSession(text), windows);
    EXPECT_TRUE(ParseSession({}).isEmpty());
    // Not a session file at all, and lines that are no window.
    EXPECT_TRUE(ParseSession("[Parameters]\r\n1\t2\t3\t4\t5\t0\t/a.kel\r\n").isEmpty());
    // After the heading comes one complete line and then four that are each broken in a single
    // way. Only the complete one may survive, so a bad line costs its own window and not the rest
    // of the session.
    const QList<SessionWindow> kept = ParseSession(
        "KEL-PC editor session\r\n"
        "1\t2\t3\t4\t5\t0\t/a.kel\r\n"
        "x\t2\t3\t4\t5\t0\t/b.kel\r\n"  // not a number
        "1\t2\t3\t4\t5\t9\t/c.kel\r\n"  // no such shape
        "1\t2\t3\t4\t5\t0\t\r\n"        // no file
        "1\t2\t3\r\n");                 // cut short
    // first() needs a list that is not empty, so a wrong count ends the test here.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().diskPath, "/a.kel");
}

namespace {

// The folder and the host made from it stay the same for the whole test while main windows come
// and go, which is how a second Start finds what the first run left behind.
class SessionTest : public ::testing::Test {
protected:
    QTemporaryDir dir{test::TestHome() + QStringLiteral("session-XXXXXX")};
    HostEnvironment host;
    test::RecordingPrompter prompter;
    QString first, second;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host = test::TestHost(dir.path());
        ASSERT_TRUE(test::WriteCalibratedSettings(host));
        first = dir.path() + "/src/First.kel";
        second = dir.path() + "/src/SECOND.KEL";
        QByteArray lines;
        // Both files get 40 lines from ": W1 ;" to ": W40 ;", one definition on each. That is long
        // enough for the caret lines used later and gives the outline its expected 40 entries.
        for (int i = 1; i <= 40; ++i) lines += ": W" + QByteArray::number(i) + " ;\r\n";
        ASSERT_TRUE(test::WriteFileBytes(first, lines));
        ASSERT_TRUE(test::WriteFileBytes(second, lines));
    }

    // The prompter is set before the start so that questions asked during it are recorded. Showing
    // the window and running the pending events come last, so a caller sees the windows after they
    // have been laid out.
    std::unique_ptr<gui::MainWindow> Start(const QString& commandLine = {}) {
        auto w = std::make_unique<gui::MainWindow>();
        w->program().prompter = &prompter;
        EXPECT_TRUE(w->RunStartup(commandLine, host));
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Compares the full path and returns null when no editor holds that file, which some tests
    // expect.
    static gui::EditorWindow* Showing(gui::MainWindow& w, const QString& path) {
        for (gui::EditorWindow* e : gui::EditorWorkspace::Of(w).OpenEditors())
            if (e->diskPath() == path) return e;
        return nullptr;
    }
    // Counts from 0, so 7 is the eighth line of the file.
    static int CaretLine(gui::EditorWindow* e) { return e->text()->textCursor().blockNumber(); }

    // A first run: both files opened, carets and a place set, then the
    // program closed from its main window.
    void RunAndClose() {
        auto w = Start();
        gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(*w);
        // The loader is given a copy, so first and second stay as they are for the later
        // comparisons by path.
        QString name = first;
        gui::EditorWindow* a = gui::LoadSourceFile(editors, name);
        name = second;
        gui::EditorWindow* b = gui::LoadSourceFile(editors, name);
        ASSERT_TRUE(a && b);
        gui::EditorNavigation::GoToLine(*a, 7);
        gui::EditorNavigation::GoToLine(*b, 31);
        // Only the second window is given a place of its own, which the next run has to reproduce
        // exactly.
        b->setGeometry(QRect(40, 30, 420, 260));
        // Comes last because loading the second file may leave that one in front. The window in
        // front at the close is the one expected to be current after the next start.
        editors.ShowEditor(a->slot());
        ASSERT_TRUE(w->close());
    }
};

}  // namespace

TEST_F(SessionTest, TheWindowsOpenAtExitComeBackWithTheirCaretLinesAndPlaces) {
    RunAndClose();
    EXPECT_TRUE(QFile::exists(host.windowsFolder + "KEL-PC.SES"));

    auto w = Start();
    gui::EditorWindow* a = Showing(*w, first);
    gui::EditorWindow* b = Showing(*w, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CaretLine(a), 7);
    EXPECT_EQ(CaretLine(b), 31);
    EXPECT_EQ(b->geometry(), QRect(40, 30, 420, 260));
    // The window in front at exit is the current one again; no empty window is left over.
    EXPECT_EQ(w->mdiArea()->activeSubWindow(), a);
    // A count of two also shows that neither file was opened twice.
    EXPECT_EQ(gui::EditorWorkspace::Of(*w).OpenEditors().size(), 2);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join("|").toStdString();
}

TEST_F(SessionTest, AFileNamedOnTheCommandLineStaysInFront) {
    RunAndClose();
    auto w = Start(second);
    gui::EditorWindow* a = Showing(*w, first);
    gui::EditorWindow* b = Showing(*w, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The first file was in front at the close, so here the command line has to win over the
    // session. The second file is named by both, yet the count below allows just one window for
    // it.
    EXPECT_EQ(w->mdiArea()->activeSubWindow(), b);
    EXPECT_EQ(CaretLine(a), 7);
    EXPECT_EQ(gui::EditorWorkspace::Of(*w).OpenEditors().size(), 2);
}

TEST_F(SessionTest, AFileGoneSinceIsPassedOverWithoutAMessage) {
    RunAndClose();
    ASSERT_TRUE(QFile::remove(second));
    auto w = Start();
    EXPECT_EQ(Showing(*w, second), nullptr);
    gui::EditorWindow* a = Showing(*w, first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CaretLine(a), 7);
    // The start must pass over the missing file silently, so nothing at all may have been asked or
    // shown.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join("|").toStdString();
}

TEST_F(SessionTest, AFileCutShortSinceHasItsCaretOnItsLastLine) {
    RunAndClose();
    // SECOND's caret was on line 32; another program leaves it 10 lines.
    QByteArray lines;
    for (int i = 1; i <= 10; ++i) lines += ": V" + QByteArray::number(i) + " ;\r\n";
    ASSERT_TRUE(test::WriteFileBytes(second, lines));
    auto w = Start();
    gui::EditorWindow* b = Showing(*w, second);
    ASSERT_NE(b, nullptr);
    // The stored line, 31 counted from 0, no longer exists, so the caret has to stop at the last
    // block.
    EXPECT_EQ(CaretLine(b), b->text()->blockCount() - 1);
    // Guards against a file that loaded empty, for which the check above would also hold. Ten
    // lines end at 9 counted from 0, and a final line break may add an empty block after them.
    EXPECT_GE(CaretLine(b), 9);
    EXPECT_EQ(CaretLine(Showing(*w, first)), 7);
}

TEST_F(SessionTest, WithRestoreSessionOffNothingComesBack) {
    RunAndClose();
    const QString ini = host.windowsFolder + "KEL-PC.INI";
    QByteArray settings = test::ReadFileBytes(ini);
    // Replacing a text that is not there changes nothing and gives no error, so its presence is
    // checked first.
    ASSERT_TRUE(settings.contains("Restore session, ON or OFF=ON"));
    settings.replace("Restore session, ON or OFF=ON", "Restore session, ON or OFF=OFF");
    ASSERT_TRUE(test::WriteFileBytes(ini, settings));

    auto w = Start();
    EXPECT_FALSE(w->program().settings.RestoreSessionOn());
    // The start-up's own steps still open the last file, at its top, in its
    // usual place; the other window of the session stays closed.
    gui::EditorWindow* b = Showing(*w, second);
    EXPECT_EQ(b, nullptr);
    // The first file's caret was left on 7 and the second's on 31, so a caret at 0 shows that no
    // line was taken from the session.
    for (gui::EditorWindow* e : gui::EditorWorkspace::Of(*w).OpenEditors())
        EXPECT_EQ(CaretLine(e), 0) << e->caption().toStdString();
    // And the close of a run with the setting OFF leaves the session file alone.
    const QByteArray kept = test::ReadFileBytes(host.windowsFolder + "KEL-PC.SES");
    ASSERT_TRUE(w->close());
    EXPECT_EQ(test::ReadFileBytes(host.windowsFolder + "KEL-PC.SES"), kept);
}

TEST_F(SessionTest, TheOptionsItemTurnsTheSettingOffForEveryWindowAndTheNextStart) {
    {
        // The inner block destroys this window before the next start, as leaving the program
        // would.
        auto w = Start();
        gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(*w);
        QString name = first;
        gui::EditorWindow* a = gui::LoadSourceFile(editors, name);
        ASSERT_NE(a, nullptr);
        QAction* item = a->action("mnuORestoreSession");
        ASSERT_TRUE(item->isEnabled());
        EXPECT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(w->program().settings.RestoreSessionOn());
        EXPECT_TRUE(test::ReadFileBytes(host.windowsFolder + "KEL-PC.INI")
                        .contains("Restore session, ON or OFF=OFF"));
        name = second;
        gui::EditorWindow* b = gui::LoadSourceFile(editors, name);
        ASSERT_NE(b, nullptr);
        // This editor was opened after the switch, so its own menu item must take the mark from
        // the shared setting.
        EXPECT_FALSE(b->action("mnuORestoreSession")->isChecked());
        ASSERT_TRUE(w->close());
    }
    // This was the first run in the folder, so the file can be missing only because the close did
    // not write one.
    EXPECT_FALSE(QFile::exists(host.windowsFolder + "KEL-PC.SES"));
    auto w = Start();
    EXPECT_EQ(Showing(*w, first), nullptr);
}

TEST(EditorSession, TheOutlineLineReadsBackAndAFileWithoutItLeavesTheOutlineHidden) {
    const QList<SessionWindow> windows = {
        {"/work/MAIN.KEL", 4, QRect(1, 2, 300, 200), SessionWindow::Shape::Normal}};
    const SessionOutline outline{true, Qt::LeftDockWidgetArea, 233};
    const QByteArray text = SessionText(windows, outline);
    EXPECT_EQ(ParseSessionOutline(text), outline);
    // The outline's line must not be taken for a window, nor disturb the window lines around it.
    EXPECT_EQ(ParseSession(text), windows);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Every row has to end as hidden, whether the line is missing, says so, has a word for a
    // number, lacks its last field or stands under the wrong heading.
    const Case hidden[] = {
        {"no outline line", "KEL-PC editor session\r\n1\t2\t3\t4\t5\t0\t/a.kel\r\n"},
        {"hidden", SessionText(windows, {})},
        {"not a number", "KEL-PC editor session\r\nOutline\tyes\t2\t100\r\n"},
        {"cut short", "KEL-PC editor session\r\nOutline\t1\t2\r\n"},
        {"not a session file", "[Parameters]\r\nOutline\t1\t2\t100\r\n"},
    };
    for (const Case& c : hidden) EXPECT_FALSE(ParseSessionOutline(c.bytes).shown) << c.what;
}

namespace {

QDockWidget* Outline(gui::MainWindow& w) { return w.findChild<QDockWidget*>("frmOutline"); }

}  // namespace

TEST_F(SessionTest, TheOutlineShownAtExitComesBackInItsAreaAtItsWidth) {
    {
        auto w = Start();
        QString name = first;
        gui::EditorWindow* a = gui::LoadSourceFile(gui::EditorWorkspace::Of(*w), name);
        ASSERT_NE(a, nullptr);
        QDockWidget* dock = Outline(*w);
        ASSERT_NE(dock, nullptr);
        ASSERT_FALSE(dock->isVisible());
        a->action("mnuDOutline")->trigger();
        w->addDockWidget(Qt::LeftDockWidgetArea, dock);
        w->resizeDocks({dock}, {237}, Qt::Horizontal);
        QApplication::processEvents();
        ASSERT_TRUE(dock->isVisible());
        // The width must really have been reached before the close, or the comparison after the
        // restart would prove nothing.
        ASSERT_EQ(dock->width(), 237);
        ASSERT_TRUE(w->close());
    }
    auto w = Start();
    QDockWidget* dock = Outline(*w);
    ASSERT_NE(dock, nullptr);
    // Lets the restored layout settle before the area and the width are read.
    QApplication::processEvents();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(w->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    EXPECT_EQ(dock->width(), 237);
    gui::EditorWindow* a = Showing(*w, first);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->action("mnuDOutline")->isChecked());
    // It lists the definitions of the editor that came back.
    auto* list = dock->findChild<QListWidget*>("lstOutline");
    ASSERT_NE(list, nullptr);
    // One entry for each of the 40 definitions written in SetUp.
    EXPECT_EQ(list->count(), 40);
}

TEST_F(SessionTest, TheOutlineHiddenAtExitOrAnOlderFileWithoutItStartsHidden) {
    // Both passes use the same folder, so the second one starts from the session the first has
    // left, with the outline hidden.
    for (const bool olderFile : {false, true}) {
        SCOPED_TRACE(olderFile ? "older file" : "hidden at exit");
        {
            auto w = Start();
            QString name = first;
            gui::EditorWindow* a = gui::LoadSourceFile(gui::EditorWorkspace::Of(*w), name);
            ASSERT_NE(a, nullptr);
            // The older file is one written while the outline was shown, less its line.
            if (olderFile) a->action("mnuDOutline")->trigger();
            // Confirms the starting point of each pass: hidden in the first, shown in the second.
            ASSERT_EQ(Outline(*w)->isVisible(), olderFile);
            ASSERT_TRUE(w->close());
        }
        const QString file = host.windowsFolder + "KEL-PC.SES";
        if (olderFile) {
            // Splitting and joining at the same character restores every other byte, so the file
            // differs only by the line taken out. Each carriage return stays at the end of its own
            // line.
            QList<QByteArray> lines = test::ReadFileBytes(file).split('\n');
            const qsizetype before = lines.size();
            lines.removeIf([](const QByteArray& l) { return l.startsWith("Outline\t"); });
            // Exactly one line has to go. If none matched, the file would still say that the
            // outline was shown.
            ASSERT_EQ(lines.size(), before - 1);
            ASSERT_TRUE(test::WriteFileBytes(file, lines.join('\n')));
        }
        auto w = Start();
        QApplication::processEvents();
        EXPECT_FALSE(Outline(*w)->isVisible());
        // The windows of the session still come back.
        gui::EditorWindow* a = Showing(*w, first);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->action("mnuDOutline")->isChecked());
        ASSERT_TRUE(w->close());
    }
}
