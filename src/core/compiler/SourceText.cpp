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

QString CompactLine(const QString& line) {
    if (line.isEmpty()) return line;
    if (line.at(0) == QLatin1Char('\\')) return QString();

    QString text = line;
    const int comment = text.indexOf(QStringLiteral(" \\ "));
    if (comment >= 0) text = text.left(comment);
    text = TrimSpaces(text);

    // Positions are 1-based as in the word-by-word rule: at(pos) reads the
    // character under the position.
    const int length = text.size();
    auto at = [&](int pos) { return text.at(pos - 1); };
    QString result;
    int pos = 1;
    bool inQuote = false;
    for (;;) {
        if (!inQuote && pos < length && at(pos) == QLatin1Char('(') &&
            at(pos + 1) == QLatin1Char(' ')) {
            while (pos < length && at(pos) != QLatin1Char(')')) ++pos;
            ++pos;
            if (pos <= length && at(pos) == QLatin1Char(' ')) ++pos;
        }
        QString word;
        bool endedOnSpace = false;
        while (pos <= length) {
            const QChar c = at(pos);
            word += c;
            ++pos;
            if (c == QLatin1Char('"')) inQuote = !inQuote;
            if (c == QLatin1Char(' ')) {
                endedOnSpace = true;
                break;
            }
        }
        if (endedOnSpace && !inQuote) {
            while (pos <= length && at(pos) == QLatin1Char(' ')) ++pos;
        }
        result += word;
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
