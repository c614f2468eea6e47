/*
 * Runs the editor's text commands without a window: a command works on a MemoryTextBox, made from
 * a text, a selection start and a selection length, and the test reads the text and caret back.
 * The clipboard is passed in, as a function to copy to and as an optional string to paste from,
 * and the date comes from fixed values. CR and LF count as one position each, so "A\r\nB" has
 * length 4.
 */
#include "core/editor/DateTimeText.h"
#include "core/editor/EditCommands.h"

#include <gtest/gtest.h>

using namespace kel;

TEST(DateTimeText, FormatsDayMonthYearAndTime) {
    struct Case {
        QDateTime when;
        QString text;
    };
    // Day, year, hour and minute always take two digits here, and two spaces part the date from
    // the time.
    const QList<Case> cases{
        {QDateTime(QDate(2005, 3, 3), QTime(9, 7)), "03 Mar 05  09:07"},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59)), "31 Dec 99  23:59"},
        {QDateTime(QDate(2010, 1, 10), QTime(0, 0)), "10 Jan 10  00:00"},
        {QDateTime(QDate(2026, 9, 5), QTime(14, 30)), "05 Sep 26  14:30"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeText(c.when), c.text) << c.text.toStdString();
}

TEST(DateTimeText, UsesTheGivenClock) {
    const Clock clock = [] { return QDateTime(QDate(2005, 3, 3), QTime(9, 7)); };
    EXPECT_EQ(DateTimeText(clock), "03 Mar 05  09:07");
}

TEST(DeleteCommand, RemovesALineBreakAsOneUnit) {
    struct Case {
        QString text;
        int selStart, selLength;
        QString after;
        int caret;
    };
    // With a length of 0 the start is the caret. The selection 1, 3 covers "B", CR and LF, and
    // only that goes.
    const QList<Case> cases{
        {"AB\r\nCD", 2, 0, "ABCD", 2},      // before CR LF: both go
        {"AB\r\nCD", 1, 0, "A\r\nCD", 1},   // one character
        {"AB\r\nCD", 6, 0, "AB\r\nCD", 6},  // at the end: nothing
        {"AB\r\nCD", 1, 3, "ACD", 1},       // the selection
        {"AB\rCD", 2, 0, "ABCD", 2},        // a lone CR is one character
        {"", 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        MemoryTextBox box(c.text, c.selStart, c.selLength);
        DeleteCommand(box);
        EXPECT_EQ(box.Text(), c.after) << c.text.toStdString() << " " << c.selStart;
        EXPECT_EQ(box.SelStart(), c.caret);
        EXPECT_EQ(box.SelLength(), 0);
    }
}

TEST(InvertCase, SwapsOnlyTheLettersAToZ) {
    EXPECT_EQ(InvertCase("Dup 1+"), "dUP 1+");
    // Accented letters stay as they are; only t and z change.
    EXPECT_EQ(InvertCase(QString::fromLatin1("\xe9t\xc9 [z]")),
              QString::fromLatin1("\xe9T\xc9 [Z]"));

    MemoryTextBox box(": Dup 1+ ;", 2, 6);
    InvertCaseCommand(box);
    EXPECT_EQ(box.Text(), ": dUP 1+ ;");
}

TEST(ClipboardCommands, CutCopyAndPasteWorkOnTheSelection) {
    QString clipboard;
    const auto put = [&clipboard](const QString& text) { clipboard = text; };

    MemoryTextBox box("ONE TWO THREE", 4, 3);
    CopyCommand(box, put);
    EXPECT_EQ(clipboard, "TWO");
    EXPECT_EQ(box.Text(), "ONE TWO THREE");

    CutCommand(box, put);
    EXPECT_EQ(box.Text(), "ONE  THREE");
    EXPECT_EQ(box.SelStart(), 4);

    // The clipboard still holds "TWO" from the cut. Pasting it over "ONE" leaves the caret behind
    // the new text, at 3.
    box.SetSelection(0, 3);
    PasteCommand(box, clipboard);
    EXPECT_EQ(box.Text(), "TWO  THREE");
    EXPECT_EQ(box.SelStart(), 3);
}

TEST(ClipboardCommands, PasteWithoutTextChangesNothing) {
    MemoryTextBox box("KEEP", 1, 2);
    PasteCommand(box, std::nullopt);
    // An empty string counts as no text. If it were pasted, the selected "EE" would be lost.
    PasteCommand(box, QString());
    EXPECT_EQ(box.Text(), "KEEP");
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);
}

TEST(EditCommands, SelectAllAndDateAndTime) {
    MemoryTextBox box("A\r\nB", 2, 0);
    SelectAllCommand(box);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 4);

    // Selects the CR LF. The date text is 16 characters long, so the caret ends at 1 + 16 = 17.
    box.SetSelection(1, 2);
    DateAndTimeCommand(box, DateTimeText(QDateTime(QDate(2005, 3, 3), QTime(9, 7))));
    EXPECT_EQ(box.Text(), "A03 Mar 05  09:07B");
    EXPECT_EQ(box.SelStart(), 17);
}
