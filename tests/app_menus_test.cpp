// The main window's menu bar and its own commands, offscreen, against a
// pseudo-terminal board or the simulated board.
#include "TestBuildPaths.h"
#include "core/base/IniFile.h"
#include "core/base/SettingsFile.h"
#include "core/link/PortNames.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorOptionsCommands.h"
#include "gui/editor/EditorOptionsFontDialog.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/link/LinkHub.h"
#include "sim/SimProcess.h"
#include "support/LinkTestSupport.h"
#include "support/PseudoTerminal.h"
#include "support/MainWindowSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace kel::gui {
namespace {

// Drives a real main window through its menu actions, which the tests look up by object name and
// trigger as a click would. Each test gets a new window and a temporary settings folder from the
// fixture, and a recording prompter stands in for dialogs. What a command did is then read back
// from the action's own state, the settings file on disk, the open serial port or the prompter's
// lists. Tests that need a board map port 1 to a pseudo-terminal first, then name COM1 in the
// settings, and only then open the port or the terminal. Tests of start-up behaviour write a
// settings file where they need one and call RunStartup themselves.
class MenusTest : public ::testing::Test {
protected:
    // Declared before the window, which is handed a reference to it, so that it is destroyed after
    // the window.
    test::RecordingPrompter prompter;
    QTemporaryDir home;  // settings of this test only
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        window = test::ShownMainWindow(prompter, home.path() + "/");
    }
    // Takes the changed mark off every open editor before the window goes, so that no text typed
    // or created by a test counts as unsaved work while the window is torn down.
    void TearDown() override {
        for (EditorWindow* w : EditorWorkspace::Of(*window).OpenEditors()) w->setChanged(false);
        window.reset();
    }
    Program& program() { return window->program(); }
    LinkHub& hub() { return *window->linkHub(); }
    // A missing name is recorded as a failure without ending the test, and the null is still
    // returned. The table-driven loops therefore test the result before using it, so that one
    // missing item does not hide the state of the others.
    QAction* Item(const QString& name) {
        QAction* a = window->menuAction(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a;
    }
    // Gives the captions of the checked items among elements 0 to count - 1, in index order.
    // Comparing the whole list proves both that the right item is marked and that no other is:
    // with only baud element 7 checked the result is {"&300"}, and with none checked it is empty.
    QStringList Checked(const QString& array, int count) {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            QAction* a = Item(MainWindow::ArrayItemName(array, i));
            if (a && a->isChecked()) out << a->text();
        }
        return out;
    }
    // The mapping goes into the settings file the program itself uses. Callers do this before they
    // open the port or the terminal. The assertion ends only this helper, not the test that called
    // it.
    void MapPort(int n, const QString& device) {
        ASSERT_TRUE(test::MapSerialPort(program().SettingsFilePath(), n, device));
    }
    // Reads the file again into a fresh Settings object, so a test sees what a command really
    // wrote and not merely what the program holds in memory.
    Settings Stored() {
        Settings s = DefaultSettings("unset");
        ReadSettings(s, program().SettingsFilePath());
        return s;
    }
};

