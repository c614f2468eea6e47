#pragma once

#include <QString>

#include <optional>

namespace kel {

// The rules of the PROM upload dialog that need no window: the address
// defaults, reading a hexadecimal address, the board command, the file name
// that follows the format, and the line that removes the uploader again.

// An address as the dialog reads it: hexadecimal digits up to the first
// character that is not one, no digits giving 0, unsigned. Nothing when the
// value does not fit 16 bits (more than four significant digits).
std::optional<quint16> ReadHexAddress(const QString& text);
// Upper case, no leading zeros ("0" for zero), as the dialog shows it.
QString HexAddressText(quint16 address);

struct UploadAddresses {
    QString start;
    QString end;  // end + 1
};

// What the dialog offers for a board type and the HERE of the last
// compilation. A LastHere that is not four hexadecimal digits (an answer in
// an unexpected form) is treated as empty.
UploadAddresses UploadDefaults(const QString& computerType, const QString& lastHere);

// The board-side command: start and length in decimal, each after one space,
// then " S-RECORD" (Motorola) or " H-RECORD" (Intel).
QString UploadCommand(quint16 start, quint16 end, bool motorola);

// The name after choosing a format: an ".INT" ending (any case) becomes
// ".MOT" for Motorola, a ".MOT" ending ".INT" for Intel; other names stay.
QString FileNameForFormat(const QString& fileName, bool motorola);
// ".MOT" or ".INT" appended when the last four characters hold no ".".
QString WithFormatExtension(const QString& fileName, bool motorola);

// The uploader source of a format.
QString UploaderSourceName(bool motorola);

// The line that removes JOB and everything compiled after it.
QString ForgetLine(const QString& computerType);

}  // namespace kel
