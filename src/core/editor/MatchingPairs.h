#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kel {

// A word of a source text: its 0-based line and the columns it takes.
struct WordSpot {
    int line = 0;
    int start = 0;
    int length = 0;
    bool operator==(const WordSpot& o) const {
        return line == o.line && start == o.start && length == o.length;
    }
};

// The words that belong together with the control word at the caret: the
// ":" and ";" of a definition, IF ELSE THEN, BEGIN WHILE UNTIL AGAIN REPEAT,
// DO ?DO LEAVE LOOP +LOOP, CASE OF ENDOF ENDCASE, nested ones skipped. Words
// in comments and strings do not count; letter case does not matter.
// `lines` are the lines of the text (or the part of it around the caret,
// `firstLine` being the number of its first line). Empty when the caret
// (line and column, 0-based) is on no such word or its partner is not found.
QList<WordSpot> MatchingWords(const QStringList& lines, int firstLine, int caretLine,
                              int caretColumn);

// Whether the caret at `column` of `line` is on one of those control words,
// as MatchingWords finds it: false means MatchingWords has nothing to mark
// there, so an editor need not gather the lines around the caret. The line
// is read alone: a comment or string never goes on past its line, and no
// number base the source can set turns a control word into a number.
bool IsControlWordAt(const QString& line, int column);

}  // namespace kel
