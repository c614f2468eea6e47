#pragma once

#include "core/base/Program.h"
#include "core/editor/EditorTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

namespace kel::gui {

class EditorWindow;
class MainFrame;

// A command behind an editor menu item: runs for the window whose menu was
// used, with the item itself (its caption, check mark).
using EditorCommand = std::function<void(EditorWindow&, QAction&)>;
using EditorCommandSimple = std::function<void(EditorWindow&)>;

// The editor windows of one main window: the editor table, the window
// services every part of the program uses (new, show, place, cascade, the
// display font) and the registry that connects editor menu items to their
// commands.
//
// Menu items are QActions named as the menu names of the program
// ("mnuCThisWindow", "mnuEFind", ...). An item stays disabled until a command
// is registered for its name, so a feature that is not there yet is never
// silently inert. A feature wires its items from its own file with one call
// per item, at start-up, before or after windows exist:
//
//     auto& editors = EditorWorkspace::Of(mainWindow);
//     editors.RegisterCommand("mnuEFind", [](EditorWindow& w) { OpenFindDialog(w); });
//
// Work that needs each window (extra controls, check marks) goes through
// OnEditorCreated, which also runs for the windows already open.
//
// The recent-file items ("mnuRecentFile1".."8" in the File menu,
// "mnuCRecentFile1".."8" in the Compile menu) carry their file name in
// QAction::data(); the caption shows it with "&" doubled.
class EditorWorkspace : public QObject {
    Q_OBJECT
public:
    // The workspace of a main window, created on first use.
    static EditorWorkspace& Of(MainFrame& main);

    MainFrame& mainWindow() const { return main_; }
    Program& program() const;
    QMdiArea* mdiArea() const;
    EditorTable& table() { return table_; }
    const EditorTable& table() const { return table_; }

    // --- command registry
    void RegisterCommand(const QString& objectName, EditorCommand command);
    void RegisterCommand(const QString& objectName, EditorCommandSimple command);
    bool HasCommand(const QString& objectName) const { return commands_.contains(objectName); }
    void OnEditorCreated(std::function<void(EditorWindow&)> setup);

    // --- windows
    EditorWindow* Editor(int slot) const;      // null when the slot is not open
    QList<EditorWindow*> OpenEditors() const;  // slot order
    int CurrentEditor() const { return table_.CurrentEditor; }
    int LastActivatedEditor() const { return table_.LastActivatedEditor; }
    EditorWindow* CurrentEditorWindow() const { return Editor(table_.CurrentEditor); }
    // The open window whose caption is exactly `caption`, or null.
    EditorWindow* EditorCaptioned(const QString& caption,
                                  const EditorWindow* except = nullptr) const;
    // The open window that holds the file at this real path, or null.
    EditorWindow* EditorOfFile(const QString& diskPath) const;

    // A new window in `slot` (taken from FindFreeSlot) with its creation steps
    // run; not yet placed.
    EditorWindow* CreateEditorWindow(int slot);
    EditorWindow* NewSourceWindow();
    void PlaceEditorWindow(int slot);
    void ShowEditor(int slot);
    // Shift+Tab: the next open slot after CurrentEditor, wrapping.
    void ShowNextEditor();
    void ApplyDisplayFont();
    void CascadeSource();
    void TileHorizontal();
    void TileVertical();
    void ArrangeIcons();

    // Width in pixels the terminal window has, or would have in the display
    // font when it does not exist yet.
    int TerminalWidthPixels() const;

    // --- hooks to other windows; the defaults do what is possible without them
    std::function<void(const QString& topic)> contextHelp;  // F1
    std::function<void()> haltBoard;                        // F2
    std::function<void()> focusTerminal;                    // Tab with TAB to Interactive
    void FocusTerminal();
    // Gives the current editor window the focus; false when there is none.
    bool FocusCurrentEditor();
    void BeepUnlessQuiet();
    QWidget* TerminalWindow() const;  // frmEmulator, if open
    QWidget* ReportList() const;      // List1 of frmStatus, if open

    // The main window's File menu gets the recent-file group here.
    void AttachMainRecentFiles(QMenu* fileMenu);
    QList<QAction*> MainRecentFileActions() const;

    // Called by the windows.
    void RunCommand(EditorWindow& window, QAction& action);
    void EditorActivated(int slot);
    void EditorFocused(int slot);
    void EditorClosed(EditorWindow& window);
    // While a window closes, the area activates a window of its own choice;
    // that is no activation by the user and is not recorded.
    void SetClosing(bool closing) { closing_ = closing; }

Q_SIGNALS:
    void editorCreated(kel::gui::EditorWindow* window);
    void editorClosed(int slot);

private:
    explicit EditorWorkspace(MainFrame& main);
    void RegisterOwnCommands();
    // Puts the editor's menus (null: the main window's own) into the main
    // window's menu bar.
    void ShowMenusOf(EditorWindow* editor);

    MainFrame& main_;
    QList<QAction*> mainMenus_;  // the main window's own menus, while swapped out
    bool showingEditorMenus_ = false;
    EditorTable table_;
    QHash<QString, EditorCommand> commands_;
    QList<std::function<void(EditorWindow&)>> setups_;
    QPointer<QMenu> mainFileMenu_;
    bool closing_ = false;
    QList<QPointer<QAction>> mainRecent_;  // separator, then items 1..8
};

}  // namespace kel::gui
