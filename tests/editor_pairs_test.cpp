// Matching words: the pairs of the control words on a table of texts, and
// their marks in a real editor window as the caret moves.
#include "core/editor/MatchingPairs.h"
#include "gui/editor/PairHighlight.h"
#include "support/EditorFixture.h"

#include <QTextBlock>

using namespace kel;

namespace {

// The marked words as "line:column" texts.
QStringList Spots(const QList<WordSpot>& spots) {
    QStringList list;
    for (const WordSpot& s : spots) list << QStringLiteral("%1:%2").arg(s.line).arg(s.start);
    return list;
}

}  // namespace

TEST(MatchingPairs, ControlWordsFindTheirPartners) {
    const QStringList text = {
        ": Test ( n -- )",                  // 0
        "  DUP 0< IF DROP ELSE",            // 1
        "    BEGIN 1- DUP 0= UNTIL",        // 2
        "    10 0 DO I . LOOP then",        // 3
        "  case 1 OF .\" one\" ENDOF",      // 4
        "  ENDCASE ; \\ IF in a comment",   // 5
        ": Nested IF IF THEN ELSE THEN ;",  // 6
        ": Open IF ;",                      // 7
    };
    struct Case {
        int line, column;
        QStringList expected;
    } cases[] = {
        {0, 0, {"0:0", "5:10"}},                // ":" to ";" across lines
        {5, 10, {"0:0", "5:10"}},               // and back
        {1, 10, {"1:9", "1:17", "3:21"}},       // IF ELSE then, any case
        {1, 19, {"1:9", "1:17", "3:21"}},       // on ELSE
        {3, 22, {"1:9", "1:17", "3:21"}},       // on then
        {2, 6, {"2:4", "2:20"}},                // BEGIN UNTIL
        {3, 10, {"3:9", "3:16"}},               // DO LOOP
        {4, 3, {"4:2", "4:9", "4:20", "5:2"}},  // CASE OF ENDOF ENDCASE
        {6, 9, {"6:9", "6:20", "6:25"}},        // the outer IF skips the inner pair
        {6, 13, {"6:12", "6:15"}},              // the inner IF
        {6, 27, {"6:9", "6:20", "6:25"}},       // the outer THEN
        {7, 8, {}},                             // an IF without THEN
        {1, 3, {}},                             // DUP is no control word
        {5, 15, {}},                            // the IF of a comment
    };
    for (const Case& c : cases)
        EXPECT_EQ(Spots(MatchingWords(text, 0, c.line, c.column)), c.expected)
            << "line " << c.line << " column " << c.column;
    // A part of a text: lines keep their own numbers.
    EXPECT_EQ(Spots(MatchingWords(text.mid(6, 1), 6, 6, 13)), (QStringList{"6:12", "6:15"}));
}

TEST(MatchingPairs, TheCaretLineAloneTellsWhetherThereIsAnythingToMark) {
    struct Case {
        const char* line;
        int column;
        bool control;
    } cases[] = {
        {": Test ( n -- )", 0, true},         // ":"
        {": Test ( n -- )", 1, true},         // just after it
        {": Test ( n -- )", 3, false},        // the defined name
        {"  DUP 0< IF DROP ELSE", 10, true},  // IF
        {"  DUP 0< IF DROP ELSE", 3, false},  // DUP
        {"  DUP 0< IF DROP ELSE", 0, false},  // blanks
        {"    10 0 DO I . LOOP then", 22, true},
        {"  ENDCASE ; \\ IF in a comment", 15, false},
        {"( IF in a comment ) THEN", 2, false},
        {"( IF in a comment ) THEN", 21, true},
        {".\" IF in a string\" ELSE", 3, false},
        {"HEX BEGIN 0A 0 DO LOOP AGAIN", 5, true},
        {"", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsControlWordAt(QString::fromLatin1(c.line), c.column), c.control)
            << c.line << " column " << c.column;
}

TEST(MatchingPairs, NoControlWordAtTheCaretMeansNothingToMark) {
    // Wherever the line alone says no, the whole text has nothing to mark
    // either, whatever base or comment the lines before leave.
    const QStringList text = {
        ": Test ( n -- ) HEX",           "  DUP 0< IF DROP ELSE ( note",
        "    BEGIN 1- DUP 0= UNTIL",     "  OCTAL 10 0 DO I . LOOP then",
        "  case 1 OF .\" one\" ENDOF",   "  ENDCASE ; \\ IF in a comment",
        ": Nested IF IF THEN ELSE THEN ;", "DECIMAL : Open IF ;",
    };
    int checked = 0;
    for (int line = 0; line < text.size(); ++line)
        for (int column = 0; column <= text[line].size(); ++column) {
            if (IsControlWordAt(text[line], column)) continue;
            ++checked;
            EXPECT_TRUE(MatchingWords(text, 0, line, column).isEmpty())
                << "line " << line << " column " << column;
        }
    EXPECT_GT(checked, 100);
}

namespace {

class PairWindowTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        gui::InstallPairHighlight(*workspace);
    }
};

}  // namespace

TEST_F(PairWindowTest, CaretOnAControlWordMarksItsPartners) {
    gui::EditorWindow* w = NewWindow();
    w->LoadText(": Sq DUP\r\n  0< IF NEGATE THEN ;");
    auto marked = [&] {
        QStringList list;
        for (const QTextEdit::ExtraSelection& s : w->text()->extraSelections())
            list << QStringLiteral("%1:%2:%3")
                        .arg(s.cursor.block().blockNumber())
                        .arg(s.cursor.selectionStart() - s.cursor.block().position())
                        .arg(s.cursor.selectedText());
        return list;
    };
    QTextCursor c(w->text()->document()->findBlockByNumber(1));
    c.setPosition(c.block().position() + 6);  // in IF
    w->text()->setTextCursor(c);
    EXPECT_EQ(marked(), (QStringList{"1:5:IF", "1:15:THEN"}));
    c.setPosition(0);  // on ":"
    w->text()->setTextCursor(c);
    EXPECT_EQ(marked(), (QStringList{"0:0::", "1:20:;"}));
    c.setPosition(4);  // on Sq: nothing marked
    w->text()->setTextCursor(c);
    EXPECT_TRUE(marked().isEmpty());
}
