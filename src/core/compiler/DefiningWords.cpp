#include "core/compiler/DefiningWords.h"

#include <cctype>
#include <cmath>

namespace kel {

DefinitionKind KindOfWord(QStringView word) {
    struct Entry {
        QLatin1String word;
        DefinitionKind kind;
    };
    // Looked up for every word of every line the build reads: compared in
    // place, without a string made for each word.
    static const Entry kinds[] = {
        {QLatin1String("VALUE"), DefinitionKind::SingleLine},
        {QLatin1String("CONSTANT"), DefinitionKind::SingleLine},
        {QLatin1String("2CONSTANT"), DefinitionKind::SingleLine},
        {QLatin1String("VARIABLE"), DefinitionKind::SingleLine},
        {QLatin1String("2VARIABLE"), DefinitionKind::SingleLine},
        {QLatin1String("MARKER"), DefinitionKind::SingleLine},
        {QLatin1String("USER"), DefinitionKind::SingleLine},
        {QLatin1String("DEFER"), DefinitionKind::SingleLine},
        {QLatin1String(":"), DefinitionKind::Colon},
        {QLatin1String("CODE"), DefinitionKind::Code},
        {QLatin1String("CREATE"), DefinitionKind::Create},
    };
    for (const Entry& entry : kinds)
        if (word == entry.word) return entry.kind;
    return DefinitionKind::None;
}

DefinitionKind FindDefiningWord(const QString& line, int& position) {
    const int length = static_cast<int>(line.size());
    while (position <= length) {
        const int start = position - 1;  // 0-based
        int space = static_cast<int>(line.indexOf(QLatin1Char(' '), start));
        const bool last = space < 0;
        if (last) space = length;
        const DefinitionKind kind = KindOfWord(QStringView(line).sliced(start, space - start));
        position = space + 2;  // just after the space
        if (kind != DefinitionKind::None) return kind;
        if (last) return DefinitionKind::None;
    }
    return DefinitionKind::None;
}

QString DefinitionName(const QString& line, int position) {
    const int start = position - 1;
    // True when the defining word ended the line, as the position then lies beyond it; the name is
    // empty.
    if (start >= line.size()) return {};
    int space = static_cast<int>(line.indexOf(QLatin1Char(' '), start));
    if (space < 0) space = static_cast<int>(line.size());
    return line.mid(start, space - start);
}

QString BlankStringLiterals(const QString& line, bool ansBoard) {
    if (!line.contains(QLatin1Char('"'))) return line;
    // The added space lets a quote in column 1 match the space-and-quote opener; mid(1) removes it
    // again, so every column keeps its place.
    QString text = QLatin1Char(' ') + line;
    const int length = static_cast<int>(text.size());
    int i = 0;
    while (i < length) {
        const QChar c = text.at(i);
        const bool opener = c == QLatin1Char('.') || (ansBoard && c == QLatin1Char('S')) ||
                            (!ansBoard && c == QLatin1Char(' '));
        if (opener && i + 2 < length && text.at(i + 1) == QLatin1Char('"') &&
            text.at(i + 2) == QLatin1Char(' ')) {
            // Skips the opener, the quote and the space after it. The text is then blanked up to
            // the closing quote, which stays, or to the end of the line when there is none.
            i += 3;
            while (i < length && text.at(i) != QLatin1Char('"')) text[i++] = QLatin1Char(' ');
            continue;
        }
        ++i;
    }
    return text.mid(1);
}

namespace {

// The decimal number at the start of word (sign, digits, point, exponent),
// 0 when there is none.
double DecimalPrefix(const QString& word) {
    const QByteArray text = word.toLatin1();
    int i = 0;
    const int n = static_cast<int>(text.size());
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    const int digitsStart = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    // No digits at all, or a lone point; ".5" passes.
    if (i == digitsStart || (i == digitsStart + 1 && text[digitsStart] == '.')) return 0;
    int end = i;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        int j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        const int expStart = j;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // The exponent counts only when it has digits, so "2E" reads as 2.
        if (j > expStart) end = j;
    }
    bool ok = false;
    const double value = QByteArray(text.constData(), end).toDouble(&ok);
    // A number too large for a double, such as 1E999, also ends as 0.
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace

bool IsCountedWord(const QString& word) {
    if (word.isEmpty()) return false;
    // Only a negative number can round to -1: any other word is counted
    // without being read as one.
    if (word.at(0) != QLatin1Char('-')) return true;
    return std::nearbyint(DecimalPrefix(word)) != -1.0;
}

}  // namespace kel
