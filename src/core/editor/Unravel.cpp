#include "core/editor/Unravel.h"

#include "core/app/FileResolver.h"
#include "core/app/Program.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/IncludeStack.h"
#include "core/compiler/SourceFile.h"
#include "core/compiler/SourceText.h"

#include <QDir>
#include <QSaveFile>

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

QString CantWriteMessage(const QString& name) {
    return QStringLiteral("Can't write file ") + name +
           QStringLiteral(", it may be write-protected or not a legal file name.");
}

// The output goes to a temporary file that replaces the named one when the
// run ends, so a program unravelled onto one of its own files still reads
// that file whole.
class UnravelOutput {
public:
    explicit UnravelOutput(const QString& diskPath) : file_(diskPath) {}
    bool Open() { return file_.open(QIODevice::WriteOnly); }
    void WriteLine(const QString& line) { file_.write(line.toLatin1() + "\r\n"); }
    bool Commit() { return file_.commit(); }
    QString ErrorText() const { return file_.errorString(); }

private:
    QSaveFile file_;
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
                              const QString& outputFile, bool strip) {
    Prompter& prompter = program.Prompt();
    const QString outputPath = ResolveForWrite(outputFile);
    UnravelOutput out(outputPath);
    if (outputPath.isEmpty() || !out.Open()) {
        prompter.inform(PromptIcon::Information, CantWriteMessage(outputFile));
        return UnravelResult::OutputFailed;
    }

    RunState& run = program.run;
    IncludeStack& includes = run.Includes;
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
            level.handle = OpenSourceFile(program, name);
            if (!level.handle) {
                prompter.inform(PromptIcon::Exclamation,
                                QStringLiteral("Halted unravel process, file ") + level.fileName +
                                    QStringLiteral(" not found"));
                run.TopLevelFile.clear();
                includes.CloseIncludeFiles();
                result = UnravelResult::Halted;
                break;
            }
            level.fileName = name;
            level.lineNumber = 0;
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
        QString name;
        if (!ParseIncludeLine(line, IncludeCommentRule::BackslashOnly, &name)) {
            CopyLine(out, line, strip);
            continue;
        }
        if (includes.AlreadyIncluded(name) || !includes.CanInclude()) continue;
        includes.Push(name);
        ++depth;
    }

    if (!out.Commit()) {
        prompter.inform(PromptIcon::Exclamation, out.ErrorText());
        return UnravelResult::OutputFailed;
    }
    return result;
}

bool UnravelCommand(Program& program, const UnravelOutputChooser& chooseOutput) {
    Prompter& prompter = program.Prompt();
    const QString currentFile = program.settings.CurrentFile;
    if (!currentFile.endsWith(QLatin1String(".KEL"))) {
        prompter.inform(PromptIcon::Exclamation, kUnravelExtensionMessage);
        return false;
    }
    const PromptAnswer answer =
        prompter.ask(kProgramTitle, PromptIcon::Question, PromptButtons::YesNoCancel,
                     UnravelQuestion(currentFile));
    if (answer == PromptAnswer::Cancel) return false;
    const bool strip = answer == PromptAnswer::Yes;
    const QString output = chooseOutput();
    if (output.isEmpty()) return false;
    UnravelIncludes(program, currentFile, output, strip);
    return true;
}

}  // namespace kel
