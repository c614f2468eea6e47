#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// The list of the eight most recent files, kept only in the settings file's
// "Recent Files" section, keys "RecentFile1" (newest) to "RecentFile8".
// Entries are the files' real paths, as opened or saved: an upper-cased
// caption would let a look-alike folder take the file's place.
inline const QString kRecentFilesSection = QStringLiteral("Recent Files");
inline constexpr int kRecentFileCount = 8;

QString RecentFileKey(int index);  // 1..8

// An entry counts as set when it is not empty and does not begin "Not Used".
bool IsRecentEntrySet(const QString& value);

// The eight values, index 0 = "RecentFile1"; an absent key reads "Not Used".
QStringList ReadRecentFiles(const QString& settingsPath);

// True when one of the set entries is exactly `name`, or names the very file
// on disk that `name` resolves to (so an upper-cased caption finds the real
// path it came from, while look-alike folders stay two entries).
bool IsRecentFile(const QStringList& entries, const QString& name);

// Moves the set entries one place down (the oldest is lost; an unset entry
// leaves the key below it untouched) and writes `name` as the newest.
// False when the settings file could not be written (it is then as it was;
// `reason` says why).
bool PushRecentFile(const QString& settingsPath, const QString& name, QString* reason = nullptr);

}  // namespace kel
