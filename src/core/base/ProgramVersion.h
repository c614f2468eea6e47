#pragma once

#include "BuildPaths.h"

#include <QString>

namespace kel {

// The program's version ("3.20"): the About box, the stamp written into the
// settings file at every start (ProgramVersion) and --version of the programs.
// Set in one place, project(... VERSION ...) of CMakeLists.txt.
inline const QString kCurrentVersion = QStringLiteral(KELPC_VERSION);

}  // namespace kel
