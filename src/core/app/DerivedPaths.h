#pragma once

#include "core/base/Program.h"
#include "core/words/DatabasePaths.h"

namespace kel {

// Fills the paths derived from the program and legacy folders and the halt
// characters: ProgramFolder, LegacyFolder, HarvestWizardPath,
// ForthExplorerPath, DefaultSearchPaths, HaltChars.
void SetDerivedPaths(DerivedValues& derived, const QString& programFolder,
                     const QString& legacyFolder);

// "P/;P/KEL4810/;P/KEL7731/;L;" for program folder P and legacy folder L:
// every entry ends in a separator and is ended by ";".
QString DefaultSearchPathsFor(const QString& programFolder, const QString& legacyFolder);

}  // namespace kel