TEST_F(MenusTest, MenuBarHasEveryMenuAndItemWithCaptionAndShortcut) {
    QStringList menus;
    for (QAction* a : window->menuBar()->actions()) menus << a->text();
    // The full list is compared, so an extra, missing or moved menu fails as well as a changed
    // caption.
    EXPECT_EQ(menus, (QStringList{"&File", "&PROMs", "Dictionar&y", "&Options", "&Window",
                                  "&Definitions", "&Manual", "&Help"}));
    // Captions are the raw action texts: a single "&" marks the letter to underline and "&&"
    // stands for a real ampersand, so "Live &prices && ordering" is shown as "Live prices &
    // ordering". An empty shortcut demands that the item has none, because an empty key sequence
    // turns into an empty string.
    struct Case {
        const char *name, *caption, *shortcut;
    } cases[] = {
        {"mnuFNew", "&New", "Ctrl+N"},
        {"mnuFOpen", "&Open", "F9"},
        {"mnuFKill", "&Kill", "Ctrl+K"},
        {"mnuFCapture", "&Capture to file", "Ctrl+F"},
        {"mnuFExternal", "&External editor", "Ctrl+E"},
        {"mnuFDos", "&DOS window", "Ctrl+D"},
        {"mnuFExit", "E&xit", ""},
        {"mnuPUpload", "&Upload from KEL", "F11"},
        {"mnuPDownload", "&Download to programmer", "F12"},
        {"mnuPReflash", "&Re-Flash KEL4810F", "Ctrl+F12"},
        {"mnuDZap", "&Zap dictionary", "Ctrl+Z"},
        {"mnuOComputer", "&KEL computer", ""},
        {"mnuODelay", "&Intercharacter delay", ""},
        {"mnuOTimeoutMenu", "&Timeout", ""},
        {"mnuOBaudMenu", "Baud &Rate", ""},
        {"mnuOPMenu", "Com &Port", ""},
        {"mnuORemote", "&Remote KEL computer", ""},
        {"mnuOCapsLock", "Caps &Lock", ""},
        {"mnuOColorsMenu", "Interactive &Colors", ""},
        {"mnuOCBackground", "&Background", ""},
        {"mnuOCText", "&Text", ""},
        {"mnuOFont", "&Font", ""},
        {"mnuWCascade", "&Cascade source", "Ctrl+Y"},
        {"mnuWTileH", "Tile &Horizontal", ""},
        {"mnuWTileV", "Tile &Vertical", ""},
        {"mnuWArrangeIcons", "&Arrange icons", ""},
        {"mnuDView", "&View database", "Ctrl+F1"},
        {"mnuM4810", "KEL&4810F Manual", "Ctrl+F4"},
        {"mnuM7731", "KEL&7731 Manual", "Ctrl+F5"},
        {"mnuMReadme", "&Latest information", ""},
        {"mnuMRomUpdates", "ROM &Updates", ""},
        {"mnuMForthWords", "&Forth words", "Ctrl+F3"},
        {"mnuOnScreen", "Development system &Help", ""},
        {"mnuWebsiteL", "KEL &Website on disk", ""},
        {"mnuWebsiteR", "KEL &Live website", ""},
        {"mnuPrices", "Live &prices && ordering", ""},
        {"mnuHAbout", "&About", ""},
    };
    for (const Case& c : cases) {
        QAction* a = Item(c.name);
        if (!a) continue;
        EXPECT_EQ(a->text(), c.caption) << c.name;
        EXPECT_EQ(a->shortcut().toString(), c.shortcut) << c.name;
    }
    // The position in these lists is the element's index, which other tests use to pick an item:
    // timeout element 3 is "2 secs." and baud element 7 is "&300". Changing the order here means
    // changing those indexes too.
    QStringList timeouts, bauds;
    for (int i = 0; i < 5; ++i)
        timeouts << Item(MainWindow::ArrayItemName("mnuOTimeoutArray", i))->text();
    for (int i = 0; i < 8; ++i)
        bauds << Item(MainWindow::ArrayItemName("mnuOBaudArray", i))->text();
    EXPECT_EQ(timeouts, (QStringList{"20 secs.", "10 secs.", "5 secs.", "2 secs.", "1 sec."}));
    EXPECT_EQ(bauds, (QStringList{"3840&0", "&19200", "&9600", "4&800", "2&400", "1&200", "&600",
                                  "&300"}));
    QMenu* ports = window->menu("mnuOP");
    ASSERT_NE(ports, nullptr);
    // One entry for the remote plus COM1 to COM20 makes 21.
    EXPECT_EQ(ports->actions().size(), 21);
}

// Order and nesting as the user walks the menus: each menu's captions from
// top to bottom, a submenu's own captions after it, "-" for a separator.
QStringList MenuTree(QMenu* menu, const QString& indent = QString()) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        // The recent-file group is filled and shown by the editors.
        if (a->objectName().startsWith(QLatin1String("mnuRecentFile"))) continue;
        // Each level of nesting adds two spaces, so an item of the Timeout submenu comes out as "
        // 20 secs." right after "&Timeout". That makes an item in the wrong submenu differ from
        // the expected list even when its caption and position are right.
        out << indent + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->menu()) out << MenuTree(a->menu(), indent + QStringLiteral("  "));
    }
    return out;
}

