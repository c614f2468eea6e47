#include "core/base/CaptureToFile.h"

#include "core/base/FileErrorText.h"

#include <QFile>

#include <cerrno>

namespace kel {

CaptureToFile::CaptureToFile() = default;
CaptureToFile::~CaptureToFile() {
    Close();
}
CaptureToFile::CaptureToFile(CaptureToFile&&) noexcept = default;
CaptureToFile& CaptureToFile::operator=(CaptureToFile&&) noexcept = default;

bool CaptureToFile::Open(const QString& path) {
    if (path.isEmpty()) return false;
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: what fails to be written is known at once and no stale
    // buffer stands in the way of taking a failed append back.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    failureReason_.clear();
    Close();
    file_ = std::move(file);
    return true;
}

bool CaptureToFile::IsCapturing() const {
    return file_ != nullptr;
}

bool CaptureToFile::Append(const QByteArray& bytes) {
    if (!file_ || bytes.isEmpty()) return true;
    const qint64 before = file_->size();
    errno = 0;
    // Written at once, so the file is complete whenever it is looked at.
    if (file_->write(bytes) == bytes.size()) return true;
    const int savedErrno = errno;
    failureReason_ = FileErrorText(*file_, savedErrno);
    // A piece of an answer at the end would look like something the board
    // sent; the file ends where the last whole append ended.
    file_->unsetError();
    file_->resize(before);
    Close();
    return false;
}

void CaptureToFile::Close() {
    if (!file_) return;
    file_->close();
    file_.reset();
}

}  // namespace kel
