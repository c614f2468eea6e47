#pragma once

#include <QList>
#include <QString>

namespace kel {

class Program;

// Where the text compiled through SELECTED.KEL came from: the source window's
// file and, for every line of the scratch file, the line of that window it
// was taken from. An error reported in the scratch file is shown there, in
// the window the user selected from, never in the scratch file.
class SelectionOrigin {
public:
    SelectionOrigin() = default;
    // The selection of `windowText` that starts at `selStart` and runs for
    // `selLength` characters; `sourceName` is the window's caption and
    // `sourceDiskPath` its real file (empty for an untitled window).
    SelectionOrigin(const QString& windowText, int selStart, int selLength,
                    const QString& sourceName, const QString& sourceDiskPath);

    bool IsEmpty() const { return sourceLines_.isEmpty(); }
    // The window's file changed name (an untitled window saved).
    void NameSource(const QString& sourceName, const QString& sourceDiskPath) {
        sourceName_ = sourceName;
        sourceDiskPath_ = sourceDiskPath;
    }
    const QString& SourceName() const { return sourceName_; }
    const QString& SourceDiskPath() const { return sourceDiskPath_; }
    // The window's line (1-based, lines counted by their line feeds as the
    // error jump counts them) that line `scratchLine` of the scratch file
    // came from. The line breaks written after the selection belong to its
    // last line. 0 when there is no origin or no such line.
    int SourceLine(int scratchLine) const;

private:
    QString sourceName_;
    QString sourceDiskPath_;
    QList<int> sourceLines_;  // index: scratch line - 1
};

// The line an error jump shows.
struct ErrorJump {
    QString file;           // the file as the compile run names it, or the source window's
    int line = 0;           // 1-based
    bool inOrigin = false;  // true: the line is the source window's
};

// The error jump of an error reported at `line` of `errorFile`: inside the
// scratch file of the selection commands it goes to the source window's line
// the failing line came from; in any other file (one the selection INCLUDEs)
// it stays where it was reported.
ErrorJump MapErrorToOrigin(const Program& program, const SelectionOrigin& origin,
                           const QString& errorFile, int line);

}  // namespace kel
