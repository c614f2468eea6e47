// The find dialog frmFind and "&Find" / "Find &next" on real editor windows.
#include "core/editor/FindState.h"
#include "gui/editor/FindCommands.h"
#include "gui/editor/FindDialog.h"
#include "support/EditorFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kel;
using kel::gui::EditorWindow;
using kel::gui::FindDialog;

namespace {

// Drives the find commands through real keys and clicks. The dialog and the editor's F3 work on
// one FindState per workspace, so a test can set a field before a key and read the result after
// it. Answers to the wrap question must be queued in prompter before the key that raises it.
class FindDialogTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The check keeps the commands from being registered a second time on a workspace that
        // already has them.
        if (!workspace->HasCommand("mnuEFind")) gui::RegisterFindCommands(*workspace);
    }

    // The caret is set after the text, since its position counts within that text. A selection of
    // length 0 also means the dialog finds no selected text to take over when it opens.
    EditorWindow* WindowWith(const QString& text, int caret = 0) {
        EditorWindow* w = NewWindow();
        w->LoadText(text);
        w->SetSelection(caret, 0);
        return w;
    }
    FindDialog* Dialog() { return gui::OpenFindDialog(*workspace); }
    template <class T>
    T* Control(const char* name) {
        // Null when there is no dialog or no such control. Most callers use the result unchecked,
        // so the dialog must be open by then.
        return Dialog() ? Dialog()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // "&Find" from the editor, the text typed into the dialog, then cmdFind.
    void FindByDialog(EditorWindow* w, const QString& text) {
        Key(w, Qt::Key_F, Qt::ControlModifier);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(Dialog(), nullptr);
        // The dialog opens with its text selected, so typing replaces whatever it took over.
        QTest::keyClicks(Control<QLineEdit>("Text1"), text);
        QTest::mouseClick(Control<QPushButton>("cmdFind"), Qt::LeftButton);
        QApplication::processEvents();
    }
    bool DialogShown() {
        // Pending events run first, so a show or close still in the queue counts. A dialog that is
        // gone and one merely hidden both give false.
        QApplication::processEvents();
        return Dialog() && Dialog()->isVisible();
    }
    // A key in the editor after the dialog has gone: the window system gives
    // the main window back its activation, which the offscreen platform
    // leaves to the test.
    void KeyInEditor(EditorWindow* w, Qt::Key key) {
        QApplication::processEvents();
        // A dialog still on screen keeps its activation; the main window is activated when none is
        // shown.
        if (!Dialog() || !Dialog()->isVisible()) QApplication::setActiveWindow(main.get());
        Key(w, key);
    }
    FindState& State() { return gui::FindStateOf(*workspace); }
};

}  // namespace

TEST_F(FindDialogTest, DialogControlsAndTheStateItShowsWhenItOpens) {
    EditorWindow* w = WindowWith("one two");
    // Direction 0 is up and 1 is down, as in the names of the two radio buttons. Opening must
    // overwrite the direction and leave the case setting alone, so both start at values that show
    // the difference.
    State().FindCase = 1;
    State().FindDirection = 0;
    Key(w, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(DialogShown());
    FindDialog* dialog = Dialog();
    // Not being modal lets the editor windows go on taking input while the dialog is open.
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), "Find");
    EXPECT_EQ(Control<QPushButton>("cmdFind")->text(), "Find / F3");
    EXPECT_EQ(Control<QPushButton>("cmdCancel")->text(), "Cancel / ESC");
    EXPECT_TRUE(Control<QPushButton>("cmdFind")->isDefault());
    EXPECT_EQ(Control<QRadioButton>("optDirection0")->text(), "Up");
    EXPECT_EQ(Control<QCheckBox>("chkCase")->text(), "Match Case");
    // The search goes down from a fresh dialog and keeps Match Case; the
    // controls say so.
    EXPECT_EQ(State().FindDirection, 1);
    EXPECT_TRUE(Control<QRadioButton>("optDirection1")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("chkCase")->isChecked());
    // Marks the next search as a first one rather than a repeat of the last.
    EXPECT_TRUE(State().FindFirst);

    // cmdFind follows the text.
    auto* find = Control<QPushButton>("cmdFind");
    // Nothing was selected and nothing has been searched for, so the text starts empty and there
    // is nothing to find.
    EXPECT_FALSE(find->isEnabled());
    QTest::keyClicks(Control<QLineEdit>("Text1"), "tw");
    EXPECT_TRUE(find->isEnabled());
    Control<QLineEdit>("Text1")->clear();
    EXPECT_FALSE(find->isEnabled());

    // Placed towards the bottom right of the main window.
    const QRect main = this->main->frameGeometry();
    const QPoint at = dialog->frameGeometry().topLeft() - main.topLeft();
    const int client = this->main->centralWidget()->width();
    // The factor covers the free width across, but the window height alone downwards. With a
    // client width of 1000 and a dialog of 300 by 200 in a window 800 high, x is 0.9 * 700 = 630
    // and y is 720 - 200 = 520, not 540.
    EXPECT_NEAR(at.x(), int(0.9 * (client - dialog->frameGeometry().width())), 2);
    EXPECT_NEAR(at.y(), int(0.9 * main.height() - dialog->frameGeometry().height()), 2);
}

