/*
 * Keeps a main window's editors in numbered table slots and moves them through creation, placing,
 * activation and closing. CreateEditorWindow fills a slot, PlaceEditorWindow gives the window its
 * geometry, and ShowEditor activates it and records it as current. Menu actions arrive at
 * RunCommand, which finds the handler by the action's object name. Activation and focus reports
 * from the windows update the table, and EditorClosed uses that record to choose the next window.
 * Slots count from 1, and 0 means no editor. Terminal width and display font are worked out here
 * too, because the editors take their width from the terminal.
 */
#include "gui/editor/EditorWorkspace.h"

#include "gui/common/DisplayFont.h"

#include "core/app/About.h"
#include "core/base/FileResolver.h"
#include "core/editor/RecentFiles.h"
#include "core/editor/TextRules.h"
#include "core/link/Link.h"
#include "gui/common/MainFrame.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/SourceTextEdit.h"
#include "gui/editor/Twips.h"
#include "gui/link/TerminalWindow.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace kel::gui {

namespace {

// The 20-character text the display font is measured with (trailing blank
// included): four of it make the 80 columns of a line.
const QString kFontSample = QStringLiteral("AB def GHIKLM opRST ");

// The window a widget lives in inside the MDI area (its frame), or itself.
QWidget* FrameOf(QWidget* widget) {
    // The walk starts at the widget itself, so a widget that is already an MDI frame is returned
    // unchanged. A null widget gives null.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return widget;
}

// Code that sets geometry asks this first, so minimised and maximised windows keep their state and
// size.
bool IsNormalState(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

}  // namespace

EditorWorkspace& EditorWorkspace::Of(MainFrame& main) {
    // The constructor makes the workspace a direct child of the main window, which is how later
    // calls find the same one. That parent also deletes it.
    if (auto* existing = main.findChild<EditorWorkspace*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new EditorWorkspace(main);
}

EditorWorkspace::EditorWorkspace(MainFrame& main) : QObject(&main), main_(main) {
    // When a window closes, the area itself activates the one used before it,
    // as the editors expect.
    mdiArea()->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // The area signals null when no window is active, and the cast also gives null for windows
    // that are not editors. In both cases the main window's own menus come back.
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        auto* editor = qobject_cast<EditorWindow*>(sub);
        if (editor) EditorActivated(editor->slot());
        ShowMenusOf(editor);
    });
    RegisterOwnCommands();
    // Each editor window asks its save question before the program ends; one
    // that stays open keeps the program running.
    main.AddCloseGuard([this] {
        // OpenEditors returns a separate list, so slots released by closing windows do not disturb
        // the loop. Windows closed before one refuses stay closed.
        for (EditorWindow* w : OpenEditors())
            if (!w->close()) return false;
        return true;
    });
}

void EditorWorkspace::ShowMenusOf(EditorWindow* editor) {
    // One menu bar, as in every multiple-document program: an active editor
    // window's menus take the place of the main window's in it. Hiding and
    // showing a bar instead would change the height of the area below it and
    // move every window at each change of focus.
    // While the main window is being destroyed it is no QMainWindow any
    // more, and its bar is left alone.
    auto* window = qobject_cast<QMainWindow*>(parent());
    if (!window) return;
    QMenuBar* bar = window->menuBar();
    const QList<QAction*> shown = bar->actions();
    // The main menus are noted only while they are in the bar. Taking them during a switch from
    // one editor to another would store editor menus as the main window's own.
    if (!showingEditorMenus_) mainMenus_ = shown;
    const QList<QAction*> wanted = editor ? editor->menuBar()->actions() : mainMenus_;
    if (shown == wanted) return;
    // removeAction only detaches an action from the bar and does not delete it, so either set can
    // be put back later.
    for (QAction* a : shown) bar->removeAction(a);
    bar->addActions(wanted);
    showingEditorMenus_ = editor != nullptr;
}

Program& EditorWorkspace::program() const {
    return main_.program();
}

QMdiArea* EditorWorkspace::mdiArea() const {
    return main_.mdiArea();
}

// --- registry

