#pragma once

#include "core/compiler/SourceFile.h"

namespace kel {

// The file an INCLUDE line makes the compilation of topLevelFile read: the
// line's name taken by the one INCLUDE rule and looked up as the compile
// looks it up (OpenSourceFile from the folder of topLevelFile, then along the
// search paths, "Can't open file " + name when it is nowhere). An empty
// topLevelFile (an untitled window) keeps the top-level folder as it is.
// Null for a line that is no INCLUDE line or a file that is nowhere.
// Whether the column (0-based; the end of the name counts) is on the file
// name of an INCLUDE line, the part the editor shows as a link.
bool IsOnIncludeName(const QString& line, int column);

SourceHandle OpenIncludedFile(Program& program, const QString& topLevelFile, const QString& line);

}  // namespace kel
