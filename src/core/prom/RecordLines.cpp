#include "core/prom/RecordLines.h"

namespace kel {

namespace {

int HexValue(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    return -1;
}

// The byte written by the two characters at index i; -1 when they are not
// two hexadecimal digits.
int PairAt(const QString& text, int i) {
    if (i < 0 || i + 1 >= text.size()) return -1;
    const int high = HexValue(text.at(i));
    const int low = HexValue(text.at(i + 1));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

QString WithoutTrailingBlanks(const QString& line) {
    int end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    return line.left(end);
}

// The bytes written as hexadecimal pairs from index `from` to the end; false
// when a character is not a digit or one is left over.
bool ReadPairs(const QString& text, int from, QByteArray* bytes) {
    if ((text.size() - from) % 2 != 0) return false;
    for (int i = from; i < text.size(); i += 2) {
        const int b = PairAt(text, i);
        if (b < 0) return false;
        bytes->append(static_cast<char>(b));
    }
    return true;
}

int ByteSum(const QByteArray& bytes) {
    int sum = 0;
    for (char b : bytes) sum += static_cast<unsigned char>(b);
    return sum & 0xFF;
}

}  // namespace

QString SRecordProblem(const QString& raw) {
    const QString line = WithoutTrailingBlanks(raw);
    if (line.size() < 2 || line.at(0) != QLatin1Char('S') || HexValue(line.at(1)) < 0 ||
        HexValue(line.at(1)) > 9)
        return QStringLiteral("not an S-record");
    QByteArray bytes;  // count, address, data, checksum
    if (!ReadPairs(line, 2, &bytes) || bytes.size() < 2)
        return QStringLiteral("not pairs of hexadecimal digits");
    if (static_cast<unsigned char>(bytes.at(0)) != bytes.size() - 1)
        return QStringLiteral("byte count wrong");
    // The checksum makes the sum of count, address and data bytes 255.
    if (ByteSum(bytes) != 0xFF) return QStringLiteral("checksum wrong");
    return {};
}

QString IntelHexProblem(const QString& raw) {
    const QString line = WithoutTrailingBlanks(raw);
    if (!line.startsWith(QLatin1Char(':'))) return QStringLiteral("not an Intel hex record");
    QByteArray bytes;  // count, address (2), type, data, checksum
    if (!ReadPairs(line, 1, &bytes) || bytes.size() < 5)
        return QStringLiteral("not pairs of hexadecimal digits");
    if (static_cast<unsigned char>(bytes.at(0)) != bytes.size() - 5)
        return QStringLiteral("byte count wrong");
    // The checksum makes the sum of every byte of the record 0.
    if (ByteSum(bytes) != 0) return QStringLiteral("checksum wrong");
    return {};
}

QString RecordProblem(const QString& line) {
    const QString text = WithoutTrailingBlanks(line);
    if (text.isEmpty()) return {};
    return text.startsWith(QLatin1Char(':')) ? IntelHexProblem(text) : SRecordProblem(text);
}

SRecordLineResult ConvertSRecordLine(const QString& line) {
    SRecordLineResult result;
    if (line.size() < 2) return result;
    const QString type = line.left(2);
    auto refuse = [&result](const char* why) {
        result.error = QStringLiteral("Error: Bad S-record file, ") + QLatin1String(why);
        return result;
    };
    if (type == QLatin1String("S0") || type == QLatin1String("S5") || type == QLatin1String("S9"))
        return result;
    if (type == QLatin1String("S2")) return refuse("address is 24 bits wide");
    if (type == QLatin1String("S3")) return refuse("address is 32 bits wide");
    if (type == QLatin1String("S7")) return refuse("termination record address is 32 bits wide");
    if (type == QLatin1String("S8")) return refuse("termination record address is 24 bits wide");
    if (type != QLatin1String("S1")) return refuse("format unrecognised");

    const int count = std::max(0, PairAt(line, 2));
    for (int i = 0; i < count - 3; ++i)
        result.bytes.append(static_cast<char>(std::max(0, PairAt(line, 8 + 2 * i))));
    return result;
}

}  // namespace kel