void EditorWorkspace::RegisterCommand(const QString& objectName, EditorCommand command) {
    // A second registration under the same name replaces the first.
    commands_.insert(objectName, std::move(command));
    // Windows that are already open have their item enabled here, so registration may come after
    // their creation.
    for (EditorWindow* w : OpenEditors())
        if (QAction* a = w->action(objectName)) a->setEnabled(true);
}

void EditorWorkspace::RegisterCommand(const QString& objectName, EditorCommandSimple command) {
    RegisterCommand(objectName,
                    EditorCommand([command](EditorWindow& w, QAction&) { command(w); }));
}

void EditorWorkspace::OnEditorCreated(std::function<void(EditorWindow&)> setup) {
    // The setup is kept for windows created later and run at once for those already open, so each
    // window gets it whichever came first.
    setups_.append(setup);
    for (EditorWindow* w : OpenEditors()) setup(*w);
}

void EditorWorkspace::RunCommand(EditorWindow& window, QAction& action) {
    const auto it = commands_.constFind(action.objectName());
    if (it == commands_.constEnd()) return;
    const EditorCommand command = it.value();  // the command may close the window
    command(window, action);
}

void EditorWorkspace::RegisterOwnCommands() {
    RegisterCommand(QStringLiteral("mnuFNew"), [this](EditorWindow&) { NewSourceWindow(); });
    RegisterCommand(QStringLiteral("mnuFOpen"), [this](EditorWindow&) { OpenCommand(*this); });
    RegisterCommand(QStringLiteral("mnuFClose"), [](EditorWindow& w) { w.close(); });
    RegisterCommand(QStringLiteral("mnuFSave"), EditorCommandSimple(SaveCommand));
    RegisterCommand(QStringLiteral("mnuFSaveAs"), EditorCommandSimple(SaveAsCommand));
    RegisterCommand(QStringLiteral("mnuFKill"), [this](EditorWindow&) { KillCommand(*this); });
    RegisterCommand(QStringLiteral("mnuFInsert"), EditorCommandSimple(InsertCommand));
    RegisterCommand(QStringLiteral("mnuFSaveSelected"), EditorCommandSimple(SaveSelectedCommand));
    RegisterCommand(QStringLiteral("mnuFExit"), [this](EditorWindow&) { main_.close(); });
    for (int i = 1; i <= kRecentFileCount; ++i) {
        RegisterCommand(QStringLiteral("mnuRecentFile") + QString::number(i),
                        [this](EditorWindow&, QAction& item) {
                            OpenRecentFile(*this, item.data().toString());
                        });
    }
    RegisterCommand(QStringLiteral("mnuHAbout"),
                    [this](EditorWindow&) { ShowAbout(program().Prompt()); });
    RegisterCommand(QStringLiteral("mnuWCascade"), [this](EditorWindow&) { CascadeSource(); });
    RegisterCommand(QStringLiteral("mnuWTileH"), [this](EditorWindow&) { TileHorizontal(); });
    RegisterCommand(QStringLiteral("mnuWTileV"), [this](EditorWindow&) { TileVertical(); });
    RegisterCommand(QStringLiteral("mnuWArrangeIcons"), [this](EditorWindow&) { ArrangeIcons(); });
}

// --- windows

EditorWindow* EditorWorkspace::Editor(int slot) const {
    // The slot is checked before it is read, so callers may pass 0 or a stale slot number and get
    // null.
    if (!table_.IsOpen(slot)) return nullptr;
    return qobject_cast<EditorWindow*>(table_.Slot(slot).window.data());
}

QList<EditorWindow*> EditorWorkspace::OpenEditors() const {
    QList<EditorWindow*> list;
    for (int slot : table_.OpenSlots())
        if (EditorWindow* w = Editor(slot)) list.append(w);
    return list;
}

EditorWindow* EditorWorkspace::EditorCaptioned(const QString& caption,
                                               const EditorWindow* except) const {
    for (EditorWindow* w : OpenEditors())
        if (w != except && w->caption() == caption) return w;
    return nullptr;
}

