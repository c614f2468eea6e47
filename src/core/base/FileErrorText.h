#pragma once

#include <QFileDevice>
#include <QString>

namespace kel {

// Why a file could not be opened, read or written, in the system's words.

// A path or file access error: the file or its folder may not be opened,
// written, renamed or removed (write-protected, or no legal file name), as
// opposed to a failure on the way (a full disk).
bool IsAccessError(QFileDevice::FileError error);

// The operating system's text for an errno value.
QString SystemErrorText(int errorNumber);

// Qt's description of the file's last error. Qt sometimes leaves "Unknown
// error" (or nothing) after a failed write while the operating system still
// knows what went wrong (`savedErrno`, 0 when not known): then its text. Never
// empty.
QString FileErrorText(const QFileDevice& file, int savedErrno);

}  // namespace kel
