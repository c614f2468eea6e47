#pragma once

#include "core/base/TextLines.h"

#include <QList>
#include <QStringList>
#include <QString>

#include <memory>

namespace kel {

class Program;

// One source file open for reading line by line, read whole when opened and
// split and decoded by the rules every reader shares (core/base/TextLines.h):
// lines end at CR LF, a lone LF or a lone CR; the text is UTF-8 when valid,
// else Latin-1. Lines come back without their line end. A position is the
// number of lines read so far.
class SourceFile {
public:
    explicit SourceFile(const QString& diskPath);

    bool IsOpen() const { return open_; }
    bool AtEnd() const;
    QString ReadLine();
    qint64 Position() const { return next_; }
    bool Seek(qint64 position);
    void Close() { open_ = false; }
    // The path on disk the lines come from.
    const QString& DiskPath() const { return diskPath_; }
    TextEncoding Encoding() const { return encoding_; }
    LineEndKind LineEnds() const { return DetectLineEnds(bytes_); }
    // When the name matched several files differing only in letter case:
    // all of them (the one read is DiskPath()); else empty.
    const QStringList& LookAlikes() const { return lookAlikes_; }
    // A digest of the first `count` lines as read (their bytes without the
    // line ends, so a change of line ends alone is no change); empty when
    // the file holds fewer lines. Kept after Close.
    QByteArray LinesDigest(qint64 count) const;
    void SetLookAlikes(const QStringList& paths) { lookAlikes_ = paths; }

private:
    QString diskPath_;
    QByteArray bytes_;
    QList<FileLineSpan> lines_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    QStringList lookAlikes_;
    qsizetype next_ = 0;
    bool open_ = false;
};

using SourceHandle = std::shared_ptr<SourceFile>;

// The folders searched for a source file, in order: the top-level file's
// folder, the user's extra paths, the default paths. Each entry ends in a
// separator, so the bare file name is appended directly.
QStringList SearchPathList(const Program& program);

// Opens a source file by name. A name with a folder is tried as given first
// (a relative one from the top-level folder); then, and for a bare name, every
// entry of the search path list with the bare file name. On success through
// the list, name becomes the full name opened (entry + file name, "/"
// separators). Letter case does not matter on disk. On failure shows
// "Can't open file " + name and returns null.
// `spelling` is the name as the user wrote it (an INCLUDE line's), which
// picks among files whose names differ only in letter case.
SourceHandle OpenSourceFile(Program& program, QString& name, const QString& spelling = {});
// The same lookup without the message: null when the name leads to no file
// (for readers that only look ahead, as the count of a compilation's lines).
SourceHandle FindSourceFile(const Program& program, QString& name, const QString& spelling = {});
// Opens the file at its real path on disk (the file a window or a run already
// holds), with no lookup; null when it cannot be read.
SourceHandle OpenSourceAt(const QString& diskPath);

// The top-level folder of a new compilation, unravel or database build: the
// folder part of its file (the program folder before any run).
void SetTopLevelFolder(Program& program, const QString& topLevelFile);
QString TopLevelFolder(const Program& program);

// The top-level folder of topLevelFile for a reader that looks at its tree
// outside any run (the editor's lookups); the run's own folder comes back
// when the scope ends.
class TopLevelFolderScope {
public:
    TopLevelFolderScope(Program& program, const QString& topLevelFile);
    ~TopLevelFolderScope();
    TopLevelFolderScope(const TopLevelFolderScope&) = delete;
    TopLevelFolderScope& operator=(const TopLevelFolderScope&) = delete;

private:
    Program& program_;
    QString kept_;
};

}  // namespace kel