EditorWindow* EditorWorkspace::EditorOfFile(const QString& diskPath) const {
    // An empty path must not count as a match, or it would find a window that has no file on disk.
    if (diskPath.isEmpty()) return nullptr;
    for (EditorWindow* w : OpenEditors())
        if (w->diskPath() == diskPath) return w;
    return nullptr;
}

EditorWindow* EditorWorkspace::CreateEditorWindow(int slot) {
    auto* window = new EditorWindow(*this, slot);
    // Its menus appear in the main window's bar while it is active.
    if (qobject_cast<QMainWindow*>(parent())) window->menuBar()->hide();
    // The slot is filled before the steps below, because ApplyDisplayFont reaches windows through
    // OpenEditors and would miss this one otherwise.
    table_.Slot(slot).window = window;
    table_.Slot(slot).free = false;
    table_.Slot(slot).changed = false;
    mdiArea()->addSubWindow(window);
    // Creation steps: the display font for every window (and the terminal),
    // the check marks, the TAB item, the colours.
    ApplyDisplayFont();
    window->ApplyCheckMarks();
    window->ApplyColours();
    // Registered setups run after the built-in steps and before editorCreated, so receivers of the
    // signal see a fully set up window.
    for (const auto& setup : std::as_const(setups_)) setup(*window);
    Q_EMIT editorCreated(window);
    return window;
}

EditorWindow* EditorWorkspace::NewSourceWindow() {
    const int slot = table_.FindFreeSlot();
    EditorWindow* window = CreateEditorWindow(slot);
    PlaceEditorWindow(slot);
    window->setCaption(UntitledCaption(slot));
    RefreshRecentMenus(*this);
    ShowEditor(slot);
    return window;
}

void EditorWorkspace::PlaceEditorWindow(int slot) {
    EditorWindow* window = Editor(slot);
    if (!window) return;
    if (IsNormalState(window)) {
        window->show();
        // Each slot is shifted 360 twips right and down from the one before. Slot 1 starts at 0
        // and slot 3 at 720 twips, which is half an inch.
        const int offset = TwipsToPixelsX(window, (slot - 1) * 360.0);
        // Room for the scroll bar and the line numbers, so 80 columns fit.
        const int width = TerminalWidthPixels() + TwipsToPixelsX(window, 370) +
                          window->text()->GutterWidth();
        const int height = mdiArea()->viewport()->height() / 2;
        window->setGeometry(offset, TwipsToPixelsY(window, (slot - 1) * 360.0), width, height);
    }
    // The explorer item is shown only when a path is set and the file exists. This is looked up
    // again at each placing.
    const QString explorer = program().derived.ForthExplorerPath;
    window->action("mnuDFexplore")->setVisible(!explorer.isEmpty() && FileExists(explorer));
    window->setTag(slot);
}

void EditorWorkspace::ShowEditor(int slot) {
    EditorWindow* window = Editor(slot);
    if (!window) return;
    mdiArea()->setActiveSubWindow(window);
    // A minimised or maximised window is brought back to normal size before its text box takes the
    // focus.
    if (!IsNormalState(window)) window->showNormal();
    window->text()->setFocus(Qt::OtherFocusReason);
    table_.CurrentEditor = slot;
}

void EditorWorkspace::ShowNextEditor() {
    const int count = table_.SlotCount();
    int slot = table_.CurrentEditor;
    // At most one full round is made. With 3 slots and slot 2 current, the order is 3, 1, 2, so a
    // lone open editor is found again on the last try. An empty table leaves everything as it is.
    for (int tries = 0; tries < count; ++tries) {
        slot = slot >= count ? 1 : slot + 1;
        if (table_.IsOpen(slot)) {
            ShowEditor(slot);
            return;
        }
    }
}

// Found by object name at each call rather than kept as a pointer, so a terminal opened or closed
// in between is noticed.
QWidget* EditorWorkspace::TerminalWindow() const {
    return main_.findChild<QWidget*>(QStringLiteral("frmEmulator"));
}

QWidget* EditorWorkspace::ReportList() const {
    if (QWidget* report = main_.findChild<QWidget*>(QStringLiteral("frmStatus")))
        return report->findChild<QWidget*>(QStringLiteral("List1"));
    return nullptr;
}

