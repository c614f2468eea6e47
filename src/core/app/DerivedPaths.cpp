/*
 * Builds the folder and tool paths that hang off the program folder and the legacy folder.
 * SetDerivedPaths overwrites its fields in DerivedValues on every call and takes the search list
 * from DefaultSearchPathsFor.
 */
#include "core/app/DerivedPaths.h"

#include "core/base/HostFolders.h"

namespace kel {

QString DefaultSearchPathsFor(const QString& programFolder, const QString& legacyFolder) {
    // The separator is part of p, so the subfolder names below can be appended directly.
    const QString p = WithTrailingSeparator(programFolder);
    return p + QLatin1Char(';') + p + QStringLiteral("KEL4810/;") + p +
           QStringLiteral("KEL7731/;") + WithTrailingSeparator(ToHostSeparators(legacyFolder)) +
           QLatin1Char(';');
}

void SetDerivedPaths(DerivedValues& derived, const QString& programFolder,
                     const QString& legacyFolder) {
    derived.HaltChars = QByteArray("\x03\x11\x1b\x20\x3b", 5);
    // Stored exactly as passed, unlike LegacyFolder, which gains a trailing separator.
    derived.ProgramFolder = programFolder;
    derived.LegacyFolder = WithTrailingSeparator(legacyFolder);
    derived.HarvestWizardPath =
        JoinPath(programFolder, QStringLiteral("harvest wizard/harvestwizard.exe"));
    derived.ForthExplorerPath = JoinPath(programFolder, QStringLiteral("Fexplore/Fexplorer.exe"));
    derived.DefaultSearchPaths = DefaultSearchPathsFor(programFolder, legacyFolder);
}

}  // namespace kel
