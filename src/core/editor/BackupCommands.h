#pragma once

#include "core/base/Prompter.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kel {

inline const QString kBackupNamePrompt =
    QStringLiteral("Enter backup file name, the one suggested is the next in sequence.");
inline const QString kRestoreQuestion =
    QStringLiteral("Do you really want to overwrite displayed source code?");
inline const QString kRestoreFrameCaption =
    QStringLiteral("Choose file to replace current source code");

// The next backup of a window's file, split as the input box shows it.
struct BackupSuggestion {
    QString folder;    // where the backup goes (the window's BackupFolder)
    QString fileName;  // suggested name, offered for editing
};

// Checks that a backup can be made of the window captioned `caption` holding
// `text`, probes from 999 downwards and returns the next name in sequence.
// When it cannot, the reason has been shown through `prompter` and the
// result is empty.
// `diskPath`, when known, is the window's file on disk: its folder is where
// the backups go, so that look-alike folders (Twin/, twin/) keep their own.
std::optional<BackupSuggestion> SuggestBackup(Prompter& prompter, const QString& caption,
                                              const QString& text, const QString& diskPath = {});

// Full name the backup is written to: the answer typed in the input box,
// inside the folder of the suggestion.
QString BackupTarget(const QString& folder, const QString& answer);

// The existing backups of a window's file, lowest number first.
struct BackupList {
    QString folder;         // the window's BackupFolder
    QStringList fileNames;  // file parts, as lstBackups lists them
};

// Probes backups 1..999 upwards. When there are none, or the probe fails
// before finding any, the message has been shown and the result is empty.
std::optional<BackupList> ListBackups(Prompter& prompter, const QString& caption,
                                      const QString& diskPath = {});

// The chosen backup's whole content, exactly as stored (no line processing),
// or empty when it cannot be read.
std::optional<QString> ReadBackupText(const QString& folder, const QString& fileName);

}  // namespace kel
