/*
 * Works out the program's folders from environment variables, Qt's standard locations and paths
 * set at build time, with small text helpers for separators and joining. A non-empty environment
 * variable wins over the other choices in WindowsFolder and ProgramFolder. Finding a folder does
 * not create it; that is left to EnsureFolder.
 */
#include "core/base/HostFolders.h"
#include "BuildPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kel {

namespace {
// The size test keeps the root folder: "/opt/kel//" becomes "/opt/kel", but "/" stays "/".
QString WithoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.chop(1);
    return folder;
}

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}
}  // namespace

bool IsSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString ToHostSeparators(const QString& name) {
    QString out = name;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

QString WithTrailingSeparator(const QString& folder) {
    // A final "\" counts too, so such a folder is returned without a "/" added.
    if (folder.isEmpty() || IsSeparator(folder.back())) return folder;
    return folder + QLatin1Char('/');
}

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    // The name is appended as it stands, so it should not begin with a separator.
    return WithTrailingSeparator(folder) + name;
}

bool EnsureFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    return QDir().mkpath(folder);
}

QString WindowsFolder() {
    const QString home = qEnvironmentVariable("KELPC_HOME");
    // Made absolute: the start-up changes the current folder afterwards.
    if (!home.isEmpty()) return WithTrailingSeparator(QDir(ToHostSeparators(home)).absolutePath());
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return JoinPath(config, QStringLiteral("KEL-PC/"));
}

QString ProgramFolder() {
    const QString configured = qEnvironmentVariable("KELPC_PROGRAM_FOLDER");
    if (!configured.isEmpty())
        return WithoutTrailingSeparator(QDir(ToHostSeparators(configured)).absolutePath());
    // applicationDirPath() needs an application object; without one this candidate is skipped.
    if (QCoreApplication::instance()) {
        // cleanPath resolves ".." parts and drops a trailing separator, so the result can be
        // returned as it is.
        const QString besideProgram = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                      QStringLiteral("/" KELPC_DATA_FROM_BINDIR));
        if (IsFolder(besideProgram)) return besideProgram;
    }
    const QString installed = QStringLiteral(KELPC_INSTALL_DATA_DIR);
    if (IsFolder(installed)) return WithoutTrailingSeparator(installed);
    // The last choice is returned without checking that it exists.
    return WithoutTrailingSeparator(QStringLiteral(KELPC_SOURCE_DATA_DIR));
}

QString LegacyFolder() {
    return JoinPath(QDir::homePath(), QStringLiteral("KEL/"));
}

QString DefaultExternalEditor() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/xdg-open") : found;
}

QString ScratchFolder(const QString& programFolder, const QString& windowsFolder) {
    const QFileInfo info(programFolder);
    // An existing folder without write permission also falls through to the settings folder.
    if (!programFolder.isEmpty() && info.isDir() && info.isWritable())
        return WithTrailingSeparator(programFolder);
    return WithTrailingSeparator(windowsFolder);
}

}  // namespace kel
