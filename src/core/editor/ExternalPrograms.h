#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kel {

class Program;

// Programs the editor hands work to: the external editor and the command
// shell. Each is started on its own, not waited for, with its arguments as a
// list, so no file name can turn into a command.

// Starts a program detached, in the process's current folder. Reports a
// program that cannot be started and returns false.
bool StartExternalProgram(Program& program, const QString& executable,
                          const QStringList& arguments);

// The external editor program on disk. When the lookup cannot find it, its
// own message and the hint to choose another have been shown and the result
// is empty.
QString LocateExternalEditor(Program& program);

// What the external editor is given for CurrentFile: nothing when no file is
// current ("Not Used"), else the file as one argument: `diskFile` (the real
// path recorded with it) when known, else the file the caption is found as.
QStringList ExternalEditorArguments(const QString& currentFile, const QString& diskFile = {});

// Starts the located editor on CurrentFile.
bool OpenInExternalEditor(Program& program, const QString& editorPath);

// The desktop's terminal emulator: $TERMINAL when it names a program, else
// the first of the usual emulators found on the PATH; empty when none is.
QString FindTerminalEmulator();

// "&Dos window": a terminal emulator with the user's shell.
bool StartCommandShell(Program& program);

// A folder of the program's own for texts handed to other programs. It is
// made on first use and removed, with what it holds, when this object goes
// (at the end of the program), never while another program may still read.
class HandOverFolder {
public:
    // The folder's path, or empty when no temporary folder can be made.
    QString Path();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// "ROM &Updates": the board's updates text (ROMUpdatesFile, found along the
// search paths), with CR LF added, shown in the external editor as INFO.TXT
// in the hand-over folder. Returns true when the editor was started.
bool ShowRomUpdates(Program& program, HandOverFolder& folder);

}  // namespace kel