TEST_F(MenusTest, MenusHoldTheirItemsInOrderAndSubmenusWhereTheyBelong) {
    // The underlined letter can be one character only, so the digit is marked just for
    // single-digit ports: 9 gives "  COM&9" and 10 gives "  COM10". The leading spaces are the
    // indent MenuTree adds for a submenu.
    QStringList portItems{"  Remote"};
    for (int n = 1; n <= 20; ++n)
        portItems << (n <= 9 ? QStringLiteral("  COM&%1") : QStringLiteral("  COM%1")).arg(n);
    const struct {
        const char* menu;
        QStringList items;
    } cases[] = {
        {"mnuFile",
         {"&New", "&Open", "&Kill", "&Capture to file", "&External editor", "&DOS window",
          "E&xit"}},
        {"mnuPROMs", {"&Upload from KEL", "&Download to programmer", "&Re-Flash KEL4810F"}},
        {"mnuDictionary", {"&Zap dictionary"}},
        {"mnuOptions", QStringList{"&KEL computer", "&Intercharacter delay", "&Timeout",
                                   "  20 secs.", "  10 secs.", "  5 secs.", "  2 secs.", "  1 sec.",
                                   "Baud &Rate", "  3840&0", "  &19200", "  &9600", "  4&800",
                                   "  2&400", "  1&200", "  &600", "  &300", "Com &Port"} +
                           portItems +
                           QStringList{"&Remote KEL computer", "Caps &Lock", "Interactive &Colors",
                                       "  &Background", "  &Text", "&Font"}},
        {"mnuWindow", {"&Cascade source", "Tile &Horizontal", "Tile &Vertical", "&Arrange icons"}},
        {"mnuDefinitions", {"&View database"}},
        {"mnuManual",
         {"KEL&4810F Manual", "KEL&7731 Manual", "&Latest information", "ROM &Updates",
          "&Forth words"}},
        {"mnuHelp",
         {"Development system &Help", "KEL &Website on disk", "KEL &Live website",
          "Live &prices && ordering", "&About"}},
    };
    // Object names are checked in bar order before the contents, since the loop below finds each
    // menu by that name. Bar entries without a menu of their own are passed over.
    QStringList barMenus;
    for (QAction* a : window->menuBar()->actions())
        if (a->menu()) barMenus << a->menu()->objectName();
    QStringList expectedMenus;
    for (const auto& c : cases) expectedMenus << QString::fromLatin1(c.menu);
    EXPECT_EQ(barMenus, expectedMenus);
    for (const auto& c : cases) {
        QMenu* m = window->menu(QString::fromLatin1(c.menu));
        // MenuTree uses the pointer at once, so a missing menu has to end the test here.
        ASSERT_NE(m, nullptr) << c.menu;
        EXPECT_EQ(MenuTree(m), c.items) << c.menu;
    }
    // The port menu is a control array indexed by port number, 0 the remote.
    QMenu* ports = window->menu("mnuOP");
    ASSERT_NE(ports, nullptr);
    // The parent shows that the port menu hangs under Options itself, not just that its captions
    // turn up there.
    EXPECT_EQ(ports->parent(), window->menu("mnuOptions"));
    for (QAction* a : ports->actions()) EXPECT_TRUE(a->isCheckable()) << a->text().toStdString();
}

