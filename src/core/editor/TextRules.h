#pragma once

#include <QString>

namespace kel {

// The board's interpreter takes lines of at most this many characters.
inline constexpr int kMaxLineLength = 80;

// An editor text is one string whose lines are separated by CR LF; a caret is
// a 0-based index into it and columns are 0-based.
inline const QString kLineBreak = QStringLiteral("\r\n");

struct LineSpan {
    int start = 0;   // index of the line's first character
    int length = 0;  // characters of the line, line break excluded
};

// The line holding the caret. An empty text leaves `span` as it was and
// returns false, so callers keep the values they already had.
bool LocateLine(const QString& text, int caret, LineSpan& span);
// Convenience form: an empty text gives {0, 0}.
LineSpan LocateLine(const QString& text, int caret);

// Blanks the Tab key inserts at the caret: up to the next multiple of
// `tabSpaces`, or none when the line would grow past kMaxLineLength.
int TabBlankCount(const QString& text, int caret, int tabSpaces);

// Result of a column-keeping caret move: where the caret goes and, when the
// target line is shorter than the column, the blanks padded onto it first.
struct CaretMove {
    bool moved = false;  // false on the first line (Up) or the last line (Down)
    int caret = 0;       // final caret, in the text after padding
    int padAt = 0;       // where the padding blanks go
    int padCount = 0;    // how many blanks (0: none)
};
CaretMove ColumnKeepingUp(const QString& text, int selStart, int selLength);
CaretMove ColumnKeepingDown(const QString& text, int selStart, int selLength);

// Enter at the end of a line (caret = line start + length) is replaced by a
// line break plus the line's leading blanks; returns false (plain Enter)
// anywhere else. `indent` receives the blanks.
bool AutoIndentAtLineEnd(const QString& text, int caret, QString& indent);

// Character codes the key press filter keeps out of the text: controls other
// than backspace and Enter, the tab character, and codes above 8-bit text.
bool IsDroppedCharacterCode(int code);

// Caption of an untitled window, and the test every part of the program uses.
QString UntitledCaption(int slot);
bool IsUntitledCaption(const QString& caption);

// The editor widget keeps lines separated by LF only; these convert between
// that form and the CR LF model the text rules work on.
QString ToCrLfText(const QString& lfText);
QString ToLfText(const QString& crlfText);  // CR LF and lone CR become LF

}  // namespace kel
