/*
 * Does the line and caret arithmetic for text whose lines end in CR LF. LocateLine finds the line
 * around a caret, and the Tab, caret move and auto-indent functions measure from its span. They
 * leave the text alone and return counts, positions or blanks for the caller to apply.
 */
#include "core/editor/TextRules.h"

namespace kel {

bool LocateLine(const QString& text, int caret, LineSpan& span) {
    const int length = text.size();
    if (length == 0) return false;
    caret = qBound(0, caret, length);
    // 1-based index of the character after the caret, or of the last one.
    const int p = caret == length ? caret : caret + 1;
    int s = p;
    while (s > 1 && text.at(s - 1) != QLatin1Char('\n')) --s;
    // The 1-based index of a line feed is also the 0-based index of the character after it, so `s`
    // is already the line's start; only the first line needs setting to 0.
    if (s == 1) s = 0;
    int e = p;
    while (e < length && text.at(e - 1) != QLatin1Char('\r')) ++e;
    // Without a closing CR, `e` moves one past the text so the last character counts: in
    // "AB\r\nCD" with caret 5, s = 4 and e = 7 give length 2.
    if (e == length) e = length + 1;
    span.start = s;
    span.length = e - s - 1;
    return true;
}

LineSpan LocateLine(const QString& text, int caret) {
    LineSpan span;
    LocateLine(text, caret, span);
    return span;
}

int TabBlankCount(const QString& text, int caret, int tabSpaces) {
    if (tabSpaces <= 0) return 0;
    const LineSpan line = LocateLine(text, caret);
    const int column = caret - line.start;
    // A column already on a multiple gets a full step; with tabSpaces 4, column 5 gets 3 blanks.
    const int blanks = tabSpaces - (column % tabSpaces);
    return blanks + line.length <= kMaxLineLength ? blanks : 0;
}

namespace {

// Moves to the line that starts at `targetCaret`'s line, keeping `column`.
CaretMove MoveKeepingColumn(const QString& text, int column, int targetCaret) {
    const LineSpan target = LocateLine(text, targetCaret);
    CaretMove move;
    move.moved = true;
    if (target.length >= column) {
        move.caret = target.start + column;
    } else {
        move.padAt = target.start + target.length;
        move.padCount = column - target.length;
        // Valid only once the padding is in: column 5 on a 2-character line starting at 10 pads 3
        // blanks at 12 and puts the caret at 15.
        move.caret = target.start + column;
    }
    return move;
}

}  // namespace

CaretMove ColumnKeepingUp(const QString& text, int selStart, int selLength) {
    const int caret = selStart + selLength;
    const LineSpan line = LocateLine(text, caret);
    if (line.start == 0) return CaretMove{false, caret, 0, 0};
    // Two back is the previous line's CR; one back is its LF, which LocateLine counts with the
    // line after it.
    return MoveKeepingColumn(text, caret - line.start, line.start - 2);
}

CaretMove ColumnKeepingDown(const QString& text, int selStart, int selLength) {
    const int caret = selStart + selLength;
    const LineSpan line = LocateLine(text, caret);
    if (line.start + line.length >= text.size()) return CaretMove{false, caret, 0, 0};
    return MoveKeepingColumn(text, caret - line.start, line.start + line.length + 2);
}

bool AutoIndentAtLineEnd(const QString& text, int caret, QString& indent) {
    const LineSpan line = LocateLine(text, caret);
    if (caret != line.start + line.length) return false;
    // Only spaces count as indent, and a line of nothing but spaces repeats them all.
    int blanks = 0;
    while (blanks < line.length && text.at(line.start + blanks) == QLatin1Char(' ')) ++blanks;
    indent = kLineBreak + QString(blanks, QLatin1Char(' '));
    return true;
}

bool IsDroppedCharacterCode(int code) {
    if (code == 8 || code == 13) return false;
    return code < 32 || code >= 255;
}

QString UntitledCaption(int slot) {
    return QStringLiteral("Source code ") + QString::number(slot);
}

bool IsUntitledCaption(const QString& caption) {
    return caption.startsWith(QLatin1String("Source code"));
}

QString ToCrLfText(const QString& lfText) {
    QString out;
    out.reserve(lfText.size() + lfText.size() / 20);
    for (const QChar c : lfText) {
        // Expects LF-only input: an existing CR LF would become CR CR LF.
        if (c == QLatin1Char('\n'))
            out += kLineBreak;
        else
            out += c;
    }
    return out;
}

QString ToLfText(const QString& crlfText) {
    QString out;
    out.reserve(crlfText.size());
    for (int i = 0; i < crlfText.size(); ++i) {
        const QChar c = crlfText.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            // Skips the LF of a pair so that CR LF gives one line break, not two.
            if (i + 1 < crlfText.size() && crlfText.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace kel
