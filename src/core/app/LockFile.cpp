#include "core/app/LockFile.h"

#include "core/base/HostFolders.h"

#include <QFile>
#include <QFileInfo>

namespace kel {

QString LockFilePath(const QString& windowsFolder) {
    return JoinPath(windowsFolder, kLockFileName);
}

bool LockFileExists(const QString& windowsFolder) {
    return QFileInfo::exists(LockFilePath(windowsFolder));
}

void CreateLockFile(const QString& windowsFolder) {
    QFile f(LockFilePath(windowsFolder));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(kLockFileLine);
}

void RemoveLockFile(const QString& windowsFolder) {
    QFile::remove(LockFilePath(windowsFolder));
}

}  // namespace kel
