/*
 * Prepares the editor's file dialogs and interprets what they return. Each dialog is described by
 * a FileChoice and run by Program::ChooseFile; an empty result means cancelled and is passed
 * through as empty. Save names also get a default extension and an upper-case form, while names
 * chosen for opening are returned untouched.
 */
#include "core/editor/FileDialogs.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/editor/TextRules.h"

#include <QFileInfo>

namespace kel {

QStringList SourceFileFilter() {
    return {
        QStringLiteral("Source Files (*.kel)"),     QStringLiteral("Text files (*.txt)"),
        QStringLiteral("Suggestion files (*.sug)"), QStringLiteral("Capture files (*.cap)"),
        QStringLiteral("Hex prom files (*.int)"),   QStringLiteral("S-record prom files (*.mot)"),
        QStringLiteral("All files (*.*)")};
}

// Unlike the save list, this one leaves out the two prom file types.
QStringList InsertFileFilter() {
    return {QStringLiteral("Source Files (*.kel)"), QStringLiteral("Text files (*.txt)"),
            QStringLiteral("Suggestion files (*.sug)"), QStringLiteral("Capture files (*.cap)"),
            QStringLiteral("All files (*.*)")};
}

QString WithSourceExtension(const QString& chosen) {
    // The dialog hands back what was typed: a bare name under the "*.kel"
    // filter would otherwise become a file the compile commands refuse.
    if (chosen.isEmpty() || QFileInfo(chosen).fileName().contains(QLatin1Char('.'))) return chosen;
    // Only the last path part is tested: "work" becomes "work.KEL" and "old.src/work" becomes
    // "old.src/work.KEL", while "notes.txt" and "work." stay as they are. The empty check above
    // keeps a cancelled dialog from turning into a file called ".KEL".
    return chosen + QStringLiteral(".KEL");
}

SaveAsChoice SaveAsDialogChoice(Program& program, const QString& caption) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::Save;
    choice.title = QStringLiteral("Save ") + caption + QStringLiteral(" as");
    choice.fileName = caption.startsWith(QLatin1String("Source code ")) ? QString() : caption;
    choice.filters = SourceFileFilter();
    // One Save As dialog, whatever file it saves.
    choice.dialogKey = QStringLiteral("Save as");
    const QString chosen = WithSourceExtension(program.ChooseFile(choice));
    // The extension is added before the two forms part, so they differ only in letter case:
    // "/tmp/work" gives the name "/TMP/WORK.KEL" and the path "/tmp/work.KEL".
    return SaveAsChoice{chosen.toUpper(), chosen};
}

QString SaveAsDialog(Program& program, const QString& caption) {
    return SaveAsDialogChoice(program, caption).name;
}

OverwriteAnswer ConfirmOverwrite(Program& program, const QString& name) {
    if (!FileExists(name)) return OverwriteAnswer::NoSuchFile;
    const PromptAnswer answer = program.Prompt().Ask(
        kProgramTitle, PromptIcon::Exclamation, PromptButtons::OkCancel,
        QStringLiteral("File ") + name + QStringLiteral(" already exists. Overwrite?"));
    // Any answer other than OK counts as Cancel, so a file is overwritten only on an explicit yes.
    return answer == PromptAnswer::Ok ? OverwriteAnswer::Overwrite : OverwriteAnswer::Cancel;
}

// No extension is added and no case changed here, since the choice should match a file already on
// disk.
QString ChooseExistingFile(Program& program, const QString& title, const QStringList& filters) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::Open;
    choice.title = title;
    choice.filters = filters;
    return program.ChooseFile(choice);
}

}  // namespace kel
