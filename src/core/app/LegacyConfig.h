#pragma once

#include "core/base/Settings.h"

namespace kel {

// The earlier program's configuration file, read once when no settings file
// of this program exists yet.
inline const QString kLegacyConfigName = QStringLiteral("KEL.CFG");

// Takes the settings the earlier program kept in `folder`/KEL.CFG (a text
// file of at least 20 lines) into `settings`. The external editor's name is
// placed in `windowsFolder`. Any failure (no file, fewer lines) stops the
// import where it happened, keeping every value set so far; the result is
// true only when every line was read and the version rules applied.
bool ImportLegacyConfig(Settings& settings, const QString& folder, const QString& windowsFolder);

}  // namespace kel
