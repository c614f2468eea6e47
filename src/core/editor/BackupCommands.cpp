#include "core/editor/BackupCommands.h"

#include "core/base/HostFolders.h"
#include "core/compiler/SourceText.h"
#include "core/editor/BackupNames.h"
#include "core/editor/EditorFileText.h"
#include "core/editor/SourceFileIO.h"
#include "core/editor/TextRules.h"

namespace kel {

namespace {
// The caption without its extension, in the folder the file really is in:
// the upper-cased folders of a caption may match several on disk (Twin/ and
// twin/). The caption is the real path upper-cased, so the real spelling of
// its folders is the same stretch of the real path; the backup's own name
// keeps the caption's spelling.
QString BackupStem(const QString& caption, const QString& diskPath) {
    const QString stem = StripExtension(caption);
    if (diskPath.size() == caption.size() &&
        QString::compare(diskPath, caption, Qt::CaseInsensitive) == 0)
    {
        const int folderEnd = stem.lastIndexOf(QLatin1Char('/')) + 1;
        return diskPath.left(folderEnd) + stem.mid(folderEnd);
    }
    return stem;
}
}  // namespace

std::optional<BackupSuggestion> SuggestBackup(Prompter& prompter, const QString& caption,
                                              const QString& text, const QString& diskPath) {
    if (IsUntitledCaption(caption)) {
        prompter.Inform(
            PromptIcon::Information,
            QStringLiteral("Name the source file with 'Save As' before using 'Backup'"));
        return std::nullopt;
    }
    if (text.isEmpty()) {
        prompter.Inform(PromptIcon::Exclamation, QStringLiteral("This source window has no text"));
        return std::nullopt;
    }
    const QString stem = BackupStem(caption, diskPath);
    int n = kHighestBackupNumber;
    BackupProbe probe;
    for (; n >= 1; --n) {
        probe = ProbeBackup(BackupName(stem, n));
        if (probe.outcome != BackupProbe::Outcome::NotFound) break;
    }
    // A failing probe is reported as such even on number 999: saying "already
    // exists" about a file that could not be looked at would mislead.
    if (probe.failed()) {
        prompter.Inform(PromptIcon::Information,
                        QStringLiteral("Can't make back-up file, ") + probe.errorText);
        return std::nullopt;
    }
    const int next = n + 1;
    if (next > kHighestBackupNumber) {
        prompter.Inform(PromptIcon::Information, QStringLiteral("Can't make back-up file, ") +
                                                     StripExtension(caption) +
                                                     QStringLiteral(".999.KEL already exists"));
        return std::nullopt;
    }
    const SplitName split = SplitPath(BackupName(stem, next));
    return BackupSuggestion{split.folder, split.file};
}

QString BackupTarget(const QString& folder, const QString& answer) {
    return JoinPath(folder, answer);
}

std::optional<BackupList> ListBackups(Prompter& prompter, const QString& caption,
                                      const QString& diskPath) {
    if (IsUntitledCaption(caption)) {
        prompter.Inform(
            PromptIcon::Information,
            QStringLiteral("Name the source file with 'Save As' before using 'Restore'"));
        return std::nullopt;
    }
    const QString stem = BackupStem(caption, diskPath);
    BackupList list;
    BackupProbe probe;
    for (int n = 1; n <= kHighestBackupNumber; ++n) {
        const QString name = BackupName(stem, n);
        probe = ProbeBackup(name);
        if (probe.failed()) break;
        if (probe.exists()) {
            const SplitName split = SplitPath(name);
            list.folder = split.folder;
            list.fileNames << split.file;
        }
    }
    if (list.fileNames.isEmpty()) {
        const QString text = probe.failed()
                                 ? QStringLiteral("Error: ") + probe.errorText
                                 : QStringLiteral("No backups have been made of ") + caption;
        prompter.Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok, text);
        return std::nullopt;
    }
    return list;
}

std::optional<QString> ReadBackupText(const QString& folder, const QString& fileName) {
    QByteArray bytes;
    if (!ReadWholeFile(BackupTarget(folder, fileName), bytes)) return std::nullopt;
    return FromSourceBytes(bytes);
}

}  // namespace kel
