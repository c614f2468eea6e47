/*
 * Finds a pattern's matches and, without changing the text, works out where Replace all would act
 * and which lines would outgrow kMaxLineLength. NextMatch takes candidates from indexOf and lets
 * MatchesAt accept or refuse them, so both keep to one rule. PlanReplaceAll walks the line ends in
 * step with the matches, charging each match's growth to the line it starts in.
 */
#include "core/editor/ReplaceText.h"

#include "core/editor/TextRules.h"

namespace kel {

namespace {

bool IsWordEdge(const QString& text, int position) {
    if (position < 0 || position >= text.size()) return true;
    const QChar c = text.at(position);
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

Qt::CaseSensitivity CaseOf(const ReplaceRule& rule) {
    return rule.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

}  // namespace

bool MatchesAt(const QString& text, int position, const QString& pattern, const ReplaceRule& rule) {
    if (pattern.isEmpty() || position < 0 || position + pattern.size() > text.size()) return false;
    if (QStringView(text).mid(position, pattern.size()).compare(pattern, CaseOf(rule)) != 0)
        return false;
    if (!rule.wholeWords) return true;
    return IsWordEdge(text, position - 1) && IsWordEdge(text, position + int(pattern.size()));
}

int NextMatch(const QString& text, int from, const QString& pattern, const ReplaceRule& rule) {
    if (pattern.isEmpty()) return -1;
    int at = from;
    while (true) {
        at = int(text.indexOf(pattern, at, CaseOf(rule)));
        if (at < 0) return -1;
        if (MatchesAt(text, at, pattern, rule)) return at;
        // One step, not a pattern length, as a refused candidate may overlap a good one: for whole
        // words "a a" in "xa a a", index 1 is refused and 3 matches.
        ++at;
    }
}

ReplacePlan PlanReplaceAll(const QString& text, const QString& pattern, const QString& replacement,
                           const ReplaceRule& rule) {
    ReplacePlan plan;
    const int growth = int(replacement.size() - pattern.size());
    int line = 0, lineStart = 0, scanned = 0;
    int lineGrowth = 0;
    // Closes the line that ends at `end` (a line feed or the text's end).
    auto closeLine = [&](int end) {
        int length = end - lineStart;
        if (length > 0 && text.at(end - 1) == QLatin1Char('\r')) --length;
        // The growth of all matches on a line is summed first: with growth 2, a line of 78
        // characters stays within 80 after one match but reaches 82 after two.
        if (lineGrowth > 0 && length <= kMaxLineLength && length + lineGrowth > kMaxLineLength)
            plan.linesMadeTooLong.append(line);
        lineGrowth = 0;
    };
    // Walks line ends up to `position`.
    auto advanceTo = [&](int position) {
        while (true) {
            const int lf = int(text.indexOf(QLatin1Char('\n'), scanned));
            if (lf < 0 || lf >= position) break;
            closeLine(lf);
            ++line;
            lineStart = scanned = lf + 1;
        }
    };
    for (int at = NextMatch(text, 0, pattern, rule); at >= 0;
         at = NextMatch(text, at + int(pattern.size()), pattern, rule)) {
        advanceTo(at);
        plan.positions.append(at);
        lineGrowth += growth;
    }
    advanceTo(int(text.size()));
    // The last line has no line feed to close it.
    closeLine(int(text.size()));
    return plan;
}

}  // namespace kel
