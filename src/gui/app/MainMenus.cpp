// The main window's menu bar: every menu and item with its caption, access
// key and shortcut, and the registry that connects items to commands. An
// item stays disabled until a command is registered for it, so a feature
// that is not built yet is never silently inert.
#include "core/app/MainCommands.h"
#include "gui/app/MainWindow.h"
#include "gui/link/LinkHub.h"
#include "gui/link/PortMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace kel::gui {

namespace {

// One menu item as written in the tables below. The name becomes the action's object name, which
// is also its key in the command registry. In a caption "&" marks the access key and "&&" shows a
// single ampersand, so "Live &prices && ordering" reads "Live prices & ordering" with P as its
// key.
struct MenuItemDef {
    const char* name;
    const char* caption;
    const char* shortcut;  // null: none
};

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    // The action that opens the menu gets a name of its own, so menuAction() finds it as
    // "mnuFileMenu" for the menu "mnuFile".
    m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    return m;
}

QMenu* AddSubMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* m = parent->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    return m;
}

QAction* AddItem(QMenu* menu, const MenuItemDef& item) {
    QAction* a = menu->addAction(QString::fromLatin1(item.caption));
    a->setObjectName(QString::fromLatin1(item.name));
    if (item.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
    // RegisterMainCommand enables the item once it has something to run.
    a->setEnabled(false);
    return a;
}

void AddItems(QMenu* menu, std::initializer_list<MenuItemDef> items) {
    for (const MenuItemDef& item : items) AddItem(menu, item);
}

// A control array: items named name(0), name(1), ... with at most one check
// mark (none while the stored value is none of the items').
void AddArray(QMenu* menu, const QString& name, const QStringList& captions) {
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = menu->addAction(captions[i]);
        // The index in the name is the item's place in captions, and ShowSettingsCheckMarks finds
        // the items again by it.
        a->setObjectName(MainWindow::ArrayItemName(name, i));
        a->setCheckable(true);
        a->setEnabled(false);
        group->addAction(a);
    }
}

}  // namespace

// Builds the object name of one item of a control array: "mnuOTimeoutArray" and 3 give
// "mnuOTimeoutArray(3)", the item "2 secs.".
QString MainWindow::ArrayItemName(const QString& arrayName, int index) {
    return arrayName + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Needs linkHub_ and mdi_ to exist already, as the port menu takes the one and the last connection
// watches the other. Commands for these items can be registered only after this has run.
void MainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    QMenu* file = AddMenu(bar, "mnuFile", "&File");
    AddItems(file, {{"mnuFNew", "&New", "Ctrl+N"},
                    {"mnuFOpen", "&Open", "F9"},
                    {"mnuFKill", "&Kill", "Ctrl+K"},
                    {"mnuFCapture", "&Capture to file", "Ctrl+F"},
                    {"mnuFExternal", "&External editor", "Ctrl+E"},
                    {"mnuFDos", "&DOS window", "Ctrl+D"},
                    {"mnuFExit", "E&xit", nullptr}});
    // MenuItemDef has no field for a check mark, so it is set afterwards, once AddItems has made
    // the action that menuAction() looks up.
    menuAction(QStringLiteral("mnuFCapture"))->setCheckable(true);
    // The recent-file group follows, added by the editor windows at start.

    QMenu* proms = AddMenu(bar, "mnuPROMs", "&PROMs");
    AddItems(proms, {{"mnuPUpload", "&Upload from KEL", "F11"},
                     {"mnuPDownload", "&Download to programmer", "F12"},
                     {"mnuPReflash", "&Re-Flash KEL4810F", "Ctrl+F12"}});

    QMenu* dictionary = AddMenu(bar, "mnuDictionary", "Dictionar&y");
    AddItems(dictionary, {{"mnuDZap", "&Zap dictionary", "Ctrl+Z"}});

    QMenu* options = AddMenu(bar, "mnuOptions", "&Options");
    AddItems(options, {{"mnuOComputer", "&KEL computer", nullptr},
                       {"mnuODelay", "&Intercharacter delay", nullptr}});
    // The captions must keep the order of kTimeoutValues and be no fewer: ShowSettingsCheckMarks
    // goes through the values by index and uses each item without a null test.
    AddArray(AddSubMenu(options, "mnuOTimeout", "&Timeout"), QStringLiteral("mnuOTimeoutArray"),
             {"20 secs.", "10 secs.", "5 secs.", "2 secs.", "1 sec."});
    // Tied to kBaudValues in the same way. The access keys differ within the menu, which is why
    // 38400 is marked at its last 0: the 3 belongs to 300 and the 8 to 4800.
    AddArray(AddSubMenu(options, "mnuOBaud", "Baud &Rate"), QStringLiteral("mnuOBaudArray"),
             {"3840&0", "&19200", "&9600", "4&800", "2&400", "1&200", "&600", "&300"});
    auto* ports = new PortMenu(*linkHub_, options);
    options->addMenu(ports);
    ports->menuAction()->setObjectName(QStringLiteral("mnuOPMenu"));
    AddItems(options, {{"mnuORemote", "&Remote KEL computer", nullptr},
                       {"mnuOCapsLock", "Caps &Lock", nullptr}});
    menuAction(QStringLiteral("mnuOCapsLock"))->setCheckable(true);
    // Must follow the two arrays and the Caps Lock item, all of which it looks up and uses
    // directly.
    ShowSettingsCheckMarks();
    AddItems(AddSubMenu(options, "mnuOColors", "Interactive &Colors"),
             {{"mnuOCBackground", "&Background", nullptr}, {"mnuOCText", "&Text", nullptr}});
    AddItems(options, {{"mnuOFont", "&Font", nullptr}});

    QMenu* window = AddMenu(bar, "mnuWindow", "&Window");
    AddItems(window, {{"mnuWCascade", "&Cascade source", "Ctrl+Y"},
                      {"mnuWTileH", "Tile &Horizontal", nullptr},
                      {"mnuWTileV", "Tile &Vertical", nullptr},
                      {"mnuWArrangeIcons", "&Arrange icons", nullptr}});

    QMenu* definitions = AddMenu(bar, "mnuDefinitions", "&Definitions");
    AddItems(definitions, {{"mnuDView", "&View database", "Ctrl+F1"}});

    QMenu* manual = AddMenu(bar, "mnuManual", "&Manual");
    AddItems(manual, {{"mnuM4810", "KEL&4810F Manual", "Ctrl+F4"},
                      {"mnuM7731", "KEL&7731 Manual", "Ctrl+F5"},
                      {"mnuMReadme", "&Latest information", nullptr},
                      {"mnuMRomUpdates", "ROM &Updates", nullptr},
                      {"mnuMForthWords", "&Forth words", "Ctrl+F3"}});

    QMenu* help = AddMenu(bar, "mnuHelp", "&Help");
    AddItems(help, {{"mnuOnScreen", "Development system &Help", nullptr},
                    {"mnuWebsiteL", "KEL &Website on disk", nullptr},
                    {"mnuWebsiteR", "KEL &Live website", nullptr},
                    {"mnuPrices", "Live &prices && ordering", nullptr},
                    {"mnuHAbout", "&About", nullptr}});

    // Every item runs its command through the registry.
    for (QAction* a : bar->findChildren<QAction*>()) {
        // The search covers submenus too. Actions that only open a menu, separators and unnamed
        // actions have no command; items added after this loop are not connected by it.
        if (a->menu() || a->isSeparator() || a->objectName().isEmpty()) continue;
        // Items of the port menu stay out of the registry. The class is compared by its full name
        // as text, so a renamed class or namespace has to be changed here as well.
        if (a->parent() && a->parent()->inherits("kel::gui::PortMenu")) continue;
        // The command is looked up at the click, so one registered later, or put in place of
        // another, needs no new connection.
        connect(a, &QAction::triggered, this, [this, a] { RunMainCommand(a); });
    }

    // An active editor window brings its own menus and shortcuts; the main
    // window's stand aside meanwhile so that a key means one command.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        const QLatin1String editor("frmNotePad");
        // The name may be on the subwindow or on the widget inside it. With no active window w is
        // null, and the main window's shortcuts come back.
        SuspendMenuShortcuts(w && (w->objectName() == editor ||
                                   (w->widget() && w->widget()->objectName() == editor)));
    });
}

