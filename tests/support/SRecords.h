#pragma once

// Motorola S1 records of a memory image, as a PROM file holds them, for the
// transfer tests to write files of their own.
#include <QByteArray>
#include <QList>

namespace kel::test {

// The S1 record lines (without line ends) of `image` loaded at `address`,
// 16 data bytes a record, each with its count and checksum.
inline QList<QByteArray> S1Records(const QByteArray& image, quint16 address) {
    QList<QByteArray> lines;
    for (int at = 0; at < image.size(); at += 16) {
        const QByteArray data = image.mid(at, 16);
        const int where = address + at;
        QByteArray record;
        record.append(static_cast<char>(data.size() + 3));
        record.append(static_cast<char>((where >> 8) & 0xFF));
        record.append(static_cast<char>(where & 0xFF));
        record += data;
        int sum = 0;
        for (char c : record) sum += static_cast<unsigned char>(c);
        record.append(static_cast<char>(~sum & 0xFF));
        lines << "S1" + record.toHex().toUpper();
    }
    return lines;
}

}  // namespace kel::test