TEST_F(FindDialogTest, WithoutMatchCaseFindsUpperCaseAndSelectsItAsWritten) {
    EditorWindow* w = WindowWith(": SQ DUP * ;\r\n: CUBE dup SQ * ;");
    FindByDialog(w, "dup");
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(w->SelStart(), 5);
    EXPECT_EQ(w->SelectedText(), "DUP");
    KeyInEditor(w, Qt::Key_F3);
    EXPECT_EQ(w->SelectedText(), "dup");
    // CR LF takes two positions: the first line fills 0 to 11, its line end 12 and 13, and the
    // second line starts at 14, which puts dup at 21.
    EXPECT_EQ(w->SelStart(), 21);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(FindDialogTest, OverlappingFindsThenTheWrapQuestion) {
    EditorWindow* w = WindowWith("ABAB");
    Key(w, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Control<QLineEdit>("Text1"), "AB");
    QTest::keyClick(Control<QLineEdit>("Text1"), Qt::Key_F3);  // F3 in the dialog
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelLength(), 2);
    KeyInEditor(w, Qt::Key_F3);
    // The second AB starts right where the first ends, so the repeat must not skip the character
    // after a match.
    EXPECT_EQ(w->SelStart(), 2);

    prompter.answers = {PromptAnswer::Yes};
    KeyInEditor(w, Qt::Key_F3);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "Cannot find 'AB', continue search at other end of text? ");
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompter.boxes[0].title, "KEL-PC for Windows");
    // After Yes the same key press goes on from the top and lands on the first match again,
    // without a second question.
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelLength(), 2);
}

TEST_F(FindDialogTest, FindNextBeforeAnySearchOpensTheDialog) {
    EditorWindow* w = WindowWith("text");
    // With no text to look for, F3 opens the dialog instead of searching for nothing or raising a
    // message.
    KeyInEditor(w, Qt::Key_F3);
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_TRUE(Control<QLineEdit>("Text1")->text().isEmpty());
}

TEST_F(FindDialogTest, OpeningTakesTheSelectionOrTheLastPatternAllSelected) {
    EditorWindow* w = WindowWith("VARIABLE COUNT\r\ncount @");
    // VARIABLE and the blank take positions 0 to 8, so COUNT is the 5 characters from 9.
    w->SetSelection(9, 5);
    Key(w, Qt::Key_F, Qt::ControlModifier);
    auto* text = Control<QLineEdit>("Text1");
    EXPECT_EQ(text->text(), "COUNT");
    EXPECT_EQ(text->selectedText(), "COUNT");
    EXPECT_TRUE(Control<QPushButton>("cmdFind")->isEnabled());
    // Esc takes the text and Match Case and closes.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(DialogShown());
    // Cancelling still stores the text, though no search has run. F3 below relies on this: it
    // searches for COUNT straight away and does not open the dialog.
    EXPECT_EQ(State().FindString, "COUNT");
    EXPECT_EQ(State().FindCase, 0);

    // The text the last search looked for: upper case without Match Case.
    w->SetSelection(0, 0);
    KeyInEditor(w, Qt::Key_F3);
    EXPECT_EQ(w->SelStart(), 9);
    KeyInEditor(w, Qt::Key_F3);
    EXPECT_EQ(w->SelectedText(), "count");
    // The last find left count selected, and the dialog would take that. Clearing the selection
    // makes it fall back on the last pattern, whose upper case shows it did not come from the
    // match.
    w->SetSelection(0, 0);
    Key(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Control<QLineEdit>("Text1")->text(), "COUNT");
    EXPECT_EQ(Control<QLineEdit>("Text1")->selectedText(), "COUNT");
}

TEST_F(FindDialogTest, MatchCaseAndUpFromTheDialog) {
    // The words start at 0, 4, 8 and 12 and the caret is at the very end. Going up with Match Case
    // passes over DUP at 12 and finds 8, then passes over 4 and finds 0.
    EditorWindow* w = WindowWith("dup DUP dup DUP", 15);
    Key(w, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Control<QLineEdit>("Text1"), "dup");
    QTest::mouseClick(Control<QCheckBox>("chkCase"), Qt::LeftButton);
    // The direction has to be chosen after opening, because opening sets it back to down. Both
    // clicks reach the state at once, before cmdFind is pressed.
    QTest::mouseClick(Control<QRadioButton>("optDirection0"), Qt::LeftButton);
    EXPECT_EQ(State().FindCase, 1);
    EXPECT_EQ(State().FindDirection, 0);
    QTest::mouseClick(Control<QPushButton>("cmdFind"), Qt::LeftButton);
    EXPECT_EQ(w->SelStart(), 8);
    KeyInEditor(w, Qt::Key_F3);
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelectedText(), "dup");
}

TEST_F(FindDialogTest, NoToTheWrapQuestionClosesTheDialogAndKeepsTheSelection) {
    EditorWindow* w = WindowWith("alpha beta");
    w->SetSelection(6, 4);
    Key(w, Qt::Key_F, Qt::ControlModifier);
    auto* text = Control<QLineEdit>("Text1");
    // Opening took over the selected beta, which has to go before the new text is typed.
    text->clear();
    QTest::keyClicks(text, "gamma");
    prompter.answers = {PromptAnswer::No};
    QTest::keyClick(text, Qt::Key_Return);  // cmdFind is the default button
    // The question quotes the text as typed, not the upper-cased pattern used for a search without
    // Match Case.
    EXPECT_EQ(prompter.texts(),
              QStringList{"Cannot find 'gamma', continue search at other end of text? "});
    EXPECT_FALSE(DialogShown());
    // A search that finds nothing must leave the editor's selection where it was, here beta at 6.
    EXPECT_EQ(w->SelStart(), 6);
    EXPECT_EQ(w->SelLength(), 4);
}
