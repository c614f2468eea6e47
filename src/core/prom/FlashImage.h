#pragma once

#include <QByteArray>
#include <QString>

namespace kel {

// A KEL4810F application needs at least this many bytes: the re-flash keeps
// the 61st byte apart and sends it first.
inline constexpr int kFlashKeptByteOffset = 60;

// The re-flash image of a Motorola S-record file: the data bytes of its S1
// records in file order (ConvertSRecordLine of every line). The file is
// refused, with a message naming the line, when a record type is one the
// board cannot take, when a record is damaged (checksum, byte count, digits),
// when an S1 record does not follow on from the one before (the image would
// be put together wrongly), or when the image is shorter than 61 bytes.
struct FlashImage {
    QByteArray bytes;
    QString error;  // begins with "Error"; empty when the image can be sent
};
FlashImage ReadFlashImage(const QString& diskPath);

}  // namespace kel
