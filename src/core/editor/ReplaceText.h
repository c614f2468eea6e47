#pragma once

#include <QList>
#include <QString>

namespace kel {

// How Replace compares: letter case as the find's Match Case, and, as an
// option, whole words only. A Forth word is anything between blanks, so a
// whole word is a match with a blank, a line end or the text's edge on
// either side.
struct ReplaceRule {
    bool matchCase = false;
    bool wholeWords = false;
};

// Whether `pattern` matches `text` at `position` under the rule.
bool MatchesAt(const QString& text, int position, const QString& pattern, const ReplaceRule& rule);

// The next match at or after `from`, or -1.
int NextMatch(const QString& text, int from, const QString& pattern, const ReplaceRule& rule);

// Replace all, planned on a text whose lines end in LF (the editor widget's
// text) or CR LF: every match left to right, not overlapping.
struct ReplacePlan {
    QList<int> positions;  // where each match starts in the text as it was
    // 0-based lines the replacements make longer than the board's 80
    // characters (lines that were too long before are not counted).
    QList<int> linesMadeTooLong;
};
ReplacePlan PlanReplaceAll(const QString& text, const QString& pattern, const QString& replacement,
                           const ReplaceRule& rule);

}  // namespace kel
