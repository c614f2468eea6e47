/*
 * Runs text searches for the editor windows, with one search state per workspace shared by the
 * menu commands and the find dialog. FindCommand fills and shows the dialog, whose find button
 * calls back into FindNextInCurrentEditor; FindNextCommand goes there directly once there is a
 * search text. The search works on whichever editor is current when it starts, not on the window
 * that opened the dialog.
 */
#include "gui/editor/FindCommands.h"

#include "core/editor/FindNext.h"
#include "gui/common/MainFrame.h"
#include "gui/editor/EditCommandsTargets.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/FindDialog.h"

#include <QLineEdit>
#include <QPointer>

namespace kel::gui {

namespace {

// Holds the find state beside the workspace, for the workspace's lifetime.
class FindStateHolder : public QObject {
public:
    // The class has no Q_OBJECT, so findChild cannot tell it from any other QObject by type. The
    // name alone identifies it and must stay unique among the workspace's direct children.
    explicit FindStateHolder(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("FindState"));
    }
    FindState state;
};

}  // namespace

FindState& FindStateOf(EditorWorkspace& workspace) {
    auto* holder = workspace.findChild<FindStateHolder*>(QStringLiteral("FindState"),
                                                         Qt::FindDirectChildrenOnly);
    if (!holder) holder = new FindStateHolder(&workspace);
    return holder->state;
}

FindDialog* OpenFindDialog(EditorWorkspace& workspace) {
    return workspace.mainWindow().findChild<FindDialog*>(QStringLiteral("frmFind"),
                                                         Qt::FindDirectChildrenOnly);
}

void FindNextInCurrentEditor(EditorWorkspace& workspace) {
    EditorWindow* editor = workspace.CurrentEditorWindow();
    if (!editor) return;
    EditorTextBox box(*editor);
    // The callback holds a guarded pointer and does nothing if the workspace is gone when it is
    // called.
    QPointer<EditorWorkspace> guard(&workspace);
    FindNext(FindStateOf(workspace), box, workspace.program().Prompt(), [guard] {
        if (!guard) return;
        if (FindDialog* dialog = OpenFindDialog(*guard)) dialog->close();
    });
}

// An open dialog is reused and only gets new text, so there is at most one visible find dialog per
// main window.
void FindCommand(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    FindState& state = FindStateOf(workspace);
    FindDialog* dialog = OpenFindDialog(workspace);
    const bool opening = !dialog;
    if (opening) {
        QPointer<EditorWorkspace> guard(&workspace);
        dialog = new FindDialog(
            state,
            [guard] {
                if (guard) FindNextInCurrentEditor(*guard);
            },
            &workspace.mainWindow());
    }
    // A selection takes precedence over the last pattern. Setting non-empty text also enables the
    // dialog's find button through its textChanged handler.
    const QString selected = window.SelectedText();
    dialog->text()->setText(selected.isEmpty() ? state.FindPattern : selected);
    dialog->text()->selectAll();
    // Marks the next search as a first one, even if the dialog was already open.
    state.FindFirst = true;
    dialog->show();
    // Placed once shown, when its frame is known.
    if (opening) dialog->PlaceOver(&workspace.mainWindow());
    dialog->raise();
    dialog->activateWindow();
    dialog->text()->setFocus();
}

void FindNextCommand(EditorWindow& window) {
    // Cancelling the dialog stores its text as well, so after a cancel with text entered this
    // searches for that text instead of reopening the dialog.
    if (FindStateOf(window.workspace()).FindString.isEmpty())
        FindCommand(window);
    else
        FindNextInCurrentEditor(window.workspace());
}

void RegisterFindCommands(EditorWorkspace& workspace) {
    workspace.RegisterCommand(QStringLiteral("mnuEFind"), EditorCommandSimple(FindCommand));
    workspace.RegisterCommand(QStringLiteral("mnuEFindNext"), EditorCommandSimple(FindNextCommand));
}

}  // namespace kel::gui
