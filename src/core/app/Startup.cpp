/*
 * Brings the main window up in one fixed sequence and tidies up at shut-down. Run fills the shared
 * Program step by step, later steps relying on values set by earlier ones, and hands window and
 * link work to StartupServices. A lock file marks the session: Run makes it early and
 * CloseGoesAhead removes it. FinalCleanUp deletes the scratch file.
 */
#include "core/app/Startup.h"

#include "core/app/CommandLine.h"
#include "core/app/DerivedPaths.h"
#include "core/app/LegacyConfig.h"
#include "core/app/LockFile.h"
#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/SettingsFile.h"

#include <QDir>
#include <QFile>

namespace kel {

// The values are matched to the fields by position and all fields are QStrings, so a changed field
// order would still compile.
HostEnvironment HostEnvironment::FromSystem() {
    return {WindowsFolder(), ProgramFolder(), LegacyFolder(), DefaultExternalEditor()};
}

Startup::Startup(Program& program, StartupServices& services, HostEnvironment host)
    : program_(program), services_(services), host_(std::move(host)) {}

bool Startup::Run(const QString& commandLine) {
    Settings& s = program_.settings;

    // 1. The settings folder; a first start on this machine creates it.
    program_.derived.WindowsFolder = WithTrailingSeparator(host_.windowsFolder);
    EnsureFolder(program_.derived.WindowsFolder);
    // 2. and 3. One copy at a time.
    if (!GuardSingleInstance()) return false;
    // Made only after the guard has passed, which would otherwise find this run's own file.
    CreateLockFile(program_.derived.WindowsFolder);
    // 4.
    SetDerivedPaths(program_.derived, host_.programFolder, host_.legacyFolder);
    // 5.
    s = DefaultSettings(host_.defaultExternalEditor);
    // Read after the defaults are assigned, since that assignment replaces the whole Settings.
    ReadSettings(s, program_.SettingsFilePath());
    // 6.
    if (s.Delay4810 == QLatin1String("-1") || s.Delay7731 == QLatin1String("-1"))
        services_.CalibrateDelays();
    // 7.
    ApplyUpgradeRules(s, program_.derived.LegacyFolder, program_.derived.WindowsFolder);
    // 8.
    ApplyCommandLine(commandLine);
    // 9. The settings file always exists after a start.
    program_.WriteSettings();
    // The menus show the settings as read, not as they were designed.
    services_.ShowSettingsCheckMarks();
    // 10.
    if (s.NoCompileDisplayOn()) program_.run.NoCompileDisplay = true;
    // 11.
    if (s.CapsLockOn()) services_.SwitchCapsLockOn();
    // 12.
    program_.run.TabWidth = IntegerValue(s.TabSpaces);
    // 13. and 14.
    CheckDrive();
    EnterCurrentFileFolder();
    // 15. and 16.
    services_.CreateEditorTable();
    OpenFirstEditor();
    // 17.
    services_.PlaceReportWindow();
    // 18.
    ConnectOrAsk();
    // 19.
    SetDefaultDatabase();
    // 20. and 21.
    services_.MainTitle();
    // s refers to the live settings, so a computer type changed while connecting in step 18 counts
    // here.
    services_.ShowReflashCommand(IsKel4810Ans(s.ComputerType));
    return true;
}

bool Startup::GuardSingleInstance() {
    const QString& folder = program_.derived.WindowsFolder;
    if (!LockFileExists(folder)) return true;
    const PromptAnswer answer = program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation,
                                                      PromptButtons::OkCancel, kAlreadyRunningText);
    // Cancel is the answer that goes on: the old lock file is removed and Run writes its own. Any
    // other answer ends the start.
    if (answer != PromptAnswer::Cancel) return false;
    RemoveLockFile(folder);
    return true;
}

void Startup::ApplyCommandLine(const QString& commandLine) {
    const QString file = NormaliseCommandLine(commandLine);
    if (!file.isEmpty()) program_.settings.CurrentFile = file;
}

// Files named with a drive letter ("C:\KEL\PROG.KEL", from a settings file or
// KEL.CFG written on Windows) cannot exist here: there are no drives.
void Startup::CheckDrive() {
    QString& file = program_.settings.CurrentFile;
    // Only a colon in second place counts as a drive: "C:\KEL\PROG.KEL" is reported as drive C and
    // the setting becomes kNotUsed, while "A.KEL" passes untouched.
    if (file.size() < 2 || file[1] != QLatin1Char(':')) return;
    program_.Prompt().Inform(PromptIcon::Exclamation, QStringLiteral("Drive ") + file[0] +
                                                          QStringLiteral(" is unavailable"));
    file = kNotUsed;
}

void Startup::EnterCurrentFileFolder() {
    const QString folder = ResolvePath(FolderOfFile(program_.settings.CurrentFile));
    // An empty result leaves the working folder as it was.
    if (!folder.isEmpty()) QDir::setCurrent(folder);
}

void Startup::OpenFirstEditor() {
    const QString& file = program_.settings.CurrentFile;
    if (file.left(8) != kNotUsed)
        services_.OpenFileInFirstEditor(file);
    else
        services_.OpenNewSourceWindow();
}

void Startup::ConnectOrAsk() {
    if (program_.settings.OpeningDialogueOn())
        services_.ShowComputerDialog();
    else
        services_.InitialiseBoardAndFocusTerminal();
}

void Startup::SetDefaultDatabase() {
    program_.derived.DefaultDatabasePath =
        DefaultDatabasePathFor(program_.derived.ProgramFolder, program_.settings.ComputerType);
    // Only the kNotUsed marker is replaced, so a database already named in the settings stays even
    // when the default path changes with the computer type.
    if (program_.settings.WordsDatabase == kNotUsed)
        program_.settings.WordsDatabase = program_.derived.DefaultDatabasePath;
}

void ApplyUpgradeRules(Settings& settings, const QString& legacyFolder,
                       const QString& windowsFolder) {
    const double version = NumericValue(settings.ProgramVersion);
    // Version 2.5 meets only this rule, while 0 meets all three; the import comes last so that the
    // values it reads win over the two rules before it.
    if (version < 3.0) settings.Timeout = QStringLiteral("10000");
    if (version < 1.629) {
        settings.SetQuiet(false);
        settings.SetQuickCompile(false);
    }
    if (version == 0) ImportLegacyConfig(settings, legacyFolder, windowsFolder);
    settings.ProgramVersion = kCurrentVersion;
}

QString FolderOfFile(const QString& file) {
    int last = -1;
    for (int i = file.size() - 1; i >= 0; --i) {
        if (IsSeparator(file[i])) {
            last = i;
            break;
        }
    }
    // "KEL/SUB/A.KEL" has its last separator at index 7 and gives "KEL/SUB"; "A.KEL" leaves -1 and
    // "/A.KEL" gives 0, so both become ".".
    if (last <= 0) return QStringLiteral(".");
    return file.left(last);
}

void CloseGoesAhead(const Program& program) {
    // Left in place, the file would make the next start ask whether the program is already
    // running.
    RemoveLockFile(program.derived.WindowsFolder);
}

void FinalCleanUp(const Program& program) {
    const QString selected = ResolvePath(program.ScratchFolder() + kSelectedFileName);
    if (!selected.isEmpty()) QFile::remove(selected);
}

}  // namespace kel
