#pragma once

#include "core/prom/TransferHooks.h"

#include <QString>

namespace kel {

class CompileEngine;
class Link;
class Program;

struct UploadRequest {
    quint16 start = 0;
    quint16 end = 0;       // end + 1
    QString fileName;      // as typed; the format's extension is added when it has none
    QString folder;        // where a relative file name is written; empty: the current folder
    bool motorola = true;  // Motorola S-records, else Intel hex
};

enum class UploadOutcome {
    NotStarted,  // refused before anything was sent (no uploader source, file not writable)
    Ended,       // the board sent its end character
    TimedOut,    // the board stopped sending for Timeout milliseconds first
    Halted,      // F2 (or the command line's interrupt) during the records
    NotWritten,  // the file could not be written; the uploader was removed again
};

struct UploadResult {
    UploadOutcome outcome = UploadOutcome::NotStarted;
    QString filePath;     // the file written
    int recordLines = 0;  // lines written from the board
    int damagedLine = 0;  // first written line that is not a sound record (1-based), 0 none
    QString damage;       // what is wrong with it
};

// The PROM upload: compiles the board-side uploader (PROGMOT.KEL or
// PROGINT.KEL) after the marker JOB, has the board print the memory range
// as records, writes the record lines to the file followed by two CR LF
// pairs, and removes JOB and the uploader from the board again. Returns when
// the transfer has ended. A file that ends early or holds a damaged record
// is kept as received, and the user is told so.
UploadResult UploadPromFile(Program& program, Link& link, CompileEngine& engine,
                            const UploadRequest& request, const TransferHooks& hooks);

}  // namespace kel