TEST_F(MenusTest, AnItemWithoutACommandIsDisabledUntilOneIsRegistered) {
    QAction* upload = Item("mnuPUpload");
    ASSERT_NE(upload, nullptr);
    // This half applies only while the item has no command yet. Once a feature registers one at
    // start-up the item is already enabled, and the block is passed over instead of failing.
    if (!upload->isEnabled()) {
        // Qt ignores trigger() on a disabled action. The count is created after this call, so the
        // single run expected below comes from the second trigger alone.
        upload->trigger();  // disabled: nothing runs
        int runs = 0;
        window->RegisterMainCommand("mnuPUpload", [&] { ++runs; });
        EXPECT_TRUE(upload->isEnabled());
        upload->trigger();
        EXPECT_EQ(runs, 1);
    }
    // A second registration replaces the first.
    int first = 0, second = 0;
    // Both counters are needed: the second one alone would also reach 1 if the two commands were
    // run one after the other.
    window->RegisterMainCommand("mnuMReadme", [&] { ++first; });
    window->RegisterMainCommand("mnuMReadme", [&] { ++second; });
    Item("mnuMReadme")->trigger();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The counterpart of the test above: an item whose command is no longer registered shows up here
// by name, as the loop goes on after a failure.
TEST_F(MenusTest, ItemsOfBuiltFeaturesAreEnabled) {
    for (const char* name :
         {"mnuFNew",     "mnuFOpen",     "mnuFKill",        "mnuFCapture",      "mnuFExternal",
          "mnuFDos",     "mnuFExit",     "mnuDZap",         "mnuOComputer",     "mnuODelay",
          "mnuORemote",  "mnuOCapsLock", "mnuOCBackground", "mnuOCText",        "mnuOFont",
          "mnuWCascade", "mnuWTileH",    "mnuWTileV",       "mnuWArrangeIcons", "mnuMRomUpdates",
          "mnuHAbout"}) {
        QAction* a = Item(name);
        if (a) {
            EXPECT_TRUE(a->isEnabled()) << name;
        }
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Item(MainWindow::ArrayItemName("mnuOTimeoutArray", i))->isEnabled());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Item(MainWindow::ArrayItemName("mnuOBaudArray", i))->isEnabled());
}

