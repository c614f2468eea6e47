#include "core/editor/Unravel.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/IncludeStack.h"
#include "core/compiler/SourceFile.h"
#include "core/compiler/SourceText.h"
#include "core/editor/EditorFileText.h"
#include "core/editor/FileDialogs.h"
#include "core/editor/SourceFileIO.h"

#include <QDir>

namespace kel {

QString UnravelQuestion(const QString& name) {
    return QStringLiteral("File ") + name +
           QStringLiteral(" will have any INCLUDE files expanded in-line ") +
           QStringLiteral("and the result will be written to a file.") + QStringLiteral("\n\n") +
           QStringLiteral("Do you want to eliminate comment and excess white space ") +
           QStringLiteral(" in the process? ") + QStringLiteral("\n\n") +
           QStringLiteral("YES to strip out comments and multiple spaces.") + QStringLiteral("\n") +
           QStringLiteral("NO  to unravel the INCLUDEs as they stand.") + QStringLiteral("\n") +
           QStringLiteral("CANCEL to stop this operation.");
}

namespace {

// The output is gathered and written in one go at the end (also after a
// halt, with what came before it): the write is then atomic, and a program
// unravelled onto one of its own files still reads that file whole.
class UnravelOutput {
public:
    void WriteLine(const QString& line) { text_ += line + QStringLiteral("\r\n"); }
    // A source read as Latin-1 makes the output Latin-1 while it fits, as the
    // sources were; otherwise it is UTF-8, which keeps every character.
    void NoteSourceEncoding(TextEncoding encoding) {
        if (encoding == TextEncoding::Latin1) encoding_ = TextEncoding::Latin1;
    }
    QByteArray Bytes() const { return ToSourceBytes(text_, encoding_); }

private:
    QString text_;
    TextEncoding encoding_ = TextEncoding::Utf8;
};

// Writes one line of source that is not an INCLUDE line.
void CopyLine(UnravelOutput& out, const QString& line, bool strip) {
    if (!strip) {
        out.WriteLine(line);
        return;
    }
    const QString text = TrimSpaces(line);
    if (text.isEmpty() || text.startsWith(QLatin1Char('\\'))) return;
    // Written even when compacting leaves nothing (a line that was only a
    // stack comment), so line counts stay close to the original.
    out.WriteLine(CompactLine(line));
}

}  // namespace

UnravelResult UnravelIncludes(Program& program, const QString& sourceFile,
                              const QString& outputFile, bool strip, const QString& chosenPath) {
    Prompter& prompter = program.Prompt();
    // A name that leads nowhere is refused before anything is read.
    if (ResolveForWrite(chosenPath.isEmpty() ? outputFile : chosenPath).isEmpty()) {
        ReportWriteFailure(prompter, outputFile,
                           WriteOutcome{WriteOutcome::Kind::CannotCreate, {}, {}});
        return UnravelResult::OutputFailed;
    }
    UnravelOutput out;

    RunState& run = program.run;
    IncludeStack& includes = RunIncludes(run);
    SetTopLevelFolder(program, sourceFile);
    const QString folderOnDisk = ResolvePath(run.TopLevelFolder);
    QDir::setCurrent(folderOnDisk.isEmpty() ? run.TopLevelFolder : folderOnDisk);
    run.TopLevelFile = sourceFile;
    includes.Reset(sourceFile);
    // How many files are open below the one being read: the top-level file
    // ends when this is 0, whatever names the included files were found under.
    int depth = 0;

    UnravelResult result = UnravelResult::Finished;
    while (!run.TopLevelFile.isEmpty()) {
        IncludeLevel& level = includes.Current();
        if (!level.handle) {
            QString name = level.fileName;
            level.handle = OpenSourceFile(program, name, level.spelling);
            if (!level.handle) {
                prompter.Inform(PromptIcon::Exclamation,
                                QStringLiteral("Halted unravel process, file ") + level.fileName +
                                    QStringLiteral(" not found"));
                run.TopLevelFile.clear();
                includes.CloseIncludeFiles();
                result = UnravelResult::Halted;
                break;
            }
            level.fileName = name;
            level.lineNumber = 0;
            out.NoteSourceEncoding(level.handle->Encoding());
        }
        if (level.handle->AtEnd()) {
            if (depth > 0) {
                includes.Pop();
                --depth;
            } else {
                level.handle->Close();
                run.TopLevelFile.clear();
                includes.CloseIncludeFiles();
            }
            continue;
        }
        const QString line = TrimTrailingSpaces(level.handle->ReadLine());
        ++level.lineNumber;
        QString name, spelling;
        if (!ParseIncludeLine(line, IncludeCommentRule::BackslashOnly, &name, &spelling)) {
            CopyLine(out, line, strip);
            continue;
        }
        if (includes.AlreadyIncluded(name) || !includes.CanInclude()) continue;
        includes.Push(name, spelling);
        ++depth;
    }

    const WriteOutcome written = WriteSourceBytes(outputFile, out.Bytes(), chosenPath);
    if (!written.ok()) {
        ReportWriteFailure(prompter, outputFile, written);
        return UnravelResult::OutputFailed;
    }
    return result;
}

bool UnravelCommand(Program& program, const std::function<void(bool)>& busy) {
    Prompter& prompter = program.Prompt();
    // Unravel moves the top-level folder and the current folder, which a
    // compilation or a database build that is running still needs.
    if (program.run.BusyState != BusyState::Idle) {
        prompter.Inform(PromptIcon::Exclamation, kUnravelBusyMessage);
        return false;
    }
    const QString currentFile = program.settings.CurrentFile;
    if (!currentFile.endsWith(QLatin1String(".KEL"))) {
        prompter.Inform(PromptIcon::Exclamation, kUnravelExtensionMessage);
        return false;
    }
    const PromptAnswer answer =
        prompter.Ask(kProgramTitle, PromptIcon::Question, PromptButtons::YesNoCancel,
                     UnravelQuestion(currentFile));
    if (answer == PromptAnswer::Cancel) return false;
    const bool strip = answer == PromptAnswer::Yes;
    const SaveAsChoice output = SaveAsDialogChoice(program, QStringLiteral("unravelled file"));
    if (output.name.isEmpty()) return false;
    if (ConfirmOverwrite(program, output.name) == OverwriteAnswer::Cancel) return false;
    if (busy) busy(true);
    // Read from the file the caption was recorded for: an upper-cased
    // caption may match a look-alike folder on disk.
    const QString diskFile = program.CurrentDiskFile();
    UnravelIncludes(program, diskFile.isEmpty() ? currentFile : diskFile, output.name, strip,
                    output.chosenPath);
    if (busy) busy(false);
    return true;
}

}  // namespace kel
