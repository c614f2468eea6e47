/*
 * Carries out the Edit menu's text commands by wrapping a target widget in an EditTextBox and
 * handing that box to the matching core command, so the editing itself needs no widget code. Most
 * commands reach their target through ActiveChildControl, which falls back step by step to some
 * window's Text1, so a core command is given a box in each case. RegisterEditCommands ties the
 * menu item names to these functions.
 */
#include "gui/editor/EditCommandsMenu.h"

#include "core/editor/EditCommands.h"
#include "gui/editor/EditCommandsTargets.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

namespace kel::gui {

namespace {

// Without an MDI area or an active child the window itself is returned, so callers need no null
// check.
QMdiSubWindow* ActiveChild(EditorWindow& window) {
    QMdiArea* area = window.workspace().mdiArea();
    QMdiSubWindow* child = area ? area->activeSubWindow() : nullptr;
    return child ? child : &window;
}

// The text box of a control, or the window's Text1 when the control holds
// none.
std::unique_ptr<EditTextBox> TextBoxOr(QWidget* control, EditorWindow& window) {
    // TextBoxOf gives null both for a null control and for one without editable text; either way
    // Text1 takes over.
    if (auto box = TextBoxOf(control)) return box;
    return std::make_unique<EditorTextBox>(window);
}

// The active control of the active child window.
std::unique_ptr<EditTextBox> ActiveChildControl(EditorWindow& window) {
    QMdiSubWindow* child = ActiveChild(window);
    // When the active child is an editor, the fallback is that editor's Text1, which need not
    // belong to the window whose menu was used.
    if (auto* editor = qobject_cast<EditorWindow*>(child)) {
        QWidget* focus = editor->focusWidget();
        return TextBoxOr(focus ? focus : static_cast<QWidget*>(editor->text()), *editor);
    }
    // Another kind of child offers its focused control; if that is no text box, the text goes back
    // to the calling window's Text1.
    return TextBoxOr(child->focusWidget(), window);
}

void PutOnClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

std::optional<QString> ClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // nullopt means the clipboard holds no text at all, which the paste command can tell from text
    // that is empty.
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

}  // namespace

void CutMenuCommand(EditorWindow& window) {
    CutCommand(*ActiveChildControl(window), PutOnClipboard);
}

void CopyMenuCommand(EditorWindow& window) {
    CopyCommand(*ActiveChildControl(window), PutOnClipboard);
}

void PasteMenuCommand(EditorWindow& window) {
    PasteCommand(*ActiveChildControl(window), ClipboardText());
}

void DeleteMenuCommand(EditorWindow& window) {
    // The application-wide focus may lie outside the active child, or be null while no widget has
    // it.
    DeleteCommand(*TextBoxOr(QApplication::focusWidget(), window));
}

void SelectAllMenuCommand(EditorWindow& window) {
    // Focus plays no part here: even with a one-line box active, the whole of Text1 is selected.
    auto* editor = qobject_cast<EditorWindow*>(ActiveChild(window));
    EditorTextBox box(editor ? *editor : window);
    SelectAllCommand(box);
}

void InvertCaseMenuCommand(EditorWindow& window) {
    InvertCaseCommand(*ActiveChildControl(window));
}

void DateAndTimeMenuCommand(EditorWindow& window, const Clock& clock) {
    EditorTextBox box(window);
    DateAndTimeCommand(box, DateTimeText(clock));
}

void RegisterEditCommands(EditorWorkspace& workspace, Clock clock) {
    workspace.RegisterCommand(QStringLiteral("mnuECut"), EditorCommandSimple(CutMenuCommand));
    workspace.RegisterCommand(QStringLiteral("mnuECopy"), EditorCommandSimple(CopyMenuCommand));
    workspace.RegisterCommand(QStringLiteral("mnuEPaste"), EditorCommandSimple(PasteMenuCommand));
    workspace.RegisterCommand(QStringLiteral("mnuEDelete"), EditorCommandSimple(DeleteMenuCommand));
    workspace.RegisterCommand(QStringLiteral("mnuESelectAll"),
                              EditorCommandSimple(SelectAllMenuCommand));
    workspace.RegisterCommand(QStringLiteral("mnuEInvert"),
                              EditorCommandSimple(InvertCaseMenuCommand));
    // The clock is captured by value because the lambda outlives this call.
    workspace.RegisterCommand(QStringLiteral("mnuEDateTime"), [clock](EditorWindow& window) {
        DateAndTimeMenuCommand(window, clock);
    });
    // The child window's own system menu closes on Ctrl+W, which would make
    // the "&Invert case" shortcut ambiguous; the editor closes with Ctrl+Q.
    workspace.OnEditorCreated([](EditorWindow& window) {
        if (QMenu* system = window.systemMenu()) {
            for (QAction* action : system->actions()) {
                // shortcuts() returns a copy, so the shortened list has to be set again; other
                // keys of the action are kept.
                QList<QKeySequence> keys = action->shortcuts();
                if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                    action->setShortcuts(keys);
            }
        }
    });
}

}  // namespace kel::gui
