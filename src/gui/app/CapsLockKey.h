#pragma once

namespace kel::gui {

// Switches the keyboard's Caps Lock on when it is off, by a synthetic press
// and release of the Caps Lock key. Only on an X11 desktop with the XTest
// extension (libX11 and libXtst are loaded when needed, so the program needs
// neither to start); on any other platform, and headless, it does nothing.
// The result says whether a key press was sent.
bool SwitchCapsLockOnWhenOff();

}  // namespace kel::gui
