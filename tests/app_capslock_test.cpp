// Caps Lock: switched on at start when the setting asks for it, and put back
// at shut-down as the start found it, since on a desktop the state is the
// whole session's. Against a keyboard of the test's own.
#include "core/app/CapsLockRestore.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "support/MainWindowSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kel;

namespace {

// A keyboard whose Caps Lock flips with every press; `readable` false makes
// it a keyboard whose state cannot be asked.
struct FakeKeyboard {
    bool on = false;
    bool readable = true;
    int presses = 0;
    CapsLockRestore::Keyboard Hooks() {
        CapsLockRestore::Keyboard k;
        k.isOn = [this]() -> std::optional<bool> {
            if (!readable) return std::nullopt;
            return on;
        };
        k.press = [this] {
            on = !on;
            ++presses;
        };
        return k;
    }
};

}  // namespace

TEST(CapsLockRestore, PutsTheKeyBackAsTheStartFoundIt) {
    struct Case {
        const char* what;
        bool onAtStart;
        bool readable;
        bool userFlipsMeanwhile;
        int pressesAtStart;
        int pressesInAll;
        bool onAtEnd;
    } cases[] = {
        {"off at start", false, true, false, 1, 2, false},
        {"on at start", true, true, false, 0, 0, true},
        {"off at start, user switched it off meanwhile", false, true, true, 1, 1, false},
        {"on at start, user switched it off meanwhile", true, true, true, 0, 1, true},
        {"state cannot be read", false, false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKeyboard keyboard;
        keyboard.on = c.onAtStart;
        keyboard.readable = c.readable;
        CapsLockRestore caps;
        caps.SetKeyboard(keyboard.Hooks());
        EXPECT_EQ(caps.SwitchOnWhenOff(), c.pressesAtStart == 1);
        EXPECT_EQ(keyboard.presses, c.pressesAtStart);
        if (c.readable) {
            EXPECT_TRUE(keyboard.on);
        }
        if (c.userFlipsMeanwhile) keyboard.on = !keyboard.on;
        caps.RestoreFoundState();
        EXPECT_EQ(keyboard.presses, c.pressesInAll);
        EXPECT_EQ(keyboard.on, c.onAtEnd);
        // A second shut-down step does nothing more.
        EXPECT_FALSE(caps.RestoreFoundState());
    }
}

TEST(CapsLockRestore, NoStartSwitchMeansNoRestore) {
    FakeKeyboard keyboard;
    CapsLockRestore caps;
    caps.SetKeyboard(keyboard.Hooks());
    keyboard.on = true;  // the user's own choice while the program ran
    EXPECT_FALSE(caps.RestoreFoundState());
    EXPECT_EQ(keyboard.presses, 0);
}

// The main window: a start with CapsLock ON switches the key on, closing the
// window switches it off again; with CapsLock OFF the key is never touched.
TEST(CapsLockRestore, MainWindowSwitchesAtStartAndRestoresAtClose) {
    for (const char* setting : {"ON", "OFF"}) {
        SCOPED_TRACE(setting);
        test::TestStartup start;
        ASSERT_TRUE(test::WriteFileBytes(start.host.windowsFolder + "KEL-PC.INI",
                                         QByteArray("[Parameters]\r\nKEL-PC version=3.20\r\n"
                                                    "Intercharacter delay - KEL4810=0\r\n"
                                                    "Intercharacter delay - KEL7731=0\r\n"
                                                    "Caps Lock, ON or OFF=") +
                                             setting + "\r\n"));
        FakeKeyboard keyboard;
        const auto window = test::NewMainWindow(start.prompter);
        window->capsLock().SetKeyboard(keyboard.Hooks());
        ASSERT_TRUE(window->RunStartup(QString(), start.host));
        const bool on = QByteArray(setting) == "ON";
        EXPECT_EQ(keyboard.on, on);
        EXPECT_EQ(keyboard.presses, on ? 1 : 0);
        for (gui::EditorWindow* w : gui::EditorWorkspace::Of(*window).OpenEditors())
            w->setChanged(false);
        EXPECT_TRUE(window->close());
        EXPECT_FALSE(keyboard.on);
        EXPECT_EQ(keyboard.presses, on ? 2 : 0);
    }
}
