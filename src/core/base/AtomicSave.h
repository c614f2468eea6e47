#pragma once

#include <QByteArray>
#include <QString>

namespace kel {

// Outcome of an atomic save: either the whole new content is on disk under
// the file's name, or the file is exactly as it was before.
struct SaveResult {
    enum class Failure {
        None,
        Create,  // the file (or its temporary twin) could not be created
        Write,   // writing, flushing or renaming failed: full disk, I/O error
    };
    Failure failure = Failure::None;
    QString reason;  // the system's description of the failure
    bool ok() const { return failure == Failure::None; }
};

// The one way the program writes a file. The bytes go to a temporary file
// beside `path`, which replaces the old file only after every byte was
// written and flushed. Any failure cancels the write and leaves the old file
// byte for byte as it was; the reason is the system's own ("No space left on
// device"), never a bare "Unknown error".
SaveResult SaveBytesAtomically(const QString& path, const QByteArray& bytes);

}  // namespace kel
