#pragma once

#include <QString>

namespace kel {

// Where the file name of an INCLUDE line ends. Every reader ends it before the
// first " \"; the compile engine also ends it before " ( " when no " \" is
// there.
enum class IncludeCommentRule { BackslashOnly, BackslashOrParenthesis };

// The one INCLUDE rule of all source readers: a line that begins in column 1
// with "INCLUDE " (exact case; indented or lower-case lines are ordinary
// text). Returns true for such a line and sets name to the normalised file
// name (upper case, ".KEL" added when it has no extension).
// `spelling`, when given, receives the same name as written in the line (not
// upper-cased): the file on disk with exactly that spelling is the one meant
// when several differ only in letter case.
bool ParseIncludeLine(const QString& line, IncludeCommentRule rule, QString* name,
                      QString* spelling = nullptr);

}  // namespace kel
