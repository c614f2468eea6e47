/*
 * Turns the upload dialog's texts into addresses, a board command and file names. The functions
 * keep no state and touch neither the link nor the disk, so each result depends on its arguments
 * alone. The board type decides the default addresses and the line that removes JOB; the motorola
 * flag decides the command and the file names.
 */
#include "core/prom/PromUploadRules.h"

#include "core/base/BoardType.h"

namespace kel {

namespace {

int HexDigit(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    return -1;
}

bool IsFourHexDigits(const QString& text) {
    if (text.size() != 4) return false;
    for (QChar c : text)
        if (HexDigit(c) < 0) return false;
    return true;
}

}  // namespace

std::optional<quint16> ReadHexAddress(const QString& text) {
    quint32 value = 0;
    for (QChar c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) break;
        value = (value << 4) | static_cast<quint32>(digit);
        // Testing after each digit stops the value long before 32 bits could overflow. Leading
        // zeros do no harm: 008800 reads as 8800 hex, while 18800 is refused at its fifth digit.
        if (value > 0xFFFFu) return std::nullopt;
    }
    return static_cast<quint16>(value);
}

QString HexAddressText(quint16 address) {
    return QString::number(address, 16).toUpper();
}

UploadAddresses UploadDefaults(const QString& computerType, const QString& lastHere) {
    const bool kel4810 = IsKel4810(computerType);
    if (!IsFourHexDigits(lastHere)) {
        return kel4810 ? UploadAddresses{QStringLiteral("8800"), QStringLiteral("FB80")}
                       : UploadAddresses{QStringLiteral("0800"), QStringLiteral("8000")};
    }
    const quint16 here = *ReadHexAddress(lastHere);
    const quint16 threshold = kel4810 ? 0x8800 : 0x8000;
    // On a KEL4810, HERE at 9A00 gives the range 8800 to 9A00, and HERE at 7000 gives 4000 to
    // 7000.
    if (here >= threshold) return {HexAddressText(threshold), lastHere.toUpper()};
    return {QStringLiteral("4000"), lastHere.toUpper()};
}

QString UploadCommand(quint16 start, quint16 end, bool motorola) {
    // The cast keeps the difference modulo 65536, so 8000 hex to 0 gives a length of 32768.
    const quint16 length = static_cast<quint16>(end - start);
    return QLatin1Char(' ') + QString::number(start) + QLatin1Char(' ') + QString::number(length) +
           (motorola ? QStringLiteral(" S-RECORD") : QStringLiteral(" H-RECORD"));
}

QString FileNameForFormat(const QString& fileName, bool motorola) {
    const QLatin1String from(motorola ? ".INT" : ".MOT");
    const QLatin1String to(motorola ? ".MOT" : ".INT");
    if (!fileName.endsWith(from, Qt::CaseInsensitive)) return fileName;
    return fileName.left(fileName.size() - 4) + to;
}

QString WithFormatExtension(const QString& fileName, bool motorola) {
    if (fileName.right(4).contains(QLatin1Char('.'))) return fileName;
    return fileName + (motorola ? QStringLiteral(".MOT") : QStringLiteral(".INT"));
}

QString UploaderSourceName(bool motorola) {
    return motorola ? QStringLiteral("PROGMOT.KEL") : QStringLiteral("PROGINT.KEL");
}

QString ForgetLine(const QString& computerType) {
    // ANS Forth's ' gives the code field, two bytes past the link field;
    // fig-Forth's gives the parameter field, four bytes past it.
    const QLatin1String back(IsKel4810Ans(computerType) ? " 2" : " 4");
    // The link read from JOB is stored where CONTEXT points, so searches start at the word before
    // JOB; DP then drops to four bytes below that link field.
    return QStringLiteral("' JOB") + back + QStringLiteral(" - DUP @ CONTEXT @ ! 4 - DP !");
}

}  // namespace kel
