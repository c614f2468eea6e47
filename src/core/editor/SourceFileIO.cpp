#include "core/editor/SourceFileIO.h"

#include "core/base/AtomicSave.h"
#include "core/base/FileResolver.h"
#include "core/base/Prompter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace kel {

WriteOutcome WriteSourceBytes(const QString& name, const QByteArray& bytes,
                              const QString& chosenPath) {
    // The path the user chose comes first: the upper-cased name may also
    // match a look-alike (Twin/ beside twin/). An existing file is written
    // back under its own spelling; a new one is created as the user spelled
    // it when that is known.
    QString path;
    if (!chosenPath.isEmpty()) {
        path = ResolveForWrite(chosenPath);
    } else {
        path = ResolvePath(name);
        if (path.isEmpty() || QFileInfo(path).isDir()) path = ResolveForWrite(name);
    }
    if (path.isEmpty()) return {WriteOutcome::Kind::CannotCreate, {}, {}};
    const SaveResult saved = SaveBytesAtomically(path, bytes);
    switch (saved.failure) {
        case SaveResult::Failure::None:
            return {WriteOutcome::Kind::Written, {}, path};
        case SaveResult::Failure::Create:
            return {WriteOutcome::Kind::CannotCreate, saved.reason, path};
        case SaveResult::Failure::Write:
            break;
    }
    return {WriteOutcome::Kind::WriteFailed, saved.reason, path};
}

void ReportWriteFailure(Prompter& prompter, const QString& name, const WriteOutcome& outcome) {
    if (outcome.ok()) return;
    if (outcome.kind == WriteOutcome::Kind::CannotCreate) {
        prompter.Inform(
            PromptIcon::Information,
            QStringLiteral("Can't write file ") + name +
                QStringLiteral(", it may be write-protected or not a legal file name."));
    } else {
        // The system's reason alone ("No space left on device") would not
        // say which of several saved files failed, nor that none was harmed.
        prompter.Inform(PromptIcon::Exclamation,
                        QStringLiteral("Can't write file ") + name + QStringLiteral(": ") +
                            outcome.systemText +
                            QStringLiteral(". The file on disk is as it was before."));
    }
}

bool ReadWholeFile(const QString& name, QByteArray& bytes) {
    const QString path = ResolvePath(name);
    if (path.isEmpty() || QFileInfo(path).isDir()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return true;
}

QByteArray ContentDigest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

bool ChangedOnDisk(const QString& path, const QByteArray& digest) {
    QByteArray bytes;
    if (path.isEmpty() || !ReadWholeFile(path, bytes)) return false;
    return ContentDigest(bytes) != digest;
}

}  // namespace kel
