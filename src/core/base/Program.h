#pragma once

#include "core/base/CaptureToFile.h"
#include "core/base/Prompter.h"
#include "core/base/Settings.h"
#include "core/base/YieldHook.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace kel {

class IncludeStack;  // core/compiler/IncludeStack.h

// Values computed once at start from the host and the settings.
struct DerivedValues {
    QString WindowsFolder;  // settings and lock file folder, ends in a separator
    QString ProgramFolder;  // templates, board sources, manual pages; no trailing separator
    QString LegacyFolder;   // the earlier program's folder (KEL.CFG), ends in a separator
    QString HarvestWizardPath;
    QString ForthExplorerPath;
    QString DefaultSearchPaths;  // ";"-separated, each entry ends in a separator
    QString DefaultDatabasePath;
    QByteArray HaltChars = QByteArray("\x03\x11\x1b\x20\x3b", 5);
};

// What holds the link and the include state: at most one run at a time.
enum class BusyState { Idle, Compiling, BuildingWords };

// How the running compilation stands; F2 asks it to halt.
enum class CompileStatus { Running, Error, NotResponding, HaltRequested };

// Run state shared between the compile engine, the key handlers, unravel and
// the database build.
struct RunState {
    kel::BusyState BusyState = kel::BusyState::Idle;  // a transfer counts as compiling
    kel::CompileStatus CompileStatus = kel::CompileStatus::Running;
    QString LastHere;               // HERE after the last finished compilation
    QString TopLevelFolder;         // folder of the last top-level source file
    bool NoCompileDisplay = false;  // the compile engine's no-display flag
    int TabWidth = 0;               // editor TAB width, numeric value of TabSpaces
    // The include state of the running compilation, unravel or database
    // build; one at a time, as BusyState keeps them apart. The stack belongs
    // to the compiler's layer, so it is made there on first use
    // (RunIncludes() of core/compiler/IncludeStack.h).
    QString TopLevelFile;  // non-empty while such a run is active
    std::shared_ptr<IncludeStack> Includes;
};

// The one program state: settings, derived values, run state and the two
// services every operation may need. Passed explicitly to whoever needs it,
// so two programs can live side by side in one test.
class Program {
public:
    Settings settings;
    DerivedValues derived;
    RunState run;
    // Open while "&Capture to file" is checked; the terminal appends every
    // byte it receives through capture.Append().
    CaptureToFile capture;
    Prompter* prompter = nullptr;
    YieldHook yield;

    // Full path of the settings file.
    QString SettingsFilePath() const;
    // Folder for scratch files (SELECTED.KEL, PRINT.TXT): ProgramFolder when
    // writable, else WindowsFolder. Ends in a separator.
    QString ScratchFolder() const;
    // Writes every settings value back to the settings file at once. A
    // failed write (a full disk) leaves the old file as it was and is told to
    // the user once per run, not at every change.
    bool WriteSettings() const;
    // Tells the user, the first time only, that the settings file could not
    // be written; for every writer of the settings file.
    void ReportSettingsWriteFailure(const QString& reason) const;

    void Yield() const { RunYield(yield); }
    Prompter& Prompt() const;
    // Every file dialog: asks the prompter with the folder the dialog starts
    // in filled in, and remembers the folder of the file chosen. The start
    // folder is, in this order: the real folder of a suggested name that
    // carries one (a caption is upper-cased, so it is looked up, never used
    // as written), the folder of the last file chosen in the same dialog, the
    // real folder of the current file. The suggested name loses its folder.
    QString ChooseFile(FileChoice choice);

    // CurrentFile is a caption: upper-cased, so with Twin/main.kel and
    // twin/main.kel it names both. Whoever sets it from a window or a
    // dialog also records the file's real path, and every operation that
    // reads or writes "the current file" (unravel, print, backups, the
    // external editor, recent files) takes it from CurrentDiskFile().
    void SetCurrentFile(const QString& caption, const QString& diskPath = {});
    // The recorded path while CurrentFile is still the caption it was
    // recorded for; else the file the resolver finds for CurrentFile (empty
    // when nothing matches).
    QString CurrentDiskFile() const;

private:
    mutable bool settingsFailureReported_ = false;
    QHash<QString, QString> dialogFolders_;
    QString currentFileCaption_;
    QString currentFilePath_;
};

// F2: asks the running compilation (or transfer) to stop before its next line.
inline void RequestHalt(Program& program) {
    program.run.CompileStatus = CompileStatus::HaltRequested;
}

}  // namespace kel