bool EditorWorkspace::FocusCurrentEditor() {
    if (!Editor(table_.CurrentEditor)) return false;
    ShowEditor(table_.CurrentEditor);
    return true;
}

void EditorWorkspace::FocusTerminal() {
    // An installed hook replaces the default below entirely.
    if (focusTerminal) {
        focusTerminal();
        return;
    }
    if (QWidget* terminal = TerminalWindow()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(FrameOf(terminal)))
            mdiArea()->setActiveSubWindow(sub);
        terminal->setFocus(Qt::TabFocusReason);
    }
}

void EditorWorkspace::BeepUnlessQuiet() {
    Link link(program());
    link.beep = [] { QApplication::beep(); };
    link.BeepUnlessQuiet();
}

int EditorWorkspace::TerminalWidthPixels() const {
    // An existing terminal counts with its whole frame, so editors match its actual width even
    // after the user resized it.
    if (QWidget* terminal = TerminalWindow()) return FrameOf(terminal)->width();
    const QFont font = DisplayFont(program().settings);
    const QWidget* reference = mdiArea();
    const double sample =
        PixelsToTwipsX(reference, QFontMetricsF(font, reference).horizontalAdvance(kFontSample));
    // Four samples of 20 characters make 80 columns, and 260 twips are added. A sample of 2400
    // twips gives 9860 twips, converted to pixels.
    return TwipsToPixelsX(reference, 4 * sample + 260);
}

void EditorWorkspace::ApplyDisplayFont() {
    Settings& s = program().settings;
    // The size is rounded to a whole number and written back before the font is made from the
    // settings, so 9.75 becomes 10 in both.
    const int size = qRound(NumericValue(s.FontSize));
    s.FontSize = QString::number(size);
    const QFont font = DisplayFont(s);

    if (QWidget* list = ReportList()) list->setFont(font);
    QWidget* reference = mdiArea();
    if (QWidget* terminal = TerminalWindow()) {
        if (auto* window = qobject_cast<gui::TerminalWindow*>(terminal))
            window->ApplyDisplayFont(font);
        else
            terminal->setFont(font);
        const double sample =
            PixelsToTwipsX(reference, QFontMetricsF(font, terminal).horizontalAdvance(kFontSample));
        const int clientHeight = reference->height();
        // The terminal takes the lower two fifths of the area at its left edge. With a height of
        // 500 it starts at 300 and is 200 high.
        FrameOf(terminal)->setGeometry(0, qRound(0.6 * clientHeight),
                                       TwipsToPixelsX(reference, 4 * sample + 260),
                                       qRound(0.4 * clientHeight));
    }
    // Must follow the terminal's resizing above, since TerminalWidthPixels reads the width of its
    // frame.
    const int editorWidth = TerminalWidthPixels() + TwipsToPixelsX(reference, 370);
    for (EditorWindow* w : OpenEditors()) {
        // The font is set before GutterWidth is asked, so the width added belongs to the new font.
        // The window's height is kept.
        w->text()->setFont(font);
        if (IsNormalState(w))
            w->resize(editorWidth + w->text()->GutterWidth(), w->height());
    }
}

void EditorWorkspace::CascadeSource() {
    const QList<int> open = table_.OpenSlots();
    if (open.isEmpty()) return;
    const int highest = open.last();
    // Windows are shown in slot order and the last one ends up on top, so the current editor
    // trades places with the highest slot. With slots 1 to 3 open and 1 current, 1 and 3 are
    // exchanged and 3 becomes current.
    if (highest > 1 && table_.IsOpen(table_.CurrentEditor)) {
        table_.Exchange(highest, table_.CurrentEditor);
        table_.CurrentEditor = highest;
    }
    for (int slot : table_.OpenSlots()) {
        PlaceEditorWindow(slot);
        ShowEditor(slot);
    }
}

namespace {

QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area) {
    QList<QMdiSubWindow*> list;
    // Takes in every visible window of the area, not just editors. Creation order keeps the tile
    // positions independent of which window was used last.
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized()) list.append(w);
    return list;
}

}  // namespace