// The marks after a start are the stored settings', whatever the design
// of the menus held; a value no item stores leaves that menu unmarked.
TEST_F(MenusTest, CheckMarksAtStartShowTheStoredSettings) {
    // The first three fields go into the settings file as text, the others are the marks expected
    // from them. The third row's 3000 is 3 seconds, which lies between the "2 secs." and "5 secs."
    // items, so its list of timeout marks is empty while the baud mark is still expected.
    struct Case {
        const char* timeout;
        const char* baud;
        const char* caps;
        QStringList timeoutMarks;
        QStringList baudMarks;
        bool capsMark;
    } cases[] = {
        {"2000", "300", "ON", {"2 secs."}, {"&300"}, true},
        {"20000", "38400", "OFF", {"20 secs."}, {"3840&0"}, false},
        {"3000", "9600", "ON", {}, {"&9600"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        // The old window is destroyed first; a plain assignment would build the new one while the
        // old one still existed. Every row needs a new window because the marks under test are
        // those set by a start.
        window.reset();
        window = test::NewMainWindow(prompter);
        QTemporaryDir dir;
        // The folder strings end in a slash because file names are appended to them directly, as
        // in the next statement.
        HostEnvironment host{dir.path() + "/", dir.path() + "/program", dir.path() + "/KEL/", "ed"};
        ASSERT_TRUE(test::WriteFileBytes(
            host.windowsFolder + "KEL-PC.INI",
            QByteArray("[Parameters]\r\nKEL-PC version=3.20\r\nTimeout=") + c.timeout +
                "\r\nBaud rate=" + c.baud + "\r\nCaps Lock, ON or OFF=" + c.caps +
                "\r\nIntercharacter delay - KEL4810=0\r\n"
                "Intercharacter delay - KEL7731=0\r\n"));
        // The settings file must be in place before this call, since the start is what reads it
        // and sets the marks.
        ASSERT_TRUE(window->RunStartup(QString(), host));
        EXPECT_EQ(Checked("mnuOTimeoutArray", 5), c.timeoutMarks);
        EXPECT_EQ(Checked("mnuOBaudArray", 8), c.baudMarks);
        EXPECT_EQ(Item("mnuOCapsLock")->isChecked(), c.capsMark);
        EXPECT_FALSE(Item("mnuFCapture")->isChecked());
        // One click on the item does what its mark offers.
        Item("mnuOCapsLock")->trigger();
        // Starting from the stored value, one click must flip the mark and the file together: a
        // row with ON ends unmarked with OFF stored, and the row with OFF ends marked with ON
        // stored.
        EXPECT_EQ(Item("mnuOCapsLock")->isChecked(), !c.capsMark);
        EXPECT_EQ(Stored().CapsLock, c.capsMark ? "OFF" : "ON");
        // The next row destroys this window at its top, before TearDown could reach its editors,
        // so their changed marks are taken off here.
        for (EditorWindow* w : EditorWorkspace::Of(*window).OpenEditors()) w->setChanged(false);
    }
}

// The value is stored in milliseconds, so "2 secs." becomes "2000". The second click, on another
// element, shows that the earlier mark is removed and the stored value replaced.
TEST_F(MenusTest, TimeoutItemsKeepOneCheckAndStoreTheValue) {
    Item(MainWindow::ArrayItemName("mnuOTimeoutArray", 3))->trigger();
    EXPECT_EQ(Checked("mnuOTimeoutArray", 5), QStringList{"2 secs."});
    EXPECT_EQ(Stored().Timeout, "2000");
    Item(MainWindow::ArrayItemName("mnuOTimeoutArray", 0))->trigger();
    EXPECT_EQ(Checked("mnuOTimeoutArray", 5), QStringList{"20 secs."});
    EXPECT_EQ(Stored().Timeout, "20000");
}

TEST_F(MenusTest, BaudItemsChangeTheOpenPortAtOnce) {
    test::PseudoTerminal board;
    ASSERT_TRUE(board.IsOpen());
    MapPort(1, board.Device());
    program().settings.CommPort = "COM1";
    hub().connection().OpenSerialPort();
    // Without an open port the rate checks below would say nothing about a live connection, so the
    // test ends here if the opening failed.
    ASSERT_TRUE(hub().connection().serial().IsConnected());

    Item(MainWindow::ArrayItemName("mnuOBaudArray", 7))->trigger();  // "&300"
    EXPECT_EQ(Checked("mnuOBaudArray", 8), QStringList{"&300"});
    // The rate is asked of the serial object that was opened above. Nothing in the test closes or
    // reopens it, so the click alone must have changed it, besides moving the mark and storing the
    // value.
    EXPECT_EQ(hub().connection().serial().BaudRate(), 300);
    EXPECT_EQ(Stored().BaudRate, "300");
    Item(MainWindow::ArrayItemName("mnuOBaudArray", 2))->trigger();  // "&9600"
    EXPECT_EQ(Checked("mnuOBaudArray", 8), QStringList{"&9600"});
    EXPECT_EQ(hub().connection().serial().BaudRate(), 9600);
    EXPECT_EQ(Stored().BaudRate, "9600");
}

TEST_F(MenusTest, CapsLockClickedOnceAfterADefaultStartStoresOff) {
    QTemporaryDir dir;
    HostEnvironment host{dir.path() + "/", dir.path() + "/program", dir.path() + "/KEL/", "ed"};
    // No settings file is written beforehand, so this start works from the defaults, where Caps
    // Lock is ON.
    ASSERT_TRUE(window->RunStartup(QString(), host));
    ASSERT_EQ(program().settings.CapsLock, "ON");
    EXPECT_TRUE(Item("mnuOCapsLock")->isChecked());
    Item("mnuOCapsLock")->trigger();
    EXPECT_FALSE(Item("mnuOCapsLock")->isChecked());
    Settings s = DefaultSettings("unset");
    // The file is read by its full path in the host's folder, which also pins down where the
    // program stores its settings after such a start.
    ReadSettings(s, host.windowsFolder + "KEL-PC.INI");
    EXPECT_EQ(s.CapsLock, "OFF");
    Item("mnuOCapsLock")->trigger();
    EXPECT_TRUE(Item("mnuOCapsLock")->isChecked());
    // The same object is read into again. It held "OFF" from the first read, so "ON" can only have
    // come from the file.
    ReadSettings(s, host.windowsFolder + "KEL-PC.INI");
    EXPECT_EQ(s.CapsLock, "ON");
}

TEST_F(MenusTest, CancellingTheCaptureDialogLeavesTheItemUncheckedAndWritesNothing) {
    // The last check, that no settings file exists, means something only if there was none to
    // begin with.
    ASSERT_FALSE(QFile::exists(program().SettingsFilePath()));
    // No file name was queued in the prompter, so its file dialog comes back as cancelled. The
    // single request recorded shows that the dialog was really reached and the item did not just
    // do nothing.
    Item("mnuFCapture")->trigger();
    EXPECT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_FALSE(Item("mnuFCapture")->isChecked());
    EXPECT_FALSE(program().capture.IsCapturing());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(program().SettingsFilePath()));
}

TEST_F(MenusTest, ZapWithASilentBoardSendsTheRestartAndShowsNothing) {
    test::PseudoTerminal board;
    ASSERT_TRUE(board.IsOpen());
    MapPort(1, board.Device());
    program().settings.CommPort = "COM1";
    hub().EnsureTerminal();
    board.Receive(1 << 20, 300);  // whatever opening the terminal sent
    Item("mnuDZap")->trigger();
    // The length is given so that the array holds exactly the bytes sent, without the literal's
    // closing null: five bytes, two returns, the four letters of COLD and a last return make 12.
    const QByteArray expected("\x03\x11\x1b\x20\x3b\r\rCOLD\r", 12);
    EXPECT_EQ(board.Receive(expected.size()), expected);
    // The board never answers, and that silence must not be reported to the user in a box.
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join("|").toStdString();
}

TEST_F(MenusTest, TerminalColoursGoThroughTheColourDialog) {
    test::PseudoTerminal board;
    MapPort(1, board.Device());
    program().settings.CommPort = "COM1";
    TerminalWindow* terminal = hub().EnsureTerminal();
    ASSERT_NE(terminal, nullptr);

    // Red sits in the lowest byte of this number and blue in the third: 0x33 is 51, 0x22 is 34 and
    // 0x11 is 17. Three different values make any swap of the channels visible, both in the stored
    // decimal strings and in the QColor.
    prompter.colours = {0x00112233};
    Item("mnuOCBackground")->trigger();
    ASSERT_EQ(prompter.colourRequests.size(), 1);
    EXPECT_EQ(prompter.colourRequests[0].title, "Interactive background color");
    EXPECT_EQ(prompter.colourRequests[0].initial, 0u);  // black, the default
    EXPECT_EQ(Stored().TerminalBackground.red, "51");
    EXPECT_EQ(Stored().TerminalBackground.green, "34");
    EXPECT_EQ(Stored().TerminalBackground.blue, "17");
    EXPECT_EQ(terminal->TerminalBackColour(), QColor(51, 34, 17));

    // Cancelled: the terminal keeps its colour, stored again.
    Item("mnuOCText")->trigger();
    // Only one colour was queued and the first request used it up, so this second dialog ends
    // without a choice. The initial value is the white that the terminal must still have
    // afterwards.
    ASSERT_EQ(prompter.colourRequests.size(), 2);
    EXPECT_EQ(prompter.colourRequests[1].title, "Interactive text color");
    EXPECT_EQ(prompter.colourRequests[1].initial, 0x00FFFFFFu);
    EXPECT_EQ(Stored().TerminalForeground.red, "255");
    EXPECT_EQ(terminal->TerminalTextColour(), QColor(255, 255, 255));
}

TEST_F(MenusTest, AnActiveEditorTakesTheShortcutsAndGivesThemBack) {
    EditorWorkspace& editors = EditorWorkspace::Of(*window);
    EditorWindow* editor = editors.NewSourceWindow();
    // An editor is itself an MDI subwindow and can be activated directly. The terminal is a plain
    // widget inside a subwindow, so its frame has to be searched for further down.
    window->mdiArea()->setActiveSubWindow(editor);
    QApplication::processEvents();
    // The main window's item gives up its key while an editor is active. Two active actions with
    // the same key would be ambiguous to Qt, and neither would run.
    EXPECT_TRUE(Item("mnuFNew")->shortcut().isEmpty());
    test::PseudoTerminal board;
    MapPort(1, board.Device());
    program().settings.CommPort = "COM1";
    TerminalWindow* terminal = hub().EnsureTerminal();
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* w : window->mdiArea()->subWindowList())
        if (w->widget() == terminal) sub = w;
    ASSERT_NE(sub, nullptr);
    window->mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    // Both items must have the same keys again that the first test lists for them, now that a
    // window other than an editor is active.
    EXPECT_EQ(Item("mnuFNew")->shortcut().toString(), "Ctrl+N");
    EXPECT_EQ(Item("mnuFCapture")->shortcut().toString(), "Ctrl+F");
}