// Brings the check marks in line with the stored settings. Each item is set or cleared by
// comparing its index, so an index outside the list leaves the whole group unmarked. setChecked
// doesn't emit triggered, so no command runs from here.
void MainWindow::ShowSettingsCheckMarks() {
    const Settings& s = program_.settings;
    const int timeout = TimeoutItemOf(s);
    for (int i = 0; i < kTimeoutValues.size(); ++i)
        menuAction(ArrayItemName(QStringLiteral("mnuOTimeoutArray"), i))->setChecked(i == timeout);
    const int baud = BaudItemOf(s);
    for (int i = 0; i < kBaudValues.size(); ++i)
        menuAction(ArrayItemName(QStringLiteral("mnuOBaudArray"), i))->setChecked(i == baud);
    menuAction(QStringLiteral("mnuOCapsLock"))->setChecked(s.CapsLockOn());
}

// Connects a command to a menu item and enables it. An unknown name is ignored and nothing is
// stored; a second command for the same name replaces the first.
void MainWindow::RegisterMainCommand(const QString& objectName, std::function<void()> command) {
    QAction* a = menuAction(objectName);
    if (!a) return;
    mainCommands_.insert(objectName, std::move(command));
    a->setEnabled(true);
}

void MainWindow::RunMainCommand(QAction* action) {
    const auto it = mainCommands_.constFind(action->objectName());
    // An item with no entry, or with an empty function, does nothing.
    if (it != mainCommands_.constEnd() && *it) (*it)();
}

// Takes the shortcuts off the menu items or gives them back, keeping each one meanwhile in a
// property of its action. Repeated calls do no harm: going from one editor to another suspends
// twice, but F11 of "mnuPUpload" is already off the second time, so the empty shortcut doesn't
// overwrite the saved one.
void MainWindow::SuspendMenuShortcuts(bool suspended) {
    static const char* kSaved = "kelSavedShortcut";
    for (QAction* a : menuBar()->findChildren<QAction*>()) {
        if (suspended && !a->shortcut().isEmpty()) {
            a->setProperty(kSaved, a->shortcut());
            a->setShortcut(QKeySequence());
        } else if (!suspended && a->property(kSaved).isValid()) {
            a->setShortcut(a->property(kSaved).value<QKeySequence>());
            // An invalid value removes the property, so a further resume leaves the item alone and
            // doesn't bring back an old shortcut.
            a->setProperty(kSaved, QVariant());
        }
    }
}

}  // namespace kel::gui
