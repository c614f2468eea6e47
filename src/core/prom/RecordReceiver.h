#pragma once

#include <QByteArray>

#include <optional>

namespace kel {

// What the PROM upload has received and not yet written: the board's echo
// of the command, the record lines and the end character 26. Bytes are kept
// as they arrive, so the lines that came in one read with a line feed wait
// here for the next turn of the loop instead of being lost.
class RecordReceiver {
public:
    static constexpr char kEndCharacter = 26;

    // Every received byte, unchanged.
    void Append(const QByteArray& bytes) { buffer_ += bytes; }
    // The echo of the command ends in "RECORD": everything up to and
    // including the first "RECORD" goes.
    void DropEcho();
    // The text up to and including the first line feed, without its leading
    // spaces; nothing while no line feed has come.
    std::optional<QByteArray> TakeLine();
    // The board's end character is next.
    bool AtEnd() const { return buffer_.startsWith(kEndCharacter); }
    // What came after the last line taken (the end character and the
    // board's prompt after it, or part of a line).
    const QByteArray& Pending() const { return buffer_; }

private:
    QByteArray buffer_;
};

}  // namespace kel
