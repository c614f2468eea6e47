#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace kel {

// The capture file: while it is open, every byte the terminal receives is
// appended to it unchanged.
class CaptureToFile {
public:
    CaptureToFile();
    ~CaptureToFile();
    CaptureToFile(CaptureToFile&&) noexcept;
    CaptureToFile& operator=(CaptureToFile&&) noexcept;

    // Opens `path` for appending, creating it when missing; false when it
    // cannot be opened (nothing changes then).
    bool Open(const QString& path);
    bool IsCapturing() const;
    // Appends the bytes when capturing; does nothing otherwise. A write that
    // fails (a full disk) is taken back to the last whole append, the file is
    // closed and false returned; FailureReason() then says why.
    bool Append(const QByteArray& bytes);
    QString FailureReason() const { return failureReason_; }
    void Close();

private:
    std::unique_ptr<QFile> file_;
    QString failureReason_;
};

}  // namespace kel
