#include "core/editor/FindNext.h"

namespace kel {

namespace {

// Upper case one character at a time, so positions in the result are
// positions in the text (full case mapping would turn one character into two).
QString UpperKeepingPositions(const QString& text) {
    QString result = text;
    for (QChar& c : result) c = c.toUpper();
    return result;
}

// One search from the caret; true when a match was selected.
bool SearchOnce(FindState& state, EditTextBox& box, bool fromOtherEnd) {
    const QString text = state.FindCase == 1 ? box.Text() : UpperKeepingPositions(box.Text());
    state.FindPattern =
        state.FindCase == 1 ? state.FindString : UpperKeepingPositions(state.FindString);
    const bool down = state.FindDirection == 1;
    const int caret = box.SelStart();

    int start;
    if (fromOtherEnd) {
        // After the wrap question the whole text is searched: from its first
        // character down, or from its last character up. Without this the
        // only match of a text, or a match at its very end, would never be
        // found again and the question would come back for ever.
        start = down ? 0 : int(text.size()) + 1;
    } else {
        // A caret still standing on the previous find moves on by one, so a
        // repeated search does not find the same match again; the first search
        // after opening the dialog includes a match at the caret.
        int offset = state.FindLastPos == caret ? 1 : 0;
        if (state.FindFirst) offset = 0;
        start = caret + offset;
    }

    // start counts as in 1-based positions: downward the match may begin at
    // 1-based start + 1 (0-based start), upward at 1-based start - 1 or
    // before (0-based start - 2 or before).
    const std::optional<int> found = down ? FindDownFrom(text, state.FindPattern, start)
                                          : FindUpFrom(text, state.FindPattern, start - 2);
    if (!found) return false;
    box.SetSelection(*found, int(state.FindPattern.size()));
    return true;
}

}  // namespace

QString FindWrapQuestion(const QString& findString) {
    return QStringLiteral("Cannot find ") + QLatin1Char('\'') + findString + QLatin1Char('\'') +
           QStringLiteral(", continue search at other end of text? ");
}

std::optional<int> FindDownFrom(const QString& text, const QString& pattern, int from) {
    if (pattern.isEmpty() || from < 0 || from > text.size()) return std::nullopt;
    const int found = int(text.indexOf(pattern, from, Qt::CaseSensitive));
    if (found < 0) return std::nullopt;
    return found;
}

std::optional<int> FindUpFrom(const QString& text, const QString& pattern, int from) {
    if (pattern.isEmpty() || from < 0) return std::nullopt;
    for (int pos = qMin(from, int(text.size() - pattern.size())); pos >= 0; --pos) {
        if (QStringView(text).mid(pos, pattern.size()) == pattern) return pos;
    }
    return std::nullopt;
}

void FindNext(FindState& state, EditTextBox& box, Prompter& prompter,
              const std::function<void()>& closeDialog) {
    bool fromOtherEnd = false;
    while (!SearchOnce(state, box, fromOtherEnd)) {
        const PromptAnswer answer =
            prompter.Ask(kProgramTitle, PromptIcon::Question, PromptButtons::YesNo,
                         FindWrapQuestion(state.FindString));
        if (answer != PromptAnswer::Yes) {
            if (closeDialog) closeDialog();
            break;
        }
        const int patternLength = int(state.FindPattern.size());
        const int wrapCaret =
            state.FindDirection == 1 ? 0 : qMax(0, int(box.Text().size()) - patternLength);
        box.SetSelection(wrapCaret, patternLength);
        fromOtherEnd = true;
    }
    state.FindLastPos = box.SelStart();
    state.FindFirst = false;
}

}  // namespace kel
