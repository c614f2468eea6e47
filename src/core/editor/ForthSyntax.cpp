/*
 * Splits one line of Forth source into spans for colouring or for word lists. Both public
 * functions run the same scan and differ only in the kinds of span they keep. The number base
 * lives in the caller's SyntaxLineState, so lines must be scanned in order from the top of the
 * text: a HEX on one line decides what counts as a number on the next.
 */
#include "core/editor/ForthSyntax.h"

#include "core/compiler/ConditionFilter.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/DefiningWords.h"

namespace kel {

namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'Z') return u - u'A' + 10;
    if (u >= u'a' && u <= u'z') return u - u'a' + 10;
    // Larger than any base set in this code, so the character fails the digit test.
    return 99;
}

// The words that open a string ended by a double quote.
bool OpensQuotedString(const QString& upper) {
    return upper == QLatin1String(".\"") || upper == QLatin1String("S\"") ||
           upper == QLatin1String("C\"") || upper == QLatin1String("ABORT\"");
}

// Returns 0 for other words, which ScanLine uses as false.
int BaseWord(const QString& upper) {
    if (upper == QLatin1String("HEX")) return 16;
    if (upper == QLatin1String("DECIMAL")) return 10;
    if (upper == QLatin1String("BINARY")) return 2;
    if (upper == QLatin1String("OCTAL")) return 8;
    return 0;
}

// The span of an INCLUDE line's file name (as the compile reads it), or an
// empty span; `resume` is where the rest of the line is scanned from.
SyntaxSpan IncludeNameSpan(const QString& line, int& resume) {
    // A line that is not an INCLUDE is scanned from its beginning.
    resume = 0;
    if (!ParseIncludeLine(line, IncludeCommentRule::BackslashOrParenthesis, nullptr)) return {};
    // Skips INCLUDE and one blank. With two blanks before A.KEL and a backslash comment after it,
    // start is 9, end is 14 and the span has length 5.
    int start = 8;
    while (start < line.size() && line.at(start) == QLatin1Char(' ')) ++start;
    int end = static_cast<int>(line.size());
    const int backslash = static_cast<int>(line.indexOf(QLatin1String(" \\"), start));
    const int parenthesis = static_cast<int>(line.indexOf(QLatin1String(" ( "), start));
    if (backslash >= 0)
        end = backslash;
    else if (parenthesis >= 0)
        end = parenthesis;
    // Taken before the blanks are trimmed, so the scan goes on at the blank before the comment and
    // still reports the comment.
    resume = end;
    while (end > start && line.at(end - 1) == QLatin1Char(' ')) --end;
    if (end <= start) return {};
    return {start, end - start, SyntaxKind::IncludeName};
}

}  // namespace

// A prefix overrides the current base, and the sign comes after it: $-1F. is a number in any base,
// with 1F as its digits. A prefix, sign or point with no digits is not a number.
bool IsForthNumber(const QString& word, int base) {
    int i = 0;
    const int n = static_cast<int>(word.size());
    if (n == 0) return false;
    if (word.at(0) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (word.at(0) == QLatin1Char('#')) {
        base = 10;
        ++i;
    } else if (word.at(0) == QLatin1Char('%')) {
        base = 2;
        ++i;
    }
    if (i < n && word.at(i) == QLatin1Char('-')) ++i;
    int end = n;
    if (end > i && word.at(end - 1) == QLatin1Char('.')) --end;  // a double number
    if (end <= i) return false;
    for (int k = i; k < end; ++k)
        if (DigitValue(word.at(k)) >= base) return false;
    return true;
}

namespace {

// The one scan behind the colours and the word lists: `words` adds every
// plain word and leaves out comments, strings and numbers.
QList<SyntaxSpan> ScanLine(const QString& line, SyntaxLineState& state, bool words) {
    QList<SyntaxSpan> spans;
    // Filtering happens here and not in the scan, so both modes follow the same path and change
    // state.base alike.
    auto add = [&spans, words](int start, int length, SyntaxKind kind) {
        const bool wanted = words ? (kind == SyntaxKind::DefinedName || kind == SyntaxKind::Word)
                                  : kind != SyntaxKind::Word;
        if (wanted) spans.append({start, length, kind});
    };
    const int n = static_cast<int>(line.size());
    // The whole line becomes one span, so a base word on it does not change the state.
    if (IsConditionalLine(line)) {
        add(0, n, SyntaxKind::Conditional);
        return spans;
    }
    int i = 0;
    // This moves i past the file name, so neither INCLUDE nor the name is reported as a word.
    const SyntaxSpan include = IncludeNameSpan(line, i);
    if (include.length > 0) add(include.start, include.length, include.kind);

    bool nameNext = false;  // the word after a defining word
    while (i < n) {
        while (i < n && IsBlank(line.at(i))) ++i;
        if (i >= n) break;
        int j = i;
        while (j < n && !IsBlank(line.at(j))) ++j;
        const QString word = line.mid(i, j - i);
        // Must come before the other tests: a name may look like a number, a comment or a base
        // word, and defining a word called HEX must not change the base.
        if (nameNext) {
            add(i, j - i, SyntaxKind::DefinedName);
            nameNext = false;
            i = j;
            continue;
        }
        const QString upper = word.toUpper();
        if (upper == QLatin1String("\\")) {
            add(i, n - i, SyntaxKind::Comment);
            break;
        }
        if (upper == QLatin1String("(") || upper == QLatin1String(".(")) {
            // The text starts after the one blank that ends the word.
            const int close = static_cast<int>(line.indexOf(QLatin1Char(')'), j + 1));
            // An unclosed comment or string ends with the line and does not reach the next one. If
            // the word is the last on the line, the search starts past the end and finds nothing.
            const int end = close < 0 ? n : close + 1;
            add(i, end - i, upper == QLatin1String("(") ? SyntaxKind::Comment : SyntaxKind::String);
            i = end;
            continue;
        }
        if (OpensQuotedString(upper)) {
            // In S" abc" the search starts at 3 and finds the quote at 6, so the span covers 0 to
            // 6 and scanning goes on at 7.
            const int close = static_cast<int>(line.indexOf(QLatin1Char('"'), j + 1));
            const int end = close < 0 ? n : close + 1;
            add(i, end - i, SyntaxKind::String);
            i = end;
            continue;
        }
        if (KindOfWord(upper) != DefinitionKind::None) {
            nameNext = true;
            add(i, j - i, SyntaxKind::Word);
        } else if (const int base = BaseWord(upper)) {
            // Takes effect from the next word on this line and stays for later lines.
            state.base = base;
            add(i, j - i, SyntaxKind::Word);
        } else if (IsForthNumber(word, state.base)) {
            add(i, j - i, SyntaxKind::Number);
        } else {
            add(i, j - i, SyntaxKind::Word);
        }
        i = j;
    }
    return spans;
}

}  // namespace

QList<SyntaxSpan> ScanForthLine(const QString& line, SyntaxLineState& state) {
    return ScanLine(line, state, false);
}

QList<SyntaxSpan> ForthLineWords(const QString& line, SyntaxLineState& state) {
    return ScanLine(line, state, true);
}

}  // namespace kel
