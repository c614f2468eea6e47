#pragma once

#include "core/base/Program.h"

namespace kel {

// Fills the paths derived from the program and legacy folders and the halt
// characters: ProgramFolder, LegacyFolder, HarvestWizardPath,
// ForthExplorerPath, DefaultSearchPaths, HaltChars.
void SetDerivedPaths(DerivedValues& derived, const QString& programFolder,
                     const QString& legacyFolder);

// "P/;P/KEL4810/;P/KEL7731/;L;" for program folder P and legacy folder L:
// every entry ends in a separator and is ended by ";".
QString DefaultSearchPathsFor(const QString& programFolder, const QString& legacyFolder);

// The words database template of a board type: P/KEL<family>/W<type>.MDB
// (for 4810ANS: P/KEL4810/W4810ANS.MDB).
QString DefaultDatabasePathFor(const QString& programFolder, const QString& computerType);

}  // namespace kel
