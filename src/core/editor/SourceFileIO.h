#pragma once

#include <QByteArray>
#include <QString>

namespace kel {

class Program;
class Prompter;

// Outcome of writing a source file.
struct WriteOutcome {
    enum class Kind { Written, CannotCreate, WriteFailed };
    Kind kind = Kind::Written;
    QString systemText;  // the system's description of a failed write
    QString path;        // the real path written to (or that failed)
    bool ok() const { return kind == Kind::Written; }
};

// Writes `bytes` to the file the user chose: `chosenPath` when given (a
// dialog's choice or a window's real path, taken as spelled when it exists),
// else the file `name` means on disk (found case-insensitively). The write is
// atomic: on any failure the old file is left as it was.
WriteOutcome WriteSourceBytes(const QString& name, const QByteArray& bytes,
                              const QString& chosenPath = {});

// Shows the message for a failed write of `name`.
void ReportWriteFailure(Prompter& prompter, const QString& name, const WriteOutcome& outcome);

// Reads a whole file that `name` means on disk; false when it cannot be read.
bool ReadWholeFile(const QString& name, QByteArray& bytes);

// A short fingerprint of a file's content, kept by a window for the file it
// last read or wrote.
QByteArray ContentDigest(const QByteArray& bytes);
// True when the file at `path` can be read and its content no longer has
// `digest`: another program wrote it since. False when it cannot be read.
bool ChangedOnDisk(const QString& path, const QByteArray& digest);

}  // namespace kel
