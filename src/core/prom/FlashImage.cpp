/*
 * Turns an S-record text file into one continuous block of bytes, or into an error with no bytes.
 * Each line is converted and checked in turn, and the first problem ends the reading.
 */
#include "core/prom/FlashImage.h"

#include "core/compiler/SourceFile.h"
#include "core/prom/RecordLines.h"

#include <optional>

namespace kel {

namespace {

const QString kBadFile = QStringLiteral("Error: Bad S-record file, ");

QString InLine(const QString& what, int lineNumber) {
    return kBadFile + what + QStringLiteral(" in line ") + QString::number(lineNumber);
}

}  // namespace

FlashImage ReadFlashImage(const QString& diskPath) {
    FlashImage image;
    SourceFile file(diskPath);
    auto refuse = [&image](const QString& error) {
        image.error = error;
        // Drops what was gathered so far, so a refused file never leaves a partial image beside
        // its error.
        image.bytes.clear();
        return image;
    };
    if (!file.IsOpen()) return refuse(QStringLiteral("Error: Can't read file ") + diskPath);
    std::optional<int> nextAddress;
    int lineNumber = 0;
    while (!file.AtEnd()) {
        const QString line = file.ReadLine();
        ++lineNumber;
        const SRecordLineResult converted = ConvertSRecordLine(line);
        if (!converted.error.isEmpty()) return refuse(converted.error);
        if (line.size() < 2) continue;
        const QString problem = SRecordProblem(line);
        if (!problem.isEmpty()) return refuse(InLine(problem, lineNumber));
        // Other record types have passed the checks above but add no bytes and do not move the
        // expected address.
        if (!line.startsWith(QLatin1String("S1"))) continue;
        // The address follows "S1" and the two count digits. A record starting S1130000 holds 0x13
        // = 19 bytes: two of address, 16 of data and one of checksum, so the next S1 record must
        // be at 0010.
        const int address = line.mid(4, 4).toInt(nullptr, 16);
        if (nextAddress && address != *nextAddress)
            return refuse(InLine(QStringLiteral("address ") + line.mid(4, 4).toUpper() +
                                     QStringLiteral(" does not follow on from the record before"),
                                 lineNumber));
        nextAddress = address + converted.bytes.size();
        image.bytes += converted.bytes;
    }
    // The kept byte has index 60, so 60 bytes are refused and 61 are enough.
    if (image.bytes.size() <= kFlashKeptByteOffset)
        return refuse(kBadFile + QStringLiteral("the image holds ") +
                      QString::number(image.bytes.size()) +
                      QStringLiteral(" bytes, fewer than the 61 a KEL4810F application needs"));
    return image;
}

}  // namespace kel
