#pragma once

#include <QByteArray>
#include <QString>

namespace kel {

// Checks of single PROM file records, Motorola S-records ("S1...") and Intel
// hex (":..."): the count, the hexadecimal digits and the checksum. Each
// returns an empty text for a sound record, else what is wrong with it in a
// few words ("checksum wrong"). Trailing blanks are ignored.
QString SRecordProblem(const QString& line);
QString IntelHexProblem(const QString& line);
// The check that fits the record's first character; empty lines are sound.
QString RecordProblem(const QString& line);

// One line's contribution to a re-flash image, by the table of record
// types: the data bytes of an S1 record, nothing for S0, S5, S9 and lines
// shorter than two characters, an error for every other type. The type is
// compared with exact case. Data bytes are taken as they stand (pairs that
// are missing or not hexadecimal give 0); checksums are not looked at.
struct SRecordLineResult {
    QByteArray bytes;
    QString error;  // begins with "Error" when the line is refused
};
SRecordLineResult ConvertSRecordLine(const QString& line);

}  // namespace kel
