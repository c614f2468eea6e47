#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace kel {

// The suggestions report (.SUG beside the source) while a build writes it:
// 8-bit text, every line ended by CR LF. The file on disk is replaced only
// when the report is closed, so a failed write leaves the old report whole.
class SuggestionsReport {
public:
    // Opens path for writing; false with Error() set when it cannot be made.
    bool Open(const QString& path);
    bool IsOpen() const { return file_ != nullptr; }
    // False when the write failed (the disk full, the file gone).
    bool WriteLine(const QString& line);
    bool WriteLines(const QStringList& lines);
    // Writes the report to disk; false with Error() when that failed.
    bool Close();
    // Drops what was written: the file on disk stays as it was.
    void Cancel();
    QString Error() const { return error_; }

private:
    std::unique_ptr<QSaveFile> file_;
    QString error_;
};

}  // namespace kel
