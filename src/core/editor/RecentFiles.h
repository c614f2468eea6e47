#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// The list of the eight most recent files, kept only in the settings file's
// "Recent Files" section, keys "RecentFile1" (newest) to "RecentFile8".
inline const QString kRecentFilesSection = QStringLiteral("Recent Files");
inline constexpr int kRecentFileCount = 8;

QString RecentFileKey(int index);  // 1..8

// An entry counts as set when it is not empty and does not begin "Not Used".
bool IsRecentEntrySet(const QString& value);

// The eight values, index 0 = "RecentFile1"; an absent key reads "Not Used".
QStringList ReadRecentFiles(const QString& settingsPath);

// True when one of the set entries is exactly `name` (case-sensitive).
bool IsRecentFile(const QStringList& entries, const QString& name);

// Moves the set entries one place down (the oldest is lost; an unset entry
// leaves the key below it untouched) and writes `name` as the newest.
// False when the settings file could not be written (it is then as it was;
// `reason` says why).
bool PushRecentFile(const QString& settingsPath, const QString& name, QString* reason = nullptr);

}  // namespace kel
