// The windows that start-up places must come out usable: start-up runs before
// the main window is first shown, when its MDI area has no size of its own yet.
#include "core/app/Startup.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/help/BrowserWindow.h"
#include "gui/link/LinkHub.h"
#include "gui/editor/EditorWorkspace.h"
#include "support/MainWindowSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>

using namespace kel;

TEST(StartupLayout, FirstEditorWindowGetsHalfTheAreaBeforeTheWindowIsShown) {
    test::TestStartup start;
    start.WriteCalibrated();
    const auto window = start.StartHidden();
    gui::MainWindow& w = *window;

    QMdiSubWindow* editor = w.findChild<QMdiSubWindow*>(QStringLiteral("frmNotePad"));
    ASSERT_NE(editor, nullptr);
    const int areaHeight = w.mdiArea()->viewport()->height();
    EXPECT_GT(areaHeight, 200);
    EXPECT_GE(editor->height(), areaHeight / 2 - 1);
}

namespace {

// A main window after its start-up, shown and laid out.
std::unique_ptr<gui::MainWindow> ShownAfterStartup(test::TestStartup& start) {
    start.WriteCalibrated();
    auto window = start.Start();
    QCoreApplication::processEvents();
    return window;
}

QMdiSubWindow* ReportOf(gui::MainWindow& w) {
    return w.findChild<QMdiSubWindow*>(QStringLiteral("frmStatus"));
}

}  // namespace

// The compilation report at the top right stays in sight: the editor windows
// keep their 80 columns and reach under it, but whichever editor is active,
// the report stays above it.
TEST(StartupLayout, EditorWindowsLeaveTheReportInSight) {
    test::TestStartup start;
    const auto window = ShownAfterStartup(start);
    gui::MainWindow& w = *window;
    QMdiSubWindow* report = ReportOf(w);
    ASSERT_NE(report, nullptr);
    gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(w);
    editors.NewSourceWindow();
    const QList<int> openSlots = editors.table().OpenSlots();
    ASSERT_EQ(openSlots.size(), 2);
    for (int slot : openSlots) {
        editors.ShowEditor(slot);
        QCoreApplication::processEvents();
        ASSERT_EQ(w.mdiArea()->activeSubWindow(), editors.Editor(slot));
        // A point both windows cover shows the report, not the editor.
        const QPoint middle(report->geometry().left() + 20, report->geometry().center().y());
        ASSERT_TRUE(editors.Editor(slot)->geometry().contains(middle));
        QWidget* shown = w.mdiArea()->viewport()->childAt(middle);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown == report || report->isAncestorOf(shown));
    }
}

// A window other than an editor (here the help) comes to the front whole when
// made active: the report does not go back above it.
TEST(StartupLayout, TheHelpWindowMadeActiveIsNotCoveredByTheReport) {
    test::TestStartup start;
    const auto window = ShownAfterStartup(start);
    gui::MainWindow& w = *window;
    QMdiSubWindow* report = ReportOf(w);
    ASSERT_NE(report, nullptr);
    auto* help = new gui::BrowserWindow(&w, QString());
    help->show();
    w.mdiArea()->setActiveSubWindow(help);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.mdiArea()->activeSubWindow(), help);
    const QRect both = report->geometry().intersected(help->geometry());
    ASSERT_FALSE(both.isEmpty());
    QWidget* shown = w.mdiArea()->viewport()->childAt(both.center());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown == help || help->isAncestorOf(shown));

    // An editor made active again has the report above it, as before.
    gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(w);
    editors.ShowEditor(editors.CurrentEditor());
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> order = w.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(report), order.indexOf(editors.CurrentEditorWindow()));
}

// Focus going from window to window moves nothing: the one menu bar keeps
// its height (the active editor's menus take the main window's place in it),
// so the area below it and every window in it stay where they are.
TEST(StartupLayout, FocusChangesMoveNoWindow) {
    test::TestStartup start;
    start.WriteCalibrated();
    const auto window = start.StartHidden();
    gui::MainWindow& w = *window;
    w.show();
    gui::LinkHub& link = *w.linkHub();
    link.EnsureTerminal();
    gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(w);
    QCoreApplication::processEvents();

    const QList<QAction*> mainMenus = w.menuBar()->actions();
    const int barHeight = w.menuBar()->height();
    const QRect area = w.mdiArea()->geometry();
    QHash<QMdiSubWindow*, QRect> places;
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList()) places.insert(sub, sub->geometry());
    ASSERT_GE(places.size(), 3);  // editor, report, terminal

    auto* report = w.findChild<QMdiSubWindow*>(QStringLiteral("frmStatus"));
    const struct Step {
        const char* what;
        std::function<void()> focus;
        bool editorMenus;
    } steps[] = {
        {"editor", [&] { editors.ShowEditor(editors.CurrentEditor()); }, true},
        {"terminal", [&] { link.FocusTerminal(); }, false},
        {"report", [&] { w.mdiArea()->setActiveSubWindow(report); }, false},
        {"editor again", [&] { editors.ShowEditor(editors.CurrentEditor()); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.focus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.menuBar()->isVisible());
        EXPECT_EQ(w.menuBar()->height(), barHeight);
        EXPECT_EQ(w.mdiArea()->geometry(), area);
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            EXPECT_EQ(it.key()->geometry(), it.value()) << it.key()->objectName().toStdString();
        if (step.editorMenus)
            EXPECT_EQ(w.menuBar()->actions(), editors.CurrentEditorWindow()->menuBar()->actions());
        else
            EXPECT_EQ(w.menuBar()->actions(), mainMenus);
    }
}
