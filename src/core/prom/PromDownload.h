#pragma once

#include "core/prom/TransferHooks.h"

#include <QString>

namespace kel {

class Link;
class Program;

// The open-file dialog of the download: the chosen file, or empty when the
// user cancelled.
QString ChoosePromFileToDownload(Program& program);

enum class DownloadOutcome {
    Complete,   // every line sent
    Cancelled,  // stopped after a line at the user's request
    NotOpened,  // the file could not be read; nothing was sent
};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::NotOpened;
    int linesSent = 0;
};

// Sends a PROM file to the PROM programmer on the link, line by line, each
// followed by CR LF, paced with the KEL7731's intercharacter delay whatever
// the board type (ComputerType reads "7731" for the transfer and has its
// value back afterwards, however the transfer ends). Nothing is read back.
DownloadResult DownloadPromFile(Program& program, Link& link, const QString& path,
                                const TransferHooks& hooks);

}  // namespace kel
