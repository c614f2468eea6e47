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
    // Appends the bytes when capturing; does nothing otherwise.
    void Append(const QByteArray& bytes);
    void Close();

private:
    std::unique_ptr<QFile> file_;
};

}  // namespace kel
