/*
 * Replaces the find state's text in an editor window, one match at a time or all at once. Both
 * ways search the window's plain text as one string, whose match positions serve directly as
 * cursor positions. The menu command gives the find dialog two callbacks that look up the current
 * window and the find state at each press, so they hold no window of their own.
 */
#include "gui/editor/ReplaceCommands.h"

#include "core/base/Program.h"
#include "core/editor/FindState.h"
#include "core/editor/LineLengthWatch.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/FindCommands.h"
#include "gui/editor/FindDialog.h"
#include "gui/editor/SourceTextEdit.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

namespace kel::gui {

namespace {

void Select(SourceTextEdit* text, int start, int length) {
    QTextCursor c = text->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    text->setTextCursor(c);
}

void WarnLineTooLong(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    workspace.BeepUnlessQuiet();
    workspace.program().Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                                     kLineTooLongText);
}

EditorWindow* Target(EditorWorkspace& workspace) {
    return workspace.CurrentEditorWindow();
}

}  // namespace

ReplaceRule ReplaceRuleOf(const FindState& state) {
    return ReplaceRule{state.FindCase == 1, state.WholeWords};
}

// Changes the text only when the selection is exactly a match, so a first call often just selects
// and the next one replaces what was selected. The result tells whether a further match was
// selected, not whether something was replaced: replacing the last match returns false.
bool ReplaceOnce(EditorWindow& window, const FindState& state) {
    SourceTextEdit* text = window.text();
    const QString plain = text->toPlainText();
    const ReplaceRule rule = ReplaceRuleOf(state);
    const QString& pattern = state.FindString;
    QTextCursor c = text->textCursor();
    int from = c.selectionEnd();
    if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == pattern.size() &&
        MatchesAt(plain, c.selectionStart(), pattern, rule)) {
        // The caret's line after the change is the one the long-line watch
        // of the window looks at, so the warning comes from there.
        c.insertText(state.ReplaceString);
        text->setTextCursor(c);
        // Going on behind the inserted text keeps a replacement that contains the pattern from
        // being matched at once: "a" at 4 replaced by "aa" continues from 6.
        from = c.position();
    }
    // Read again because the replacement may have moved all the text after it.
    const QString after = text->toPlainText();
    int next = NextMatch(after, from, pattern, rule);
    if (next < 0) next = NextMatch(after, 0, pattern, rule);  // on from the top
    if (next < 0) return false;
    Select(text, next, int(pattern.size()));
    return true;
}

int ReplaceAll(EditorWindow& window, const FindState& state) {
    SourceTextEdit* text = window.text();
    // All matches are found in the unchanged text, so inserted text is never searched.
    const ReplacePlan plan = PlanReplaceAll(text->toPlainText(), state.FindString,
                                            state.ReplaceString, ReplaceRuleOf(state));
    if (plan.positions.isEmpty()) return 0;
    const int length = int(state.FindString.size());
    QTextCursor c(text->document());
    c.beginEditBlock();  // one step of the undo history
    // From the end, so the positions before each change still hold.
    for (auto it = plan.positions.crbegin(); it != plan.positions.crend(); ++it) {
        // With matches of 3 characters at 2 and 8 and a replacement of 5, changing 8 first leaves
        // 2 valid; the other way round the second match would have moved to 10.
        c.setPosition(*it);
        c.setPosition(*it + length, QTextCursor::KeepAnchor);
        c.insertText(state.ReplaceString);
    }
    c.endEditBlock();
    if (!plan.linesMadeTooLong.isEmpty()) {
        // The caret goes to the first line made too long, and one warning covers them all.
        const QTextBlock first = text->document()->findBlockByNumber(plan.linesMadeTooLong.first());
        text->setTextCursor(QTextCursor(first));
        WarnLineTooLong(window);
    }
    return int(plan.positions.size());
}

void RegisterReplaceCommands(EditorWorkspace& workspace) {
    workspace.RegisterCommand(QStringLiteral("mnuEReplace"), [](EditorWindow& window) {
        EditorWorkspace& editors = window.workspace();
        FindCommand(window);
        FindDialog* dialog = OpenFindDialog(editors);
        if (!dialog) return;
        // The dialog keeps the callbacks after this command returns; the guard turns null if the
        // workspace is destroyed before a press.
        QPointer<EditorWorkspace> guard(&editors);
        dialog->ShowReplace(
            [guard] {
                if (!guard) return;
                if (EditorWindow* w = Target(*guard)) ReplaceOnce(*w, FindStateOf(*guard));
            },
            [guard] {
                if (!guard) return;
                if (EditorWindow* w = Target(*guard)) ReplaceAll(*w, FindStateOf(*guard));
            });
    });
}

}  // namespace kel::gui
