#include "core/base/AtomicSave.h"

#include "core/base/FileErrorText.h"

#include <QSaveFile>

#include <cerrno>

namespace kel {

namespace {

SaveResult Failed(QSaveFile& file, SaveResult::Failure failure, int savedErrno) {
    SaveResult result{failure, FileErrorText(file, savedErrno)};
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
        SaveResult result{SaveResult::Failure::Create, FileErrorText(file, errno)};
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
        const SaveResult::Failure failure =
            IsAccessError(file.error()) ? SaveResult::Failure::Create : SaveResult::Failure::Write;
        return {failure, FileErrorText(file, savedErrno)};
    }
    return {};
}

}  // namespace kel
