/*
 * Works from the front of one buffer, which the caller clears of the echo before taking a line.
 */
#include "core/prom/RecordReceiver.h"

namespace kel {

void RecordReceiver::DropEcho() {
    static const QByteArray kMark("RECORD");
    const qsizetype at = buffer_.indexOf(kMark);
    // Without the mark nothing goes, so one split across two reads is found later.
    if (at >= 0) buffer_.remove(0, at + kMark.size());
}

std::optional<QByteArray> RecordReceiver::TakeLine() {
    const qsizetype lineFeed = buffer_.indexOf('\n');
    if (lineFeed < 0) return std::nullopt;
    QByteArray line = buffer_.left(lineFeed + 1);
    buffer_.remove(0, lineFeed + 1);
    qsizetype spaces = 0;
    while (spaces < line.size() && line.at(spaces) == ' ') ++spaces;
    return line.mid(spaces);
}

}  // namespace kel
