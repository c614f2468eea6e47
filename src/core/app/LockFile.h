#pragma once

#include <QString>

namespace kel {

// The guard against a second copy of the program: a small file in the
// settings folder that lives from start-up until the close really goes ahead.
inline const QString kLockFileName = QStringLiteral("kel-pc.lck");
inline const QByteArray kLockFileLine =
    QByteArrayLiteral("KEL-PC for Windows lock file: can be deleted.\r\n");
inline const QString kAlreadyRunningText = QStringLiteral(
    "It appears that KEL-PC for Windows is already running.\n\nClick Cancel if you are sure that "
    "it is not.");

QString LockFilePath(const QString& windowsFolder);
bool LockFileExists(const QString& windowsFolder);
// Both ignore failures, as the start-up and the close go on regardless.
void CreateLockFile(const QString& windowsFolder);
void RemoveLockFile(const QString& windowsFolder);

}  // namespace kel
