#include "core/link/LineRecall.h"

#include "core/base/AtomicSave.h"
#include "core/base/FileResolver.h"
#include "core/base/TextLines.h"

#include <QFile>

namespace kel {

LineRecall::LineRecall(QString filePath) : path_(std::move(filePath)) {
    Load();
    shown_ = static_cast<int>(lines_.size());
}

QString LineRecall::FilePathIn(const QString& settingsFolder) {
    if (settingsFolder.isEmpty()) return {};
    QString folder = settingsFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("KEL-PC.HIS");
}

void LineRecall::Typed(const QString& keys) {
    for (const QChar c : keys) {
        if (c == QLatin1Char('\r')) {
            if (!typed_.isEmpty()) {
                lines_ << typed_;
                while (lines_.size() > kLimit) lines_.removeFirst();
                Save();
            }
            typed_.clear();
            shown_ = static_cast<int>(lines_.size());
        } else if (c == QLatin1Char('\b')) {
            typed_.chop(1);
        } else if (c.unicode() >= 32) {
            typed_ += c;
        }
    }
}

void LineRecall::ForgetTypedLine() {
    typed_.clear();
    shown_ = static_cast<int>(lines_.size());
}

std::optional<QString> LineRecall::RecallOlder() {
    if (shown_ <= 0) return std::nullopt;
    --shown_;
    return Replace(lines_[shown_]);
}

std::optional<QString> LineRecall::RecallNewer() {
    if (shown_ >= lines_.size()) return std::nullopt;
    ++shown_;
    return Replace(shown_ < lines_.size() ? lines_[shown_] : QString());
}

QString LineRecall::Replace(const QString& line) {
    const QString keys = QString(typed_.size(), QLatin1Char('\b')) + line;
    typed_ = line;
    return keys;
}

void LineRecall::Load() {
    const QString existing = path_.isEmpty() ? QString() : ResolvePath(path_);
    if (existing.isEmpty()) return;  // nothing kept yet
    QFile file(existing);
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& row : SplitLines(file.readAll()))
        if (!row.isEmpty()) lines_ << QString::fromLatin1(row);
    while (lines_.size() > kLimit) lines_.removeFirst();
}

void LineRecall::Save() const {
    if (path_.isEmpty()) return;
    QByteArray bytes;
    for (const QString& line : lines_) bytes += line.toLatin1() + '\n';
    // A history that cannot be written is only lost for the next run; the
    // terminal goes on working.
    SaveBytesAtomically(ResolveForWrite(path_), bytes);
}

}  // namespace kel
