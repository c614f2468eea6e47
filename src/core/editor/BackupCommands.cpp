#include "core/editor/BackupCommands.h"

#include "core/editor/BackupNames.h"

#include "core/app/FileResolver.h"
#include "core/app/HostFolders.h"

#include <QFile>

namespace kel {

namespace {

// Interim until the shared path helpers land.
bool IsUntitled(const QString& caption) {
    return caption.startsWith(QLatin1String("Source code"));
}
void SplitPath(const QString& full, QString& folder, QString& file) {
    const int i = full.lastIndexOf(QLatin1Char('/'));
    folder = i <= 0 ? QStringLiteral(".") : full.left(i);
    file = full.mid(i + 1);
}

}  // namespace

std::optional<BackupSuggestion> SuggestBackup(Prompter& prompter, const QString& caption,
                                              const QString& text) {
    if (IsUntitled(caption)) {
        prompter.inform(
            PromptIcon::Information,
            QStringLiteral("Name the source file with 'Save As' before using 'Backup'"));
        return std::nullopt;
    }
    if (text.isEmpty()) {
        prompter.inform(PromptIcon::Exclamation, QStringLiteral("This source window has no text"));
        return std::nullopt;
    }
    const QString stem = StripExtension(caption);
    int n = kHighestBackupNumber;
    BackupProbe probe;
    for (; n >= 1; --n) {
        probe = ProbeBackup(BackupName(stem, n));
        if (probe.outcome != BackupProbe::Outcome::NotFound) break;
    }
    // A failing probe is reported as such even on number 999: saying "already
    // exists" about a file that could not be looked at would mislead.
    if (probe.failed()) {
        prompter.inform(PromptIcon::Information,
                        QStringLiteral("Can't make back-up file, ") + probe.errorText);
        return std::nullopt;
    }
    const int next = n + 1;
    if (next > kHighestBackupNumber) {
        prompter.inform(PromptIcon::Information, QStringLiteral("Can't make back-up file, ") +
                                                     stem +
                                                     QStringLiteral(".999.KEL already exists"));
        return std::nullopt;
    }
    BackupSuggestion suggestion;
    SplitPath(BackupName(stem, next), suggestion.folder, suggestion.fileName);
    return suggestion;
}

QString BackupTarget(const QString& folder, const QString& answer) {
    return JoinPath(folder, answer);
}

std::optional<BackupList> ListBackups(Prompter& prompter, const QString& caption) {
    if (IsUntitled(caption)) {
        prompter.inform(
            PromptIcon::Information,
            QStringLiteral("Name the source file with 'Save As' before using 'Restore'"));
        return std::nullopt;
    }
    const QString stem = StripExtension(caption);
    BackupList list;
    BackupProbe probe;
    for (int n = 1; n <= kHighestBackupNumber; ++n) {
        const QString name = BackupName(stem, n);
        probe = ProbeBackup(name);
        if (probe.failed()) break;
        if (probe.exists()) {
            QString file;
            SplitPath(name, list.folder, file);
            list.fileNames << file;
        }
    }
    if (list.fileNames.isEmpty()) {
        const QString text = probe.failed()
                                 ? QStringLiteral("Error: ") + probe.errorText
                                 : QStringLiteral("No backups have been made of ") + caption;
        prompter.ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok, text);
        return std::nullopt;
    }
    return list;
}

std::optional<QString> ReadBackupText(const QString& folder, const QString& fileName) {
    QFile file(ResolvePath(BackupTarget(folder, fileName)));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromLatin1(file.readAll());
}

}  // namespace kel
