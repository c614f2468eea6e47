#include "core/base/CaptureToFile.h"

#include <QFile>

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
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    Close();
    file_ = std::move(file);
    return true;
}

bool CaptureToFile::IsCapturing() const {
    return file_ != nullptr;
}

void CaptureToFile::Append(const QByteArray& bytes) {
    if (!file_ || bytes.isEmpty()) return;
    file_->write(bytes);
    // Flushed at once, so the file is complete whenever it is looked at.
    file_->flush();
}

void CaptureToFile::Close() {
    if (!file_) return;
    file_->close();
    file_.reset();
}

}  // namespace kel
