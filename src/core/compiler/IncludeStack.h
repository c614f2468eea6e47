#pragma once

#include "core/base/Program.h"
#include "core/compiler/SourceFile.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kel {

// One level of the include stack: the file being read (level 0) or one of
// the files that include it (level 1 its immediate parent, and so on).
struct IncludeLevel {
    SourceHandle handle;        // null until the file is opened
    int lineNumber = 0;         // lines read so far
    QString fileName;           // name as included, then the full name found
    QString diskPath;           // when known before opening: the real file
    QString spelling;           // the name as written in its INCLUDE line
    qint64 resumePosition = 0;  // position just after the INCLUDE line
};

// The include state shared in shape by the compile engine, unravel and the
// words database build: 101 levels, and the names already included in this
// run (at most 100, each included once).
class IncludeStack {
public:
    static constexpr int kLevels = 101;
    static constexpr int kMaxIncluded = 100;

    QStringList IncludedFiles;

    // A new run on topLevelFile: nothing included, level 0 not yet opened.
    void Reset(const QString& topLevelFile);

    IncludeLevel& Level(int index) { return levels_[static_cast<size_t>(index)]; }
    const IncludeLevel& Level(int index) const { return levels_[static_cast<size_t>(index)]; }
    IncludeLevel& Current() { return levels_[0]; }

    // Number of including files below the file being read (0 while the
    // top-level file is read).
    int Depth() const { return depth_; }

    int IncludedCount() const { return IncludedFiles.size(); }
    bool AlreadyIncluded(const QString& name) const { return IncludedFiles.contains(name); }
    bool CanInclude() const { return IncludedCount() < kMaxIncluded; }

    // Records name as included and makes it the file to read next (opened
    // by the caller); the current file is kept one level up and resumes just
    // after the INCLUDE line.
    void Push(const QString& name, const QString& spelling = {});

    // Back to the including file at its resume position (the file of level 0
    // is closed first).
    void Pop();

    // Puts the stack back as it was: levels[0] the file being read, the
    // others its including files in order, each with its handle positioned
    // after its lines read (for an including file: its resume position).
    void Restore(const QList<IncludeLevel>& levels, const QStringList& included);

    // Closes every file still open on levels 0 to IncludedCount.
    void CloseIncludeFiles();

private:
    std::array<IncludeLevel, kLevels> levels_;
    int depth_ = 0;
};

// The program's one include stack, made on first use.
IncludeStack& RunIncludes(RunState& run);

}  // namespace kel
