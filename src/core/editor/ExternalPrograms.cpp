/*
 * Starts other programs on the editor's behalf: the configured editor, a terminal, and that editor
 * on a copy of the ROM updates text. Every launch goes through StartExternalProgram, which shows
 * the prompt for a failed start, so callers just pass its result on. Names as the program keeps
 * them are turned into disk paths by DiskName before another program receives them. ShowRomUpdates
 * writes its copy into a HandOverFolder supplied by the caller, which must outlive the started
 * editor's use of the file.
 */
#include "core/editor/ExternalPrograms.h"

#include "core/base/AtomicSave.h"
#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/Program.h"
#include "core/compiler/SourceFile.h"
#include "core/editor/EditorOptions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kel {

namespace {

// The file on disk a program-side name means; the name itself (with host
// separators) when nothing matches, so the started program reports it.
QString DiskName(const QString& name) {
    const QString found = ResolvePath(name);
    return found.isEmpty() ? ToHostSeparators(name) : found;
}

}  // namespace

bool StartExternalProgram(Program& program, const QString& executable,
                          const QStringList& arguments) {
    // True means only that the program was launched; how it fares afterwards is not known here.
    if (QProcess::startDetached(executable, arguments, QDir::currentPath())) return true;
    program.Prompt().Inform(PromptIcon::Information,
                            QStringLiteral("Can't start program ") + executable);
    return false;
}

QString LocateExternalEditor(Program& program) {
    // The lookup gets a copy, so the setting, and the message below that quotes it, keep the
    // configured text.
    QString name = program.settings.ExternalEditor;
    if (SourceHandle handle = OpenSourceFile(program, name)) {
        // Opening serves only to prove that the file can be found; the path is all that is needed,
        // so the handle is closed at once.
        handle->Close();
        return DiskName(name);
    }
    program.Prompt().Inform(PromptIcon::Information,
                            QStringLiteral("Editor program ") + program.settings.ExternalEditor +
                                QStringLiteral(" not found.") + QLatin1Char('\n') +
                                QStringLiteral("Select using editor window options menu."));
    return {};
}

QStringList ExternalEditorArguments(const QString& currentFile, const QString& diskFile) {
    // The test is on the start of the name and is case-sensitive. An empty list starts the editor
    // without a file.
    if (currentFile.startsWith(QLatin1String("Not Used"))) return {};
    return {DiskName(diskFile.isEmpty() ? currentFile : diskFile)};
}

bool OpenInExternalEditor(Program& program, const QString& editorPath) {
    return StartExternalProgram(program, editorPath,
                                ExternalEditorArguments(program.settings.CurrentFile,
                                                        program.CurrentDiskFile()));
}

QString FindTerminalEmulator() {
    const QString chosen = qEnvironmentVariable("TERMINAL");
    if (!chosen.isEmpty()) {
        // The whole value is looked up as one program name or path. A value carrying options, such
        // as "xterm -e", is not split, so it normally matches nothing and the list below is tried.
        const QString found = QStandardPaths::findExecutable(chosen);
        if (!found.isEmpty()) return found;
    }
    // x-terminal-emulator is the Debian family's choice of the desktop's
    // terminal; the others are the common desktops' own.
    static const char* const kEmulators[] = {
        "x-terminal-emulator", "gnome-terminal", "konsole",   "xfce4-terminal",
        "mate-terminal",       "lxterminal",     "qterminal", "terminator",
        "alacritty",           "kitty",          "xterm",
    };
    // The order of the list is the order of preference, as the first hit wins.
    for (const char* name : kEmulators) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool StartCommandShell(Program& program) {
    const QString terminal = FindTerminalEmulator();
    if (terminal.isEmpty()) {
        program.Prompt().Inform(PromptIcon::Information,
                                QStringLiteral("No terminal program found for the command shell."));
        return false;
    }
    return StartExternalProgram(program, terminal, {});
}

QString HandOverFolder::Path() {
    // The folder is made once, with the X's replaced by a unique suffix. If that first attempt
    // fails, dir_ stays set but invalid, so later calls return an empty path without trying again.
    if (!dir_) dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/kel-pc-XXXXXX");
    return dir_->isValid() ? dir_->path() : QString();
}

bool ShowRomUpdates(Program& program, HandOverFolder& folder) {
    // The editor is located first, so that without one nothing is looked up or written.
    const QString editor = LocateExternalEditor(program);
    if (editor.isEmpty()) return false;
    QString name = ROMUpdatesFile(program.settings.ComputerType);
    SourceHandle handle = OpenSourceFile(program, name);
    // Unlike the failures further down, this return shows no prompt of its own.
    if (!handle) return false;
    handle->Close();
    QFile source(DiskName(name));
    if (!source.open(QIODevice::ReadOnly)) {
        program.Prompt().Inform(PromptIcon::Exclamation, source.errorString());
        return false;
    }
    // The text is held in memory as raw bytes, so its encoding passes through unchanged.
    const QByteArray content = source.readAll() + "\r\n";
    source.close();

    const QString folderPath = folder.Path();
    if (folderPath.isEmpty()) {
        program.Prompt().Inform(
            PromptIcon::Exclamation,
            QStringLiteral("Can't make a temporary folder in ") + QDir::tempPath());
        return false;
    }
    // The name is the same on every call, so showing the updates again replaces the earlier copy
    // in this folder.
    const QString info = JoinPath(folderPath, QStringLiteral("INFO.TXT"));
    const SaveResult saved = SaveBytesAtomically(info, content);
    if (!saved.ok()) {
        program.Prompt().Inform(PromptIcon::Exclamation, saved.reason);
        return false;
    }
    return StartExternalProgram(program, editor, {info});
}

}  // namespace kel
