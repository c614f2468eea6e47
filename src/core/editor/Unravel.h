#pragma once

#include <QString>

#include <functional>

namespace kel {

class Program;

// "&Unravel INCLUDEs": one flat source file in which every INCLUDE line is
// replaced by the included file's own lines, recursively, each file expanded
// once, at its first INCLUDE. Reads the files from disk along the search
// paths, with the INCLUDE rule every source reader shares (only " \" ends a
// name here), and optionally strips comments and runs of blanks.

inline const QString kUnravelExtensionMessage =
    QStringLiteral("Extension not .KEL, can not unravel");
inline const QString kUnravelBusyMessage =
    QStringLiteral("Wait until the compilation or database build is complete before unravelling");

// The strip question for the file `name`.
QString UnravelQuestion(const QString& name);

// What ended an unravel run.
enum class UnravelResult {
    Finished,     // the whole program was written
    Halted,       // a file was missing; the output holds what came before it
    OutputFailed  // the output file could not be written
};

// The run itself (no questions): writes the unravelled form of `sourceFile`
// to `outputFile` (a new file is created as spelled in `chosenPath` when
// given). Messages (a missing file, an output that cannot be
// written) go through the program's prompter. Uses and leaves the shared
// include state and the top-level folder, which also becomes the process's
// current folder.
UnravelResult UnravelIncludes(Program& program, const QString& sourceFile,
                              const QString& outputFile, bool strip,
                              const QString& chosenPath = {});

// The editor command on CurrentFile: extension check, strip question, the
// output name through the Save As dialog and the overwrite question, then the
// run. Returns false when it stopped before writing anything. `busy`, when
// given, is told when the run starts (true) and ends (false): the windows
// show the busy pointer meanwhile.
bool UnravelCommand(Program& program, const std::function<void(bool)>& busy = {});

}  // namespace kel
