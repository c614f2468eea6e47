/*
 * Reads the Caps Lock indicator and fakes a press of the key through Xlib and XTest functions
 * looked up at run time. Both callbacks handed out build a temporary X11Keyboard, so a connection
 * lasts for one call and nothing is kept between calls. If a step of the set-up fails, be it the
 * platform check, a library, a symbol or the connection, display_ stays null; IsOn then answers
 * nullopt and Press does nothing.
 */
#include "gui/app/CapsLockKey.h"

#include <QGuiApplication>
#include <QLibrary>

namespace kel::gui {

namespace {

// The few Xlib and XTest entry points used, declared by hand so the build
// needs no X11 headers.
using Display = void;
using OpenDisplay = Display* (*)(const char*);
using CloseDisplay = int (*)(Display*);
using KeysymToKeycode = unsigned char (*)(Display*, unsigned long);
using GetIndicatorState = int (*)(Display*, unsigned int, unsigned int*);
using FakeKeyEvent = int (*)(Display*, unsigned int, int, unsigned long);
using Flush = int (*)(Display*);

constexpr unsigned long kCapsLockKeysym = 0xffe5;  // XK_Caps_Lock
constexpr unsigned int kUseCoreKeyboard = 0x0100;  // XkbUseCoreKbd
constexpr unsigned int kCapsLockIndicator = 0x01;  // first indicator: Caps Lock

// One connection to the X server for one question or one key press.
class X11Keyboard {
public:
    X11Keyboard() : x11_(QStringLiteral("X11"), 6), xtst_(QStringLiteral("Xtst"), 6) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        if (!x11_.load() || !xtst_.load()) return;
        open_ = reinterpret_cast<OpenDisplay>(x11_.resolve("XOpenDisplay"));
        close_ = reinterpret_cast<CloseDisplay>(x11_.resolve("XCloseDisplay"));
        keycodeOf_ = reinterpret_cast<KeysymToKeycode>(x11_.resolve("XKeysymToKeycode"));
        indicators_ = reinterpret_cast<GetIndicatorState>(x11_.resolve("XkbGetIndicatorState"));
        flush_ = reinterpret_cast<Flush>(x11_.resolve("XFlush"));
        fakeKey_ = reinterpret_cast<FakeKeyEvent>(xtst_.resolve("XTestFakeKeyEvent"));
        // All six symbols must be there before a connection is opened. A non-null display_
        // therefore means that the other pointers can be called, which is why the methods and the
        // destructor test it alone.
        if (!open_ || !close_ || !keycodeOf_ || !indicators_ || !flush_ || !fakeKey_) return;
        display_ = open_(nullptr);
    }
    ~X11Keyboard() {
        if (display_) close_(display_);
    }
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    std::optional<bool> IsOn() {
        unsigned int state = 0;
        // A nonzero status also counts as unknown, so that a failed query is not taken for "off".
        if (!display_ || indicators_(display_, kUseCoreKeyboard, &state) != 0) return std::nullopt;
        return (state & kCapsLockIndicator) != 0;
    }
    void Press() {
        if (!display_) return;
        const unsigned char keycode = keycodeOf_(display_, kCapsLockKeysym);
        // Xlib answers 0 when no key of the current layout carries the keysym.
        if (keycode == 0) return;
        fakeKey_(display_, keycode, 1, 0);
        fakeKey_(display_, keycode, 0, 0);
        // Xlib buffers requests; the flush sends both events on their way.
        flush_(display_);
    }

private:
    QLibrary x11_;
    QLibrary xtst_;
    OpenDisplay open_ = nullptr;
    CloseDisplay close_ = nullptr;
    KeysymToKeycode keycodeOf_ = nullptr;
    GetIndicatorState indicators_ = nullptr;
    Flush flush_ = nullptr;
    FakeKeyEvent fakeKey_ = nullptr;
    Display* display_ = nullptr;
};

}  // namespace

CapsLockRestore::Keyboard HostCapsLockKeyboard() {
    CapsLockRestore::Keyboard keyboard;
    keyboard.isOn = [] { return X11Keyboard().IsOn(); };
    keyboard.press = [] { X11Keyboard().Press(); };
    return keyboard;
}

}  // namespace kel::gui
