#pragma once

#include "core/base/Settings.h"

#include <QFont>

namespace kel::gui {

// The display font the settings name (font name, size, bold), as the user
// chose it: editors, terminal and report list all show it.
QFont DisplayFont(const Settings& settings);

// The display font when the host really has it as a fixed-pitch font, else a
// fixed-pitch font of the same size and weight that the host does have.
// Windows whose columns must line up use it until the user picks a font.
QFont FixedPitchFont(const Settings& settings);

}  // namespace kel::gui
