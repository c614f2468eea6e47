#pragma once

#include <QFile>
#include <QString>

#include <memory>

namespace kel {

class Program;

// One source file open for reading line by line. Source files are 8-bit text
// with CR LF (or LF) line ends; lines come back without their line end.
class SourceFile {
public:
    explicit SourceFile(const QString& diskPath);

    bool IsOpen() const { return file_.isOpen(); }
    bool AtEnd() const;
    QString ReadLine();
    qint64 Position() const { return file_.pos(); }
    bool Seek(qint64 position) { return file_.seek(position); }
    void Close() { file_.close(); }

private:
    QFile file_;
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
SourceHandle OpenSourceFile(Program& program, QString& name);

// The top-level folder of a new compilation, unravel or database build: the
// folder part of its file (the program folder before any run).
void SetTopLevelFolder(Program& program, const QString& topLevelFile);
QString TopLevelFolder(const Program& program);

}  // namespace kel
