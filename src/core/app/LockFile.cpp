#include "core/app/LockFile.h"

#include "core/base/HostFolders.h"

#include "core/base/AtomicSave.h"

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
    // As before, a lock file that cannot be written is not reported.
    (void)SaveBytesAtomically(LockFilePath(windowsFolder), kLockFileLine);
}

void RemoveLockFile(const QString& windowsFolder) {
    QFile::remove(LockFilePath(windowsFolder));
}

}  // namespace kel
