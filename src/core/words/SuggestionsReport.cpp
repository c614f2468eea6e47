/*
 * Collects report lines in a QSaveFile, apart from the old report, until Close commits them over
 * it; Cancel or a failed commit drops them.
 */
#include "core/words/SuggestionsReport.h"

#include "core/base/FileResolver.h"
#include "core/editor/EditorFileText.h"

namespace kel {

bool SuggestionsReport::Open(const QString& path) {
    file_.reset();
    const QString disk = ResolveForWrite(path);
    auto file = std::make_unique<QSaveFile>(disk.isEmpty() ? path : disk);
    if (disk.isEmpty() || !file->open(QIODevice::WriteOnly)) {
        error_ = disk.isEmpty() ? QStringLiteral("Path not found: ") + path : file->errorString();
        return false;
    }
    file_ = std::move(file);
    return true;
}

bool SuggestionsReport::WriteLine(const QString& line) {
    // With no report open this fails without touching error_.
    if (!file_) return false;
    const QByteArray bytes = ToSourceBytes(line) + "\r\n";
    if (file_->write(bytes) != bytes.size()) {
        error_ = file_->errorString();
        return false;
    }
    return true;
}

// Stops at the first failed line; the lines before it stay in the pending file.
bool SuggestionsReport::WriteLines(const QStringList& lines) {
    for (const QString& line : lines)
        if (!WriteLine(line)) return false;
    return true;
}

void SuggestionsReport::Cancel() {
    if (file_) file_->cancelWriting();
    file_.reset();
}

bool SuggestionsReport::Close() {
    // A build without suggestions opens no report, so closing nothing counts as success.
    if (!file_) return true;
    // A buffered write that failed shows only at the flush: check it before
    // the file replaces the old one.
    bool ok = file_->flush() && file_->error() == QFileDevice::NoError;
    if (ok) ok = file_->commit();
    if (!ok) {
        // The text must be read before the reset below destroys the file object.
        error_ = file_->errorString();
        file_->cancelWriting();
    }
    file_.reset();
    return ok;
}

}  // namespace kel