TEST_F(MenusTest, TileVerticalPutsTheWindowsSideBySide) {
    EditorWorkspace& editors = EditorWorkspace::Of(*window);
    EditorWindow* a = editors.NewSourceWindow();
    EditorWindow* b = editors.NewSourceWindow();
    Item("mnuWTileV")->trigger();
    QApplication::processEvents();
    // Side by side means the same top edge and different left edges. The horizontal tiling that
    // follows must give the reverse, so a mix-up of the two commands fails in both halves.
    EXPECT_EQ(a->y(), b->y());
    EXPECT_NE(a->x(), b->x());
    Item("mnuWTileH")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(a->x(), b->x());
    EXPECT_NE(a->y(), b->y());
}

TEST_F(MenusTest, ReflashIsShownOnlyForTheAnsBoard) {
    QTemporaryDir dir;
    HostEnvironment host{dir.path() + "/", dir.path() + "/program", dir.path() + "/KEL/", "ed"};
    ASSERT_TRUE(test::WriteFileBytes(host.windowsFolder + "KEL-PC.INI",
                                     "[Parameters]\r\nKEL-PC version=3.20\r\n"
                                     "KEL computer type=4810Fig\r\n"
                                     "Intercharacter delay - KEL4810=0\r\n"
                                     "Intercharacter delay - KEL7731=0\r\n"));
    ASSERT_TRUE(window->RunStartup(QString(), host));
    // The visible flag belongs to the action itself, so it can be read without opening the menu.
    EXPECT_FALSE(Item("mnuPReflash")->isVisible());
    // A second main window with its own empty folder: with no settings file the start takes the
    // default computer type, for which the item is shown. The prompter is set before the start so
    // that any question asked during it is recorded and no real dialog opens.
    MainWindow ans;
    ans.program().prompter = &prompter;
    QTemporaryDir other;
    ASSERT_TRUE(ans.RunStartup(
        QString(), {other.path() + "/", other.path() + "/program", other.path() + "/KEL/", "ed"}));
    EXPECT_TRUE(ans.menuAction("mnuPReflash")->isVisible());
}

