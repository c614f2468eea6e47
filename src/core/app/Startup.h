#pragma once

#include "core/app/StartupServices.h"
#include "core/base/Program.h"
#include "core/base/ProgramVersion.h"

namespace kel {

// The host's folders and defaults the start-up uses. FromSystem() asks the
// host layer; tests give folders of their own.
struct HostEnvironment {
    QString windowsFolder;  // ends in a separator
    QString programFolder;  // no trailing separator
    QString legacyFolder;   // ends in a separator
    QString defaultExternalEditor;

    static HostEnvironment FromSystem();
};

// The start-up sequence of the main window, step by step, over the program
// state. Steps that belong to windows and links of other subsystems are
// called through StartupServices.
class Startup {
public:
    Startup(Program& program, StartupServices& services, HostEnvironment host);

    // Runs every step in order. False when the user answered OK to the
    // already-running question: the program must end at once, leaving the
    // lock file as it is and touching nothing else.
    bool Run(const QString& commandLine);

private:
    Program& program_;
    StartupServices& services_;
    HostEnvironment host_;

    bool GuardSingleInstance();
    void ApplyCommandLine(const QString& commandLine);
    void CheckDrive();
    void EnterCurrentFileFolder();
    void OpenFirstEditor();
    void ConnectOrAsk();
    void SetDefaultDatabase();
};

// The settings upgrade for a file written by an older version (or none):
// v < 3.0 sets Timeout to "10000"; v < 1.629 turns Quiet and QuickCompile
// off; v = 0 imports the legacy configuration from `legacyFolder`, any
// failure stopping the import silently. ProgramVersion becomes "3.20".
void ApplyUpgradeRules(Settings& settings, const QString& legacyFolder,
                       const QString& windowsFolder);

// Splits a name at its last separator into folder and name; no separator,
// or one in first place only, gives the folder ".".
QString FolderOfFile(const QString& file);

// Shut-down. The close request has gone ahead (no editor vetoed): the lock
// goes. Then the final clean-up removes the scratch file SELECTED.KEL.
void CloseGoesAhead(const Program& program);
void FinalCleanUp(const Program& program);

inline const QString kSelectedFileName = QStringLiteral("SELECTED.KEL");

}  // namespace kel