void EditorWorkspace::TileHorizontal() {
    const QList<QMdiSubWindow*> list = ArrangedWindows(mdiArea());
    if (list.isEmpty()) return;
    const QSize area = mdiArea()->viewport()->size();
    // The division drops the remainder: three windows in a height of 500 get 166 each, and 2
    // pixels stay free at the bottom.
    const int h = area.height() / list.size();
    for (int i = 0; i < list.size(); ++i) {
        // Leaves the maximised state first, so that the tile geometry applies to a normal window.
        list[i]->showNormal();
        list[i]->setGeometry(0, i * h, area.width(), h);
    }
}

void EditorWorkspace::TileVertical() {
    const QList<QMdiSubWindow*> list = ArrangedWindows(mdiArea());
    if (list.isEmpty()) return;
    const QSize area = mdiArea()->viewport()->size();
    // Rounded down as in TileHorizontal, with the spare pixels at the right edge.
    const int w = area.width() / list.size();
    for (int i = 0; i < list.size(); ++i) {
        list[i]->showNormal();
        list[i]->setGeometry(i * w, 0, w, area.height());
    }
}

void EditorWorkspace::ArrangeIcons() {
    // Minimised windows line up along the bottom edge, left to right.
    const QSize area = mdiArea()->viewport()->size();
    // Left edge of the next icon. It grows by each icon's own width, so icons of different widths
    // do not overlap.
    int x = 0;
    for (QMdiSubWindow* w : mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        w->move(x, area.height() - w->height());
        x += w->width();
    }
}

// --- events from the windows

void EditorWorkspace::EditorActivated(int slot) {
    // Records only the order of activation. CurrentEditor changes when an editor gets the focus or
    // is shown.
    table_.NoteActivated(slot);
}

void EditorWorkspace::EditorFocused(int slot) {
    EditorWindow* window = Editor(slot);
    if (!window) return;
    // An untitled window has no file to report, so the program's current file stays what it was.
    if (!window->isUntitled()) program().SetCurrentFile(window->caption(), window->diskPath());
    table_.CurrentEditor = slot;
}

void EditorWorkspace::EditorClosed(EditorWindow& window) {
    const int slot = window.slot();
    // Released before the search for a successor, so the closing window cannot be chosen itself.
    table_.Release(slot);
    const int next = table_.MostRecentlyActivated();
    table_.CurrentEditor = next;
    if (next != 0) {
        ShowEditor(next);
        // The area activates a window of its own choice once the closed one
        // is hidden; the focus goes to the most recently activated one.
        QPointer<EditorWindow> target = Editor(next);
        // Runs once control is back in the event loop. By then the target may be gone or closed,
        // so the guarded pointer and its slot are both checked.
        QTimer::singleShot(0, this, [this, target] {
            if (target && table_.IsOpen(target->slot())) ShowEditor(target->slot());
        });
    }
    Q_EMIT editorClosed(slot);
}

// --- main window recent files

void EditorWorkspace::AttachMainRecentFiles(QMenu* fileMenu) {
    mainFileMenu_ = fileMenu;
    mainRecent_.clear();
    QAction* separator = fileMenu->addSeparator();
    // The separator takes index 0, so recent item n stands at index n of mainRecent_. All start
    // hidden, and RefreshRecentMenus is called once the group is complete.
    separator->setObjectName(QStringLiteral("mnuRecentFile0"));
    separator->setVisible(false);
    mainRecent_.append(separator);
    for (int i = 1; i <= kRecentFileCount; ++i) {
        QAction* item = fileMenu->addAction(QString());
        item->setObjectName(QStringLiteral("mnuRecentFile") + QString::number(i));
        item->setVisible(false);
        // The file name is read from the item when it is triggered, so later changes to the list
        // need no new connection.
        connect(item, &QAction::triggered, this,
                [this, item] { OpenRecentFile(*this, item->data().toString()); });
        mainRecent_.append(item);
    }
    RefreshRecentMenus(*this);
}

QList<QAction*> EditorWorkspace::MainRecentFileActions() const {
    QList<QAction*> list;
    // Actions deleted together with their menu have become null in the guarded list and are left
    // out.
    for (const auto& a : mainRecent_)
        if (a) list.append(a);
    return list;
}

}  // namespace kel::gui
