#pragma once

#include "core/base/Prompter.h"

#include <QString>
#include <QStringList>

namespace kel {

class Program;

// The file type lists of the editor's dialogs.
QStringList SourceFileFilter();
QStringList InsertFileFilter();

// A name chosen in a source file's save dialog, with ".KEL" added when its
// file name part has no extension at all (no "."); any extension is kept.
QString WithSourceExtension(const QString& chosen);

// A name chosen in the Save As dialog, WithSourceExtension applied: the
// upper-case name the program keeps (captions, CurrentFile) and the path
// exactly as the user chose it, which a new file is created under.
struct SaveAsChoice {
    QString name;  // upper case; empty when cancelled
    QString chosenPath;
};

// The Save As dialog for a window captioned `caption` (or "selected text",
// "unravelled file"). An untitled caption starts with an empty name.
SaveAsChoice SaveAsDialogChoice(Program& program, const QString& caption);
// The same, returning only the upper-case name (empty when cancelled).
QString SaveAsDialog(Program& program, const QString& caption);

// The answer of ConfirmOverwrite.
enum class OverwriteAnswer { NoSuchFile, Overwrite, Cancel };

// NoSuchFile when no file of that name exists; otherwise asks whether to
// overwrite it: Overwrite for OK, Cancel for Cancel.
OverwriteAnswer ConfirmOverwrite(Program& program, const QString& name);

// An open-kind dialog ("Source file", "Insert file", "File to delete");
// empty when cancelled.
QString ChooseExistingFile(Program& program, const QString& title, const QStringList& filters);

}  // namespace kel