#ifdef KELSIM_EXE
TEST_F(MenusTest, CaptureAgainstTheSimulatedBoardAppendsEveryReceivedByte) {
    sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
        << sim.Problem().toStdString();
    MapPort(1, sim.PtyPath());
    program().settings.CommPort = "COM1";
    TerminalWindow* terminal = hub().EnsureTerminal();
    ASSERT_NE(terminal, nullptr);

    // Everything the terminal receives from here on, as it arrives.
    QByteArray received;
    // The handler already installed is kept and called from the new one. Replacing it outright
    // would cut the program off from the bytes, and the capture file would stay as it was.
    const auto capture = hub().screen().onReceived;
    hub().screen().onReceived = [&](const QByteArray& bytes) {
        received += bytes;
        capture(bytes);
    };

    QTemporaryDir dir;
    const QString path = dir.path() + "/session.cap";
    // The file has content before the capture starts, so the last check can tell appending from
    // overwriting.
    ASSERT_TRUE(test::WriteFileBytes(path, "earlier\r\n"));
    prompter.files = {path};
    test::RunUntil([&] { return false; }, 100);  // let the opening settle
    Item("mnuFCapture")->trigger();
    ASSERT_TRUE(Item("mnuFCapture")->isChecked());
    // Bytes that came before the capture was on are dropped, so that the recorder and the capture
    // file cover the same stretch.
    received.clear();
    QTest::keyClicks(terminal, "1 2 + .");
    QTest::keyClick(terminal, Qt::Key_Return);
    // The typed line adds 1 and 2 and prints the sum, so the board's answer contains "3  ok".
    // Waiting for it makes sure that the whole exchange has arrived before the capture is stopped.
    ASSERT_TRUE(test::RunUntil([&] { return received.contains("3  ok"); })) << received.toStdString();

    // An editor shows the capture file; stopping closes it before asking.
    EditorWorkspace& editors = EditorWorkspace::Of(*window);
    const QString caption = program().settings.CaptureFile;
    OpenSourceWindow(editors, caption);
    ASSERT_NE(editors.EditorCaptioned(caption), nullptr);
    // Starts as true so that the check below also fails when the question is never asked.
    bool editorOpenWhenAsked = true;
    // Runs at the moment a box is asked, the only time at which it can be seen whether the editor
    // was closed before the question or after it.
    prompter.onAsk = [&](const test::RecordingPrompter::Box& box) {
        if (box.text.startsWith("Stopped capturing"))
            editorOpenWhenAsked = editors.EditorCaptioned(caption) != nullptr;
    };
    // Declines to display the file, so the stop ends with the question.
    prompter.answers = {PromptAnswer::No};
    Item("mnuFCapture")->trigger();
    EXPECT_FALSE(Item("mnuFCapture")->isChecked());
    EXPECT_FALSE(editorOpenWhenAsked);
    EXPECT_EQ(prompter.lastText(),
              "Stopped capturing to file " + caption + ".\nDo you want to display it?");
    // The file must hold the old text and then exactly the recorded bytes, so a lost, doubled or
    // altered byte fails.
    EXPECT_EQ(test::ReadFileBytes(path), "earlier\r\n" + received);
}
#endif

}  // namespace
}  // namespace kel::gui

