/*
 * Loads a source file into memory in one go, hands out its lines by moving an index, and finds
 * such files by name. A lookup runs from FindSourceFile through TryOpen, which resolves one
 * candidate and builds its reader: first for a name with a folder, then for the entries of
 * SearchPathList. Both steps use the top-level folder held in program.run, so that has to be set
 * before names are looked up.
 */
#include "core/compiler/SourceFile.h"

#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/Program.h"
#include "core/compiler/SourceText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace kel {

SourceFile::SourceFile(const QString& diskPath) : diskPath_(diskPath) {
    QFile file(diskPath);
    if (!file.open(QIODevice::ReadOnly)) return;
    bytes_ = file.readAll();
    // Returning before open_ is set leaves a reader that counts as at its end, so a file that
    // breaks off midway yields no lines at all.
    if (file.error() != QFileDevice::NoError) return;
    lines_ = SplitLineSpans(bytes_);
    encoding_ = DetectEncoding(bytes_);
    open_ = true;
}

bool SourceFile::AtEnd() const {
    return !open_ || next_ >= lines_.size();
}

QString SourceFile::ReadLine() {
    // A blank line also comes back as an empty string; only AtEnd tells the two apart.
    if (AtEnd()) return {};
    const FileLineSpan& span = lines_.at(next_++);
    return DecodeText(bytes_.mid(span.begin, span.length), encoding_);
}

QByteArray SourceFile::LinesDigest(qint64 count) const {
    if (count < 0 || count > lines_.size()) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 i = 0; i < count; ++i) {
        const FileLineSpan& span = lines_.at(i);
        hash.addData(QByteArrayView(bytes_.constData() + span.begin, span.length));
        // The separator keeps line borders in the digest: "ab", "c" and "a", "bc" would otherwise
        // hash alike.
        hash.addData(QByteArrayView("\n", 1));
    }
    // The number of lines counts too: an empty file and a file of no lines differ.
    return hash.result() + QByteArray::number(count);
}

bool SourceFile::Seek(qint64 position) {
    // The line count itself is a valid position, the end: with 5 lines, 0 to 5 are accepted. A
    // refused position leaves the reader where it was.
    if (position < 0 || position > lines_.size()) return false;
    next_ = position;
    return true;
}

QString TopLevelFolder(const Program& program) {
    const QString& folder = program.run.TopLevelFolder;
    return folder.isEmpty() ? program.derived.ProgramFolder : folder;
}

void SetTopLevelFolder(Program& program, const QString& topLevelFile) {
    // A name without a folder gives ".", not an empty text, so TopLevelFolder does not fall back
    // to the program folder then.
    program.run.TopLevelFolder = SplitPath(topLevelFile).folder;
}

TopLevelFolderScope::TopLevelFolderScope(Program& program, const QString& topLevelFile)
    : program_(program), kept_(program.run.TopLevelFolder) {
    SetTopLevelFolder(program, topLevelFile);
}

TopLevelFolderScope::~TopLevelFolderScope() {
    program_.run.TopLevelFolder = kept_;
}

QStringList SearchPathList(const Program& program) {
    // With top folder "/w", extra paths "/a/;" and default paths "/b/;" this is "/w/;/a/;/b/;",
    // giving three entries. Extra paths that lack the final ";" would run into the first default
    // path.
    const QString list = TopLevelFolder(program) + QStringLiteral("/;") +
                         program.settings.ExtraSearchPaths + program.derived.DefaultSearchPaths;
    QStringList entries;
    // Each entry is the text before a ";"; text after the last ";" is no entry.
    const QStringList parts = list.split(QLatin1Char(';'));
    for (int i = 0; i + 1 < parts.size(); ++i) entries << parts.at(i);
    return entries;
}

namespace {

bool HasSeparator(const QString& name) {
    return std::any_of(name.begin(), name.end(), IsSeparator);
}

// The open file, or null when the name leads to no readable file.
SourceHandle TryOpen(const QString& name, const QString& base) {
    const Resolution found = ResolveNamed(ToHostSeparators(name), base);
    if (found.path.isEmpty() || !QFileInfo(found.path).isFile()) return nullptr;
    auto handle = std::make_shared<SourceFile>(found.path);
    if (!handle->IsOpen()) return nullptr;
    handle->SetLookAlikes(found.lookAlikes);
    return handle;
}

}  // namespace

SourceHandle OpenSourceAt(const QString& diskPath) {
    if (diskPath.isEmpty() || !QFileInfo(diskPath).isFile()) return nullptr;
    auto handle = std::make_shared<SourceFile>(diskPath);
    return handle->IsOpen() ? handle : nullptr;
}

SourceHandle OpenSourceFile(Program& program, QString& name, const QString& spelling) {
    if (SourceHandle handle = FindSourceFile(program, name, spelling)) return handle;
    program.Prompt().Inform(PromptIcon::Information, QStringLiteral("Can't open file ") + name);
    return nullptr;
}

SourceHandle FindSourceFile(const Program& program, QString& name, const QString& spelling) {
    // The spelling is only used when it is the same name in another case.
    const QString written = spelling.compare(name, Qt::CaseInsensitive) == 0 ? spelling : name;
    const QString topFolder = TopLevelFolder(program);
    if (HasSeparator(name)) {
        // A failure here is not final: "SUB/A.KEL" is next looked for as "A.KEL" in the search
        // path entries.
        if (SourceHandle handle = TryOpen(written, topFolder)) {
            // Relative names are taken from the top-level folder; the name
            // kept is the full one so later opens (the editor's) find it too.
            if (QDir::isRelativePath(ToHostSeparators(name)))
                name = ToHostSeparators(topFolder + QLatin1Char('/') + name);
            return handle;
        }
    }
    const QString bare = SplitPath(name).file;
    const QString bareWritten = SplitPath(written).file;
    for (const QString& entry : SearchPathList(program)) {
        // The file is opened by the user's spelling, but the name handed back keeps the letter
        // case of `name`. It changes only on success, so OpenSourceFile's message shows the name
        // asked for.
        const QString candidate = ToHostSeparators(entry + bare);
        if (SourceHandle handle = TryOpen(ToHostSeparators(entry + bareWritten), topFolder)) {
            name = candidate;
            return handle;
        }
    }
    return nullptr;
}

}  // namespace kel
