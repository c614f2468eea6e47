/*
 * Keeps the recent-files list in the settings file, which is loaded again on each read or push, so
 * no copy is held in memory between calls. Unset places hold a marker text or nothing, and
 * IsRecentEntrySet is the one test that tells them from real entries.
 */
#include "core/editor/RecentFiles.h"

#include "core/base/FileResolver.h"
#include "core/base/IniFile.h"

namespace kel {

QString RecentFileKey(int index) {
    return QStringLiteral("RecentFile") + QString::number(index);
}

bool IsRecentEntrySet(const QString& value) {
    return !value.isEmpty() && !value.startsWith(QLatin1String("Not Used"));
}

QStringList ReadRecentFiles(const QString& settingsPath) {
    IniFile ini;
    ini.Load(settingsPath);
    QStringList entries;
    for (int i = 1; i <= kRecentFileCount; ++i)
        entries.append(
            ini.Value(kRecentFilesSection, RecentFileKey(i), QStringLiteral("Not Used")));
    return entries;
}

bool IsRecentFile(const QStringList& entries, const QString& name) {
    // Entries are real paths; an older list (or a caller) may spell the same
    // file upper-cased, which is the same file when it resolves to it.
    const QString file = ResolvePath(name);
    for (const QString& entry : entries) {
        if (!IsRecentEntrySet(entry)) continue;
        if (entry == name) return true;
        // The empty check keeps two names that both fail to resolve from counting as the same
        // file.
        if (!file.isEmpty() && ResolvePath(entry) == file) return true;
    }
    return false;
}

bool PushRecentFile(const QString& settingsPath, const QString& name, QString* reason) {
    IniFile ini;
    ini.Load(settingsPath);
    // Running from 7 down to 1 copies each value before it is overwritten; going upwards would
    // spread entry 1 over the whole list.
    for (int i = kRecentFileCount - 1; i >= 1; --i) {
        const QString value =
            ini.Value(kRecentFilesSection, RecentFileKey(i), QStringLiteral("Not Used"));
        if (IsRecentEntrySet(value)) ini.SetValue(kRecentFilesSection, RecentFileKey(i + 1), value);
    }
    ini.SetValue(kRecentFilesSection, RecentFileKey(1), name);
    return ini.Save(settingsPath, reason);
}

}  // namespace kel
