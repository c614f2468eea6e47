#pragma once

#include <QString>

#include <functional>

namespace kel {

class Program;

// One line of an include tree as a compilation reads it.
struct IncludeTreeLine {
    QString text;      // without its line end and trailing blanks
    QString diskPath;  // the real file it is in
    int lineNumber;    // 1-based, in that file
};

// Reads the include tree of topLevelFile in the order a compilation reads
// it, without sending or showing anything: every line of every file, taken
// as the compile engine takes them (the one INCLUDE rule, the search paths
// of the top-level folder already set, a name included once, at most 100
// includes). `visit` sees each line before its INCLUDE is followed; the walk
// stops where the engine would stop reading (a file that cannot be found, a
// line over 80 characters, after it has been visited) or when `visit`
// returns false. `diskPath`, when given, is the real file of topLevelFile.
void WalkIncludeTree(const Program& program, const QString& topLevelFile, const QString& diskPath,
                     const std::function<bool(const IncludeTreeLine&)>& visit);

// The number of source lines a compilation of topLevelFile reads, counted
// before anything is sent.
int CountIncludeTreeLines(const Program& program, const QString& topLevelFile,
                          const QString& diskPath = {});

}  // namespace kel
