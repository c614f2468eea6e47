#pragma once

#include <QString>

namespace kel {

// The small text rules every reader of source files shares: the compile
// engine, unravel and the words database build all call these, so a rule is
// changed in one place for all of them.

// A full name split at its last folder separator ("\" or "/": names read from
// sources may use either). A name without a separator, or with its only
// separator in the first position, has the folder ".".
struct SplitName {
    QString folder;
    QString file;
};
SplitName SplitPath(const QString& fullName);

// Spaces (and only spaces, as the board's text format has them) removed.
QString TrimSpaces(const QString& text);
QString TrimTrailingSpaces(const QString& text);

// Trimmed, upper case, ".KEL" appended when the last four characters hold no ".".
QString NormalizeIncludeName(const QString& name);

// Names over 38 characters become "..." and their last 34 characters.
QString ShortenName(const QString& name);

// Quick compile's form of a line: backslash and parenthesised comments
// removed, runs of spaces outside strings reduced to one.
QString CompactLine(const QString& line);

// A ";"-separated list with every ";" turned into a line feed.
QString ListToLines(const QString& list);

}  // namespace kel
