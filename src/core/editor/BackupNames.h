#pragma once

#include <QString>

namespace kel {

// Numbered backups sit next to their source file: stem + "." + 001..999 + ".KEL".
inline constexpr int kHighestBackupNumber = 999;

// The text before the last "." anywhere in the path, or the whole path when it
// has none. A "." in a folder name therefore counts too: backups of
// /WORK/MY.DIR/TEST are /WORK/MY.001.KEL and so on.
QString StripExtension(const QString& path);

// Backup number n (1..999) of a stem, always with three digits and ".KEL".
QString BackupName(const QString& stem, int number);

// What opening a would-be backup for reading tells.
struct BackupProbe {
    enum class Outcome { Exists, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    QString errorText;  // the system's description when Failed

    bool exists() const { return outcome == Outcome::Exists; }
    bool failed() const { return outcome == Outcome::Failed; }
};

// Opens the file for reading and closes it again at once. A missing file or a
// missing folder on the way means "not found"; anything else (no permission,
// a folder where the file should be, ...) is an unexpected failure.
BackupProbe ProbeBackup(const QString& path);

}  // namespace kel
