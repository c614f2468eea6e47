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

}  // namespace

bool SwitchCapsLockOnWhenOff() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    QLibrary x11(QStringLiteral("X11"), 6);
    QLibrary xtst(QStringLiteral("Xtst"), 6);
    if (!x11.load() || !xtst.load()) return false;
    auto open = reinterpret_cast<OpenDisplay>(x11.resolve("XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(x11.resolve("XCloseDisplay"));
    auto keycodeOf = reinterpret_cast<KeysymToKeycode>(x11.resolve("XKeysymToKeycode"));
    auto indicators = reinterpret_cast<GetIndicatorState>(x11.resolve("XkbGetIndicatorState"));
    auto flush = reinterpret_cast<Flush>(x11.resolve("XFlush"));
    auto fakeKey = reinterpret_cast<FakeKeyEvent>(xtst.resolve("XTestFakeKeyEvent"));
    if (!open || !close || !keycodeOf || !indicators || !flush || !fakeKey) return false;

    Display* display = open(nullptr);
    if (!display) return false;
    bool sent = false;
    unsigned int state = 0;
    const unsigned char keycode = keycodeOf(display, kCapsLockKeysym);
    if (keycode != 0 && indicators(display, kUseCoreKeyboard, &state) == 0 &&
        (state & kCapsLockIndicator) == 0) {
        fakeKey(display, keycode, 1, 0);
        fakeKey(display, keycode, 0, 0);
        flush(display);
        sent = true;
    }
    close(display);
    return sent;
}

}  // namespace kel::gui
