#pragma once

#include "core/prom/TransferHooks.h"

#include <QByteArray>
#include <QString>

namespace kel {

class CompileEngine;
class Link;
class Program;

inline const QString kReflashWarning = QStringLiteral(
    "If you continue, the application in a connected KEL4810F may be erased and replaced with "
    "a new one.");

// The open-file dialog of the re-flash: the chosen S-record file, or empty
// when the user cancelled.
QString ChooseFlashFile(Program& program);

enum class ReflashOutcome {
    NoReceiver,  // #REFLASH.KEL not found along the search paths
    Refused,     // the file gives no image the board can take; nothing was sent
    Sent,        // the image went to the board
};

struct ReflashResult {
    ReflashOutcome outcome = ReflashOutcome::Refused;
    int imageBytes = 0;
};

// The re-flash of a KEL4810F from an S-record file: the image is read and
// checked first, so a file the board cannot take is refused before anything
// is sent. Then the board is restarted with COLD, the receiver
// #REFLASH.KEL compiled, and REFLASH given the image's 61st byte followed by
// the image with that byte set to 0A hex, one paced byte at a time.
ReflashResult ReflashBoard(Program& program, Link& link, CompileEngine& engine,
                           const QString& imagePath, const TransferHooks& hooks);

// The bytes that follow REFLASH: the 61st byte of the image as read, then
// the image with its 61st byte set to 0A hex. The image has more than 60 bytes.
QByteArray ReflashStream(const QByteArray& image);

}  // namespace kel