namespace kel::gui {
namespace {

// Options > Font > OK with the defaults: the terminal draws with the display
// font (Courier New, here a monospaced font standing for it), so there is
// nothing proportional to warn about; a proportional choice still warns.
TEST_F(MenusTest, FontCheckMeasuresTheFontTheTerminalDrawsWith) {
    QTemporaryDir dir;
    HostEnvironment host{dir.path() + "/", dir.path() + "/program", dir.path() + "/KEL/", "ed"};
    ASSERT_TRUE(test::WriteFileBytes(host.windowsFolder + "KEL-PC.INI",
                                     "[Parameters]\r\nKEL-PC version=3.20\r\n"
                                     "Intercharacter delay - KEL4810=0\r\n"
                                     "Intercharacter delay - KEL7731=0\r\n"));
    ASSERT_TRUE(window->RunStartup(QString(), host));
    TerminalWindow* terminal = hub().EnsureTerminal();
    ASSERT_NE(terminal, nullptr);
    // The two families must differ, or the test could not tell which of the two fonts the check
    // measured.
    ASSERT_NE(terminal->font().family(), terminal->displayFont().family());
    FontChoice next;
    // Stands for pressing OK without a change: the preset is handed back as it came and also kept
    // in next, where its name can be checked.
    EditorOptionsCommands::Of(EditorWorkspace::Of(*window)).chooseFont =
        [&](QWidget*, const FontChoice& preset) { return next = preset; };
    // Boxes are counted from here on, so any recorded earlier do not matter.
    const int boxes = prompter.boxes.size();
    Item("mnuOFont")->trigger();
    EXPECT_EQ(next.name, "Courier New");
    EXPECT_EQ(prompter.boxes.size(), boxes) << prompter.lastText().toStdString();

    EditorOptionsCommands::Of(EditorWorkspace::Of(*window)).chooseFont = [](QWidget*,
                                                                            const FontChoice&) {
        return FontChoice{"DejaVu Sans", false, 10};
    };
    Item("mnuOFont")->trigger();
    // QFontInfo describes the font really in use, which may be a substitute where DejaVu Sans is
    // not installed. If that substitute is monospaced there is nothing to warn about, so the
    // warning is required only for a proportional one.
    if (!QFontInfo(terminal->displayFont()).fixedPitch()) {
        ASSERT_EQ(prompter.boxes.size(), boxes + 1);
        EXPECT_TRUE(prompter.lastText().startsWith("The font 'DejaVu Sans' is proportional"));
    }
}

}  // namespace
}  // namespace kel::gui
