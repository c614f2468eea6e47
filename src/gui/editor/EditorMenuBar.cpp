// The editor window's menu bar: every menu and item with its exact caption
// (trailing blanks included), shortcut and name. Items start disabled; the
// workspace enables each one whose command is registered.
#include "core/editor/RecentFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kel::gui {

namespace {

// One row of a menu. A null name alone makes a separator; its caption is then not read. Rows that
// leave out the last value are not checkable.
struct Item {
    const char* name;  // objectName; nullptr for a separator
    const char* caption;
    const char* shortcut;  // portable text form, or nullptr
    bool checkable = false;
};

struct Menu {
    const char* name;
    const char* caption;
    // The list does not own its rows. They last here because the tables are static; a Menu built
    // inside a function must not outlive that function's rows.
    std::initializer_list<Item> items;
};

// Sub-menus are written as an item whose caption starts a group below.
struct SubMenu {
    const char* parent;  // name of the menu holding it
    const char* after;   // item it follows (nullptr: at the end)
    const char* name;
    const char* caption;
    std::initializer_list<Item> items;
};

// The order of the rows is the order on screen. An item's name is also the key by which its
// command is looked up, so renaming one here cuts it off from its command. A single ampersand
// marks the access key and a doubled one shows as itself: "Live &prices && ordering" reads "Live
// prices & ordering".
const Menu kMenus[] = {
    {"mnuFile",
     "&File",
     {{"mnuFNew", "&New", "Ctrl+N"},
      {"mnuFOpen", "&Open...", "F9"},
      {"mnuFClose", "&Close", "Ctrl+Q"},
      {"mnuFSave", "&Save", "Ctrl+S"},
      {"mnuFSaveAs", "Save &As...", nullptr},
      {"mnuFUnravel", "&Unravel INCLUDEs", "Ctrl+U"},
      {"mnuFBackup", "&Back-up", "Ctrl+B"},
      {"mnuFRestore", "&Restore", "Ctrl+R"},
      {"mnuFKill", "&Kill", "Ctrl+K"},
      {"mnuFInsert", "&Insert Text", "Ctrl+I"},
      {"mnuFSaveSelected", "Save selected &Text", "Ctrl+T"},
      {"mnuFwizard", "&Harvest wizard", "Ctrl+L"},
      {"mnuFPrint", "&Print", "Ctrl+P"},
      {"mnuFPrintSetup", "Print setup", nullptr},
      {"mnuFExternal", "&External editor", "Ctrl+E"},
      {"mnuFDos", "&Dos window", "Ctrl+D"},
      {"mnuFExit", "E&xit", nullptr}}},
    {"mnuEdit",
     "&Edit     ",
     {{"mnuECut", "Cu&t", "Ctrl+X"},
      {"mnuECopy", "&Copy", "Ctrl+C"},
      {"mnuEPaste", "&Paste", "Ctrl+V"},
      {"mnuEDelete", "De&lete", "Del"},
      {"mnuESelectAll", "Select &All", nullptr},
      {"mnuEInvert", "&Invert case", "Ctrl+W"},
      {"mnuEFind", "&Find", "Ctrl+F"},
      {"mnuEFindNext", "Find &next", "F3"},
      {"mnuEReplace", "&Replace", "Ctrl+H"},
      {"mnuEGoToLine", "&Go to line", "Ctrl+G"},
      {"mnuEDateTime", "&Date and time ", nullptr}}},
    {"mnuCompile",
     "&Compile      ",
     {{"mnuCThisWindow", "&This window", "F8"},
      {"mnuCSelected", "&Selected Text", "Ctrl+F8"},
      {"mnuCLast", "From &Last definition", "Shift+F8"},
      {"mnuCResume", "&Resume", nullptr},
      {nullptr, "-", nullptr},
      {"mnuCQuick", "&Quick compile", nullptr, true},
      {"mnuCNoDisplay", "&No compile display", nullptr, true}}},
    {"mnuOptions",
     "&Options",
     {{"mnuOQuiet", "&Quiet", nullptr, true},
      {"mnuOFont", "&Font", nullptr},
      {"mnuOExternal", "&External Editor", nullptr},
      {"mnuOSyntax", "&Syntax colours", nullptr, true},
      {"mnuOLineNumbers", "&Line numbers", nullptr, true},
      {"mnuORestoreSession", "&Restore session", nullptr, true}}},
    {"mnuWindow",
     "&Window",
     {{"mnuWCascade", "&Cascade source", "Ctrl+Y"},
      {"mnuWTileH", "Tile &Horizontal", nullptr},
      {"mnuWTileV", "Tile &Vertical", nullptr},
      {"mnuWArrangeIcons", "&Arrange icons", nullptr}}},
    {"mnuDefinitions",
     "&Definitions",
     {{"mnuDView", "&View database", "Ctrl+F1"},
      {"mnuDMake", "&Make database", nullptr},
      {"mnuDFexplore", "&Forth Explorer", nullptr},
      {"mnuDGoTo", "&Go to definition", "F12"},
      {"mnuDUses", "List &uses", "Shift+F12"},
      {"mnuDOutline", "&Outline", nullptr, true}}},
    {"mnuManual",
     "&Manual",
     {{"mnuM4810", "KEL&4810F Manual", "Ctrl+F4"},
      {"mnuM7731", "KEL&7731 Manual", "Ctrl+F5"},
      {"mnuMReadme", "&Latest information", nullptr},
      {"mnuMRomUpdates", "ROM &Updates", nullptr},
      {"mnuMForthWords", "&Forth words", "Ctrl+F3"}}},
    {"mnuHelp",
     "&Help",
     {{"mnuOnScreen", "Development system &Help", nullptr},
      {"mnuWebsiteL", "KEL &Website on disk", nullptr},
      {"mnuWebsiteR", "KEL &Live website", nullptr},
      {"mnuPrices", "Live &prices && ordering", nullptr},
      {"mnuHAbout", "&About", nullptr}}},
};

// Rows are inserted in table order, so the two without a preceding item end up last in Options,
// TAB before Paths. The parent must be the name of a menu in kMenus, because the pointer looked up
// for it is used without a test.
const SubMenu kSubMenus[] = {
    {"mnuOptions",
     "mnuOQuiet",
     "mnuOColors",
     "Source code &Colors",
     {{"mnuOCBackground", "&Background", nullptr}, {"mnuOCText", "&Text", nullptr}}},
    {"mnuOptions",
     nullptr,
     "mnuOTab",
     "&Use of TAB",
     {{"mnuOTab0", "&Tab to Interactive", nullptr, true},
      {"mnuOTab2", "&2 spaces", nullptr, true},
      {"mnuOTab3", "&3 spaces", nullptr, true},
      {"mnuOTab4", "&4 spaces", nullptr, true}}},
    {"mnuOptions",
     nullptr,
     "mnuOPath",
     "Source file &Paths",
     {{"mnuOPAdd", "&Add or display paths", nullptr},
      {"mnuOPDefault", "Set &Default paths", nullptr}}},
};

}  // namespace

