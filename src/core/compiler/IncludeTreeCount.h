#pragma once

#include <QString>

namespace kel {

class Program;

// The number of source lines a compilation of topLevelFile reads, counted
// before anything is sent: every line of every file of its include tree,
// taken as the compile engine takes them (the one INCLUDE rule, the search
// paths of the top-level folder already set, a name included once, at most
// 100 includes). The count stops where the engine would stop reading: at a
// file that cannot be found or a line over 80 characters. Nothing is shown.
// `diskPath`, when given, is the real file of topLevelFile.
int CountIncludeTreeLines(const Program& program, const QString& topLevelFile,
                          const QString& diskPath = {});

}  // namespace kel
