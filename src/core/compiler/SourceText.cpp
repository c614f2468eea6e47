#include "core/compiler/SourceText.h"

namespace kel {

namespace {
bool IsSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}
}  // namespace

SplitName SplitPath(const QString& fullName) {
    int last = -1;
    for (int i = fullName.size() - 1; i >= 0; --i) {
        if (IsSeparator(fullName.at(i))) {
            last = i;
            break;
        }
    }
    if (last < 0) return {QStringLiteral("."), fullName};
    SplitName split{fullName.left(last), fullName.mid(last + 1)};
    if (last == 0) split.folder = QStringLiteral(".");
    return split;
}

QString TrimSpaces(const QString& text) {
    int start = 0;
    int end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

QString TrimTrailingSpaces(const QString& text) {
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}

QString NormalizeIncludeName(const QString& name) {
    QString normal = TrimSpaces(name).toUpper();
    if (!normal.right(4).contains(QLatin1Char('.'))) normal += QStringLiteral(".KEL");
    return normal;
}

QString ShortenName(const QString& name) {
    if (name.size() > 38) return QStringLiteral("...") + name.right(34);
    return name;
}

namespace {

QStringView TrimmedRight(QStringView word) {
    while (!word.isEmpty() && word.back() == QLatin1Char(' ')) word.chop(1);
    return word;
}

// Words that take the next word of the line as their argument, whatever it
// looks like: a "\" or "(" after them is no comment.
bool TakesNextWordAsArgument(QStringView word) {
    static const char* const kParsingWords[] = {"POSTPONE", "[COMPILE]", "[']",
                                                "'",        "[CHAR]",    "CHAR"};
    for (const char* parsing : kParsingWords)
        if (word.compare(QLatin1String(parsing), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString CompactLine(const QString& line) {
    if (line.isEmpty()) return line;
    if (line.at(0) == QLatin1Char('\\')) return QString();

    const QString text = TrimSpaces(line);
    // Positions are 1-based as in the word-by-word rule: at(pos) reads the
    // character under the position.
    const int length = text.size();
    auto at = [&](int pos) { return text.at(pos - 1); };
    auto startsAt = [&](int pos, const char* what) {
        return pos - 1 <= length &&
               QStringView(text).sliced(pos - 1).startsWith(QLatin1String(what));
    };
    // A backslash between blanks comments out the rest of the line (the
    // blank after it may be one the line ends in).
    const bool endsInBlank = line.endsWith(QLatin1Char(' '));
    auto backslashComment = [&](int pos) {
        if (pos < length) return startsAt(pos, "\\ ");
        return pos == length && endsInBlank && at(pos) == QLatin1Char('\\');
    };
    QString result;
    result.reserve(length);
    int pos = 1;
    bool inQuote = false;
    bool argumentNext = false;
    for (;;) {
        const bool argument = argumentNext;
        argumentNext = false;
        if (!inQuote && !argument) {
            if (backslashComment(pos)) {
                result = TrimTrailingSpaces(result);
                break;
            }
            if (pos < length && startsAt(pos, "( ")) {
                while (pos < length && at(pos) != QLatin1Char(')')) ++pos;
                ++pos;
                if (pos <= length && at(pos) == QLatin1Char(' ')) ++pos;
                if (backslashComment(pos)) {
                    result = TrimTrailingSpaces(result);
                    break;
                }
            }
        }
        // The word runs from here to the space after it (taken with it).
        const int wordStart = pos;
        bool endedOnSpace = false;
        // The text that ".(" prints runs to the closing parenthesis as it is.
        if (!inQuote && !argument && startsAt(pos, ".(") &&
            (pos + 2 > length || at(pos + 2) == QLatin1Char(' '))) {
            while (pos <= length) {
                const QChar c = at(pos);
                ++pos;
                if (c == QLatin1Char(')')) break;
            }
        }
        while (pos <= length) {
            const QChar c = at(pos);
            ++pos;
            // An argument is a word of its own, never the start of a string.
            if (c == QLatin1Char('"') && !argument) inQuote = !inQuote;
            if (c == QLatin1Char(' ')) {
                endedOnSpace = true;
                break;
            }
        }
        const QStringView word = QStringView(text).sliced(wordStart - 1, pos - wordStart);
        if (endedOnSpace && !inQuote) {
            while (pos <= length && at(pos) == QLatin1Char(' ')) ++pos;
        }
        result += word;
        if (!inQuote && !argument && TakesNextWordAsArgument(TrimmedRight(word)))
            argumentNext = true;
        if (!endedOnSpace) break;
    }
    return result;
}

QString ListToLines(const QString& list) {
    QString lines = list;
    lines.replace(QLatin1Char(';'), QLatin1Char('\n'));
    return lines;
}

}  // namespace kel
