// Replace: the matching rule (case as the find, whole words as an option),
// the plan of Replace all with the lines it makes too long, and the replace
// row of the find dialog on a real editor window with its undo step.
#include "core/editor/FindState.h"
#include "core/editor/LineLengthWatch.h"
#include "core/editor/ReplaceText.h"
#include "gui/editor/FindCommands.h"
#include "gui/editor/FindDialog.h"
#include "gui/editor/ReplaceCommands.h"
#include "support/EditorFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kel;

TEST(ReplaceText, MatchesFollowCaseAndWholeWords) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matchCase, wholeWords;
        QList<int> expected;
    } cases[] = {
        {"dup DUP Dup", "DUP", false, false, {0, 4, 8}},
        {"dup DUP Dup", "DUP", true, false, {4}},
        {"DUP 2DUP DUPE DUP", "DUP", false, true, {0, 14}},
        {"DUP 2DUP DUPE DUP", "DUP", false, false, {0, 5, 9, 14}},
        {"a\nDUP\r\nDUP", "dup", false, true, {2, 7}},
        {"aaaa", "aa", false, false, {0, 2}},  // not overlapping
        {"x ( y ) x", "x", true, true, {0, 8}},
        {"anything", "", false, false, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QString pattern = QString::fromLatin1(c.pattern);
        const ReplaceRule rule{c.matchCase, c.wholeWords};
        QList<int> found;
        for (int at = NextMatch(text, 0, pattern, rule); at >= 0;
             at = NextMatch(text, at + int(pattern.size()), pattern, rule))
            found << at;
        EXPECT_EQ(found, c.expected) << c.text << " / " << c.pattern;
        EXPECT_EQ(PlanReplaceAll(text, pattern, "z", rule).positions, c.expected) << c.text;
    }
}

TEST(ReplaceText, PlanNamesTheLinesMadeLongerThanEightyCharacters) {
    const QString fits = QString(76, QLatin1Char('a')) + " X";          // 78 characters
    const QString full = QString(80, QLatin1Char('b'));                 // 80, no match
    const QString longAlready = QString(81, QLatin1Char('c')) + " X";   // 83 already
    const QString twoMatches = QString(74, QLatin1Char('d')) + " X X";  // 78, grows by 4
    const QString text = QStringList{fits, full, longAlready, twoMatches, "X"}.join("\n");
    const ReplaceRule rule{true, true};
    // X -> XYZ: the first line becomes 80 (still fits), the fourth 82.
    ReplacePlan plan = PlanReplaceAll(text, "X", "XYZ", rule);
    EXPECT_EQ(plan.positions.size(), 5);
    EXPECT_EQ(plan.linesMadeTooLong, QList<int>{3});
    // X -> XYZW: the first line becomes 81 too.
    plan = PlanReplaceAll(text, "X", "XYZW", rule);
    EXPECT_EQ(plan.linesMadeTooLong, (QList<int>{0, 3}));
    // CR LF line ends count as no characters of the line.
    plan = PlanReplaceAll(QString(fits).append("\r\nX"), "X", "XYZ", rule);
    EXPECT_TRUE(plan.linesMadeTooLong.isEmpty());
    // Shorter replacements make nothing too long.
    EXPECT_TRUE(PlanReplaceAll(text, "X", "", rule).linesMadeTooLong.isEmpty());
}

namespace {

class ReplaceTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (!workspace->HasCommand("mnuEFind")) gui::RegisterFindCommands(*workspace);
        if (!workspace->HasCommand("mnuEReplace")) gui::RegisterReplaceCommands(*workspace);
    }
    gui::FindDialog* Dialog() { return gui::OpenFindDialog(*workspace); }
    template <class T>
    T* Control(const char* name) {
        return Dialog() ? Dialog()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // Ctrl+H in the window, then the two texts typed into the dialog.
    void OpenReplace(gui::EditorWindow* w, const QString& find, const QString& replace) {
        Key(w, Qt::Key_H, Qt::ControlModifier);
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_NE(Control<QLineEdit>("txtReplace"), nullptr);
        Control<QLineEdit>("Text1")->setText(find);
        Control<QLineEdit>("txtReplace")->setText(replace);
    }
    void Click(const char* name) {
        auto* button = Control<QPushButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(ReplaceTest, ReplaceAllIsOneUndoStep) {
    gui::EditorWindow* w = NewWindow();
    const QString original = "dup DUP dupe\r\n: 2DUP DUP DUP ;\r\nDup";
    w->LoadText(original);
    OpenReplace(w, "DUP", "OVER");
    EXPECT_EQ(Dialog()->windowTitle(), "Replace");
    Control<QCheckBox>("chkWholeWord")->setChecked(true);
    Click("cmdReplaceAll");
    EXPECT_EQ(w->Text(), "OVER OVER dupe\r\n: 2DUP OVER OVER ;\r\nOVER");
    EXPECT_TRUE(w->changed());
    EXPECT_TRUE(Dialog()->isVisible());
    // The state remembers the row for the next opening.
    EXPECT_EQ(gui::FindStateOf(*workspace).ReplaceString, "OVER");
    EXPECT_TRUE(gui::FindStateOf(*workspace).WholeWords);

    w->text()->undo();
    EXPECT_EQ(w->Text(), original);
    w->text()->redo();
    EXPECT_EQ(w->Text(), "OVER OVER dupe\r\n: 2DUP OVER OVER ;\r\nOVER");
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(ReplaceTest, ReplaceAllFollowsMatchCase) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText("dup DUP Dup 2DUP");
    OpenReplace(w, "DUP", "x");
    Control<QCheckBox>("chkCase")->setChecked(true);
    Click("cmdReplaceAll");
    EXPECT_EQ(w->Text(), "dup x Dup 2x");
}

TEST_F(ReplaceTest, ReplaceTakesTheMatchSelectedAndGoesToTheNext) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText("A B A B A");
    w->SetSelection(0, 0);
    OpenReplace(w, "A", "CC");
    // Nothing selected yet: Replace goes to the first match.
    Click("cmdReplace");
    EXPECT_EQ(w->Text(), "A B A B A");
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelLength(), 1);
    Click("cmdReplace");
    EXPECT_EQ(w->Text(), "CC B A B A");
    EXPECT_EQ(w->SelStart(), 5);
    Click("cmdReplace");
    Click("cmdReplace");
    EXPECT_EQ(w->Text(), "CC B CC B CC");
    // Each Replace is its own undo step.
    w->text()->undo();
    EXPECT_EQ(w->Text(), "CC B CC B A");
}

TEST_F(ReplaceTest, ReplaceAllWarnsOfALineItMakesTooLong) {
    gui::EditorWindow* w = NewWindow();
    const QString line = QString(76, QLatin1Char('a')) + " X";
    w->LoadText("X\r\n" + line + "\r\nX");
    OpenReplace(w, "X", "XYZW");
    Click("cmdReplaceAll");
    EXPECT_EQ(w->Text(), "XYZW\r\n" + line.left(77) + "XYZW\r\nXYZW");  // nothing cut
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_EQ(prompter.texts().count(kLineTooLongText), 1)
        << prompter.texts().join("|").toStdString();
    // The caret is on the long line.
    EXPECT_EQ(w->text()->textCursor().blockNumber(), 1);
}
