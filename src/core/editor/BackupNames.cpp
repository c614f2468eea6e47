#include "core/editor/BackupNames.h"

#include "core/base/FileErrorText.h"
#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kel {

QString StripExtension(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.left(dot);
}

QString BackupName(const QString& stem, int number) {
    return stem + QLatin1Char('.') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')) +
           QStringLiteral(".KEL");
}

namespace {
BackupProbe Failure(int error) {
    return {BackupProbe::Outcome::Failed, SystemErrorText(error)};
}
}  // namespace

BackupProbe ProbeBackup(const QString& path) {
    // Captions are upper case; the file on disk may not be. When the resolver
    // finds nothing, the name as given still tells why it cannot be opened.
    QString onDisk = ResolvePath(path);
    if (onDisk.isEmpty()) onDisk = ToHostSeparators(path);
    // fopen keeps errno, which is what tells "no such file" apart from the
    // other reasons a file cannot be read; QFile folds them all into one.
    errno = 0;
    std::FILE* file = std::fopen(QFile::encodeName(onDisk).constData(), "rb");
    if (!file) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return {BackupProbe::Outcome::NotFound, {}};
        return Failure(error);
    }
    std::fclose(file);
    // A folder opens on this system but cannot be read as a file.
    if (QFileInfo(onDisk).isDir()) return Failure(EISDIR);
    return {BackupProbe::Outcome::Exists, {}};
}

}  // namespace kel