// Builds the top menus first, then the sub-menus that need them as parents, then the recent-file
// groups, and only then connects everything gathered in actions_. An action appended after that
// last loop would have neither a command nor a shortcut context. The menu bar must already exist.
void EditorWindow::BuildMenus() {
    QHash<QString, QMenu*> menus;
    auto addItem = [this](QMenu* menu, const Item& item) {
        if (!item.name) {
            // Plain separators get no name and are not put in actions_, as nothing needs to find
            // them later.
            menu->addSeparator();
            return;
        }
        QAction* a = menu->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        if (item.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        a->setCheckable(item.checkable);
        actions_.append(a);
    };
    // Adds a hidden separator numbered 0 and hidden, empty items numbered from 1 to
    // kRecentFileCount. RefreshRecentMenus finds them by these names and shows the ones that have
    // an entry.
    auto addRecentGroup = [this](QMenu* menu, const QString& name) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(name + QLatin1Char('0'));
        separator->setVisible(false);
        actions_.append(separator);
        for (int i = 1; i <= kRecentFileCount; ++i) {
            QAction* a = menu->addAction(QString());
            a->setObjectName(name + QString::number(i));
            a->setVisible(false);
            actions_.append(a);
        }
    };
    for (const Menu& m : kMenus) {
        QMenu* menu = menuBar_->addMenu(QString::fromLatin1(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        // The menu and the action that stands for it in the bar both carry the name, so a search
        // among either kind of object finds it.
        menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
        menus.insert(QString::fromLatin1(m.name), menu);
        for (const Item& item : m.items) addItem(menu, item);
    }
    for (const SubMenu& s : kSubMenus) {
        QMenu* parent = menus.value(QString::fromLatin1(s.parent));
        QMenu* sub = new QMenu(QString::fromLatin1(s.caption), parent);
        sub->setObjectName(QString::fromLatin1(s.name));
        sub->menuAction()->setObjectName(QString::fromLatin1(s.name));
        // A sub-menu goes in before the item that follows the named one. For Colors, mnuOQuiet is
        // at index 0, so it is placed before index 1, mnuOFont. When nothing follows, or no item
        // is named, the pointer stays null and insertMenu appends at the end.
        QAction* before = nullptr;
        if (s.after) {
            const QList<QAction*> list = parent->actions();
            for (int i = 0; i < list.size(); ++i)
                if (list[i]->objectName() == QLatin1String(s.after) && i + 1 < list.size())
                    before = list[i + 1];
        }
        parent->insertMenu(before, sub);
        for (const Item& item : s.items) addItem(sub, item);
    }
    // Added last, so the recent files come below the fixed items: after Exit in File and after the
    // compile options in Compile.
    addRecentGroup(menus.value(QStringLiteral("mnuFile")), QStringLiteral("mnuRecentFile"));
    addRecentGroup(menus.value(QStringLiteral("mnuCompile")), QStringLiteral("mnuCRecentFile"));

    for (QAction* a : std::as_const(actions_)) {
        if (a->isSeparator()) continue;
        // Shortcuts act only while the focus is inside this window, so the
        // same keys in several editor windows never clash.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut context refers to the widgets an action has been added to. Adding it to the
        // window as well as the menu lets the keys work from any control inside the window.
        addAction(a);
        // The command is looked up by object name while the menus are being built, so the names
        // must be set before this loop.
        a->setEnabled(workspace_.HasCommand(a->objectName()));
        // One handler serves every item: the workspace gets the window and the action and tells
        // the commands apart by the action. With the window as context, the connection ends when
        // the window is destroyed.
        connect(a, &QAction::triggered, this, [this, a] { workspace_.RunCommand(*this, *a); });
    }
}

}  // namespace kel::gui
