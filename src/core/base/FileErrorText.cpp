/*
 * Turns a failed file operation into readable text and sorts Qt's error codes into access refusals
 * and the rest. Qt's own message comes first, the errno text second.
 */
#include "core/base/FileErrorText.h"

#include <cstring>

namespace kel {

bool IsAccessError(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::OpenError:
        case QFileDevice::PermissionsError:
        case QFileDevice::RenameError:
        case QFileDevice::RemoveError:
            return true;
        default:
            return false;
    }
}

QString SystemErrorText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString FileErrorText(const QFileDevice& file, int savedErrno) {
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error")) return text;
    // With errno ENOSPC and Qt's "Unknown error", this gives "No space left on device" on Linux.
    if (savedErrno != 0) return SystemErrorText(savedErrno);
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

}  // namespace kel
