#include "gui/editor/SessionRestore.h"

#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/common/MainFrame.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/OutlineDock.h"
#include "gui/editor/SettingFlagItem.h"
#include "gui/editor/SourceTextEdit.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>

namespace kel::gui {

namespace {

bool IsEmptyNewWindow(const EditorWindow& window) {
    return window.isUntitled() && !window.changed() && window.TextLength() == 0;
}

bool IsSideArea(int area) {
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

}  // namespace

QList<SessionWindow> CaptureSession(const EditorWorkspace& workspace) {
    QList<SessionWindow> windows;
    const QList<QMdiSubWindow*> stack = workspace.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* sub : stack) {
        auto* editor = qobject_cast<EditorWindow*>(sub);
        if (!editor || editor->diskPath().isEmpty()) continue;
        SessionWindow w;
        w.diskPath = editor->diskPath();
        w.caretLine = editor->text()->textCursor().blockNumber();
        w.geometry = editor->geometry();
        w.shape = editor->isMinimized()   ? SessionWindow::Shape::Minimised
                  : editor->isMaximized() ? SessionWindow::Shape::Maximised
                                          : SessionWindow::Shape::Normal;
        windows.append(w);
    }
    return windows;
}

void RestoreSession(EditorWorkspace& workspace, const QList<SessionWindow>& windows) {
    QList<EditorWindow*> empty;
    for (EditorWindow* w : workspace.OpenEditors())
        if (IsEmptyNewWindow(*w)) empty.append(w);
    // Every window is opened first: a new window sizes the open ones to the
    // display font, which would undo the places given before it.
    QList<QPair<QPointer<EditorWindow>, SessionWindow>> opened;
    for (const SessionWindow& s : windows) {
        // The real path is known: a file that is gone is not looked for elsewhere.
        if (!QFileInfo(s.diskPath).isFile()) continue;
        EditorWindow* window = workspace.EditorOfFile(s.diskPath);
        if (!window) {
            QString name = s.diskPath;
            window = LoadSourceFile(workspace, name);
            if (!window) continue;
        }
        opened.append({window, s});
    }
    EditorWindow* front = nullptr;
    for (const auto& [window, s] : std::as_const(opened)) {
        if (!window) continue;  // closed while a later file loaded
        workspace.ShowEditor(window->slot());
        if (s.geometry.isValid()) window->setGeometry(s.geometry);
        if (s.shape == SessionWindow::Shape::Maximised) window->showMaximized();
        if (s.shape == SessionWindow::Shape::Minimised) window->showMinimized();
        // A file cut short since keeps the caret on its last line.
        EditorNavigation::GoToLine(*window,
                                   std::min(s.caretLine, window->text()->blockCount() - 1));
        front = window;
    }
    if (!front) return;
    for (EditorWindow* w : std::as_const(empty))
        if (IsEmptyNewWindow(*w)) w->close();
    // Made current as it stands: ShowEditor would bring a maximised window back to normal.
    workspace.mdiArea()->setActiveSubWindow(front);
    front->text()->setFocus(Qt::OtherFocusReason);
    workspace.table().CurrentEditor = front->slot();
}

SessionOutline CaptureOutline(const EditorWorkspace& workspace) {
    const MainFrame& main = workspace.mainWindow();
    const auto* dock = main.findChild<OutlineDock*>(QString(), Qt::FindDirectChildrenOnly);
    SessionOutline outline;
    if (!dock || dock->isHidden()) return outline;
    outline.shown = true;
    outline.area =
        dock->isFloating() ? 0 : static_cast<int>(main.dockWidgetArea(const_cast<OutlineDock*>(dock)));
    outline.width = dock->width();
    return outline;
}

void RestoreOutline(EditorWorkspace& workspace, const SessionOutline& outline) {
    if (!outline.shown) return;
    MainFrame& main = workspace.mainWindow();
    auto* dock = main.findChild<OutlineDock*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dock) return;
    // A floating dock, or an area this file does not know, comes back at the right side.
    const bool known = IsSideArea(outline.area) || outline.area == Qt::TopDockWidgetArea ||
                       outline.area == Qt::BottomDockWidgetArea;
    const auto area =
        known ? static_cast<Qt::DockWidgetArea>(outline.area) : Qt::RightDockWidgetArea;
    if (main.dockWidgetArea(dock) != area) main.addDockWidget(area, dock);
    // The dock follows the active editor already; shown, it scans that text.
    dock->show();
    if (IsSideArea(area) && outline.width > 0)
        main.resizeDocks({dock}, {outline.width}, Qt::Horizontal);
}

void InstallRestoreSessionItem(EditorWorkspace& workspace) {
    RegisterSettingFlagItem(workspace, {QStringLiteral("mnuORestoreSession"),
                                        &Settings::RestoreSessionOn,
                                        &Settings::SetRestoreSession,
                                        {}});
}

}  // namespace kel::gui
