#include "core/editor/SourceFileIO.h"

#include "core/base/FileResolver.h"
#include "core/base/Prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kel {

WriteOutcome WriteSourceBytes(const QString& name, const QByteArray& bytes,
                              const QString& chosenPath) {
    // An existing file is written back under its own spelling; a new one is
    // created as the user spelled it when that is known.
    QString path = ResolvePath(name);
    if (path.isEmpty() || QFileInfo(path).isDir())
        path = ResolveForWrite(chosenPath.isEmpty() ? name : chosenPath);
    if (path.isEmpty()) return {WriteOutcome::Kind::CannotCreate, {}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {WriteOutcome::Kind::CannotCreate, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        const QString text = file.errorString();
        file.cancelWriting();
        return {WriteOutcome::Kind::WriteFailed, text};
    }
    if (!file.commit()) {
        // A refused rename or a failed flush: the folder or the file is not
        // writable, the old file is untouched.
        const bool access = file.error() == QFileDevice::OpenError ||
                            file.error() == QFileDevice::PermissionsError ||
                            file.error() == QFileDevice::RenameError;
        return {access ? WriteOutcome::Kind::CannotCreate : WriteOutcome::Kind::WriteFailed,
                file.errorString()};
    }
    return {};
}

void ReportWriteFailure(Prompter& prompter, const QString& name, const WriteOutcome& outcome) {
    if (outcome.ok()) return;
    if (outcome.kind == WriteOutcome::Kind::CannotCreate) {
        prompter.inform(
            PromptIcon::Information,
            QStringLiteral("Can't write file ") + name +
                QStringLiteral(", it may be write-protected or not a legal file name."));
    } else {
        prompter.inform(PromptIcon::Exclamation, outcome.systemText);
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

}  // namespace kel
