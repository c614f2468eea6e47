#include "core/base/AtomicSave.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace kel {

namespace {

// Qt sometimes leaves "Unknown error" (or nothing) after a failed write; the
// operating system still knows what went wrong.
QString Reason(const QFileDevice& file, int savedErrno) {
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error")) return text;
    if (savedErrno != 0) return QString::fromLocal8Bit(std::strerror(savedErrno));
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

SaveResult Failed(QSaveFile& file, SaveResult::Failure failure, int savedErrno) {
    SaveResult result{failure, Reason(file, savedErrno)};
    file.cancelWriting();
    return result;
}

}  // namespace

SaveResult SaveBytesAtomically(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return {SaveResult::Failure::Create, QStringLiteral("No file name")};
    QSaveFile file(path);
    // Without the fallback a folder that refuses the temporary file refuses
    // the save: writing the file in place could leave it cut.
    file.setDirectWriteFallback(false);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        SaveResult result{SaveResult::Failure::Create, Reason(file, errno)};
        return result;
    }
    errno = 0;
    if (file.write(bytes) != bytes.size()) return Failed(file, SaveResult::Failure::Write, errno);
    // Qt 6.4's commit() reports success after a buffered write failed (a full
    // disk): the buffer is flushed and checked here, before the rename.
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return Failed(file, SaveResult::Failure::Write, errno);
    errno = 0;
    if (!file.commit()) {
        const int savedErrno = errno;
        // A refused rename means the folder or the file may not be written.
        const bool access = file.error() == QFileDevice::OpenError ||
                            file.error() == QFileDevice::PermissionsError ||
                            file.error() == QFileDevice::RenameError;
        return {access ? SaveResult::Failure::Create : SaveResult::Failure::Write,
                Reason(file, savedErrno)};
    }
    return {};
}

}  // namespace kel
