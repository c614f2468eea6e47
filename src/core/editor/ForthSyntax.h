#pragma once

#include <QList>
#include <QString>

namespace kel {

// The parts of a Forth source line the editor shows in their own colours.
enum class SyntaxKind {
    Comment,      // "\ ..." to the end of the line, "( ... )"
    Conditional,  // a line of the #IF family, #CONDITION
    String,       // the text of ." S" C" ABORT" .( with its opening word
    Number,       // a number in the base in force, or with a $ # % prefix
    DefinedName,  // the name after a defining word (":", CONSTANT, ...)
    IncludeName,  // the file name of an INCLUDE line: a link to the file
    Word,         // any other word (only from ForthLineWords)
};

struct SyntaxSpan {
    int start = 0;  // 0-based index into the line
    int length = 0;
    SyntaxKind kind = SyntaxKind::Comment;
};

// Where a line leaves the scan, and so where the next line starts: the number
// base in force (HEX, DECIMAL, BINARY, OCTAL change it for what follows).
// Lines are scanned one at a time, as the board reads them: a "(" comment or
// a string ends with its line.
struct SyntaxLineState {
    int base = 10;

    // A small integer for the toolkit's per-line state (never -1).
    int Encode() const { return base; }
    static SyntaxLineState Decode(int stored) {
        SyntaxLineState s;
        if (stored >= 2 && stored <= 36) s.base = stored;
        return s;
    }
};

// The coloured parts of one line, in order, not overlapping; text outside
// every span keeps the editor's own colours. `state` is the state the line
// starts in and becomes the state it ends in. Words are compared as the board
// finds them, whatever their letter case.
QList<SyntaxSpan> ScanForthLine(const QString& line, SyntaxLineState& state);

// The words of one line the board would look up or define, outside
// comments and strings: DefinedName for the name after a defining word,
// Word for every other word that is no number. Same state rules as
// ScanForthLine.
QList<SyntaxSpan> ForthLineWords(const QString& line, SyntaxLineState& state);

// Whether `word` reads as a number with `base` in force: an optional "$"
// (hexadecimal), "#" (decimal) or "%" (binary) prefix, an optional "-",
// then digits of that base, with at most one trailing "." (a double number).
bool IsForthNumber(const QString& word, int base);

}  // namespace kel
