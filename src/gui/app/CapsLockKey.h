#pragma once

#include "core/app/CapsLockRestore.h"

namespace kel::gui {

// The host keyboard's Caps Lock: its indicator and a synthetic press and
// release of the key. Only on an X11 desktop with the XTest extension
// (libX11 and libXtst are loaded when needed, so the program needs neither
// to start); on any other platform, and headless, the state cannot be read
// and nothing is pressed.
CapsLockRestore::Keyboard HostCapsLockKeyboard();

}  // namespace kel::gui
