// The editor's text rules on the CR LF text model: line location, Tab stops,
// column-keeping Up and Down, auto-indent, the key filter and the long-line
// watch.
#include "core/editor/EditorTable.h"
#include "core/editor/LineLengthWatch.h"
#include "core/editor/TextRules.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

QString Lines(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* l : lines) list << QString::fromLatin1(l);
    return list.join(kLineBreak);
}

}  // namespace

TEST(EditorTextRules, LocateLineFindsTheCaretsLine) {
    const QString text = Lines({"abc", "defgh", "", "ij"});  // "abc\r\ndefgh\r\n\r\nij"
    struct Case {
        int caret, start, length;
    } cases[] = {
        {0, 0, 3},   {2, 0, 3},   {3, 0, 3},   // first line, end of it included
        {5, 5, 5},   {8, 5, 5},   {10, 5, 5},  // second line
        {12, 12, 0},                           // empty line
        {14, 14, 2}, {16, 14, 2},              // last line, caret at the text's end
    };
    for (const Case& c : cases) {
        const LineSpan span = LocateLine(text, c.caret);
        EXPECT_EQ(span.start, c.start) << "caret " << c.caret;
        EXPECT_EQ(span.length, c.length) << "caret " << c.caret;
    }
    LineSpan kept{7, 9};
    EXPECT_FALSE(LocateLine(QString(), 0, kept));
    EXPECT_EQ(kept.start, 7);
    EXPECT_EQ(kept.length, 9);
    // A text ending in a line break: the caret at the end is on an empty line.
    const LineSpan last = LocateLine(QStringLiteral("abc\r\n"), 5);
    EXPECT_EQ(last.start, 5);
    EXPECT_EQ(last.length, 0);
}

TEST(EditorTextRules, TabGoesToTheNextStopUnlessTheLineWouldPass80) {
    const QString line78(78, QLatin1Char('x'));
    const QString line77(77, QLatin1Char('x'));
    struct Case {
        QString text;
        int caret, spaces, blanks;
    } cases[] = {
        {QStringLiteral("0123456789"), 6, 4, 2},
        {QStringLiteral("0123456789"), 8, 4, 4},
        {QStringLiteral("0123456789"), 0, 4, 4},
        {QStringLiteral("0123456789"), 7, 3, 2},
        {QStringLiteral("0123456789"), 7, 2, 1},
        {line78, 78, 4, 2},  // reaches exactly 80: allowed
        {line77, 76, 4, 0},  // would give 81
        {QStringLiteral("first\r\n") + line78, 7 + 78, 4, 2},
        {QStringLiteral("first\r\n") + line77 + QStringLiteral("\r\nx"), 7 + 76, 4, 0},
        {QStringLiteral("abc"), 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabBlankCount(c.text, c.caret, c.spaces), c.blanks)
            << c.text.left(12).toStdString() << " caret " << c.caret << " tab " << c.spaces;
}

TEST(EditorTextRules, UpAndDownKeepTheColumnAndPadShortLines) {
    const QString text = Lines({"abc", "0123456789ABC", "xy"});
    // Up from column 10 of line 2 into the 3-character first line: 7 blanks.
    CaretMove up = ColumnKeepingUp(text, 5 + 10, 0);
    EXPECT_TRUE(up.moved);
    EXPECT_EQ(up.padAt, 3);
    EXPECT_EQ(up.padCount, 7);
    EXPECT_EQ(up.caret, 10);
    // Up into a long enough line: no padding.
    up = ColumnKeepingUp(text, 20 + 1, 0);
    EXPECT_EQ(up.padCount, 0);
    EXPECT_EQ(up.caret, 5 + 1);
    // Down from column 5 into "xy": pad 3.
    CaretMove down = ColumnKeepingDown(text, 5 + 5, 0);
    EXPECT_TRUE(down.moved);
    EXPECT_EQ(down.padAt, 20 + 2);
    EXPECT_EQ(down.padCount, 3);
    EXPECT_EQ(down.caret, 20 + 5);
    // The selection collapses to its end first.
    down = ColumnKeepingDown(text, 0, 2);
    EXPECT_EQ(down.caret, 5 + 2);
    // First line (Up) and last line (Down) do nothing but collapse.
    up = ColumnKeepingUp(text, 1, 1);
    EXPECT_FALSE(up.moved);
    EXPECT_EQ(up.caret, 2);
    down = ColumnKeepingDown(text, 21, 0);
    EXPECT_FALSE(down.moved);
    EXPECT_EQ(down.caret, 21);
}

TEST(EditorTextRules, EnterIndentsOnlyAtTheEndOfALine) {
    const QString text = Lines({"    : SQ DUP * ;", "x"});
    QString indent;
    EXPECT_TRUE(AutoIndentAtLineEnd(text, 16, indent));
    EXPECT_EQ(indent, QStringLiteral("\r\n    "));
    EXPECT_FALSE(AutoIndentAtLineEnd(text, 8, indent));
    EXPECT_TRUE(AutoIndentAtLineEnd(text, 19, indent));
    EXPECT_EQ(indent, QStringLiteral("\r\n"));
    EXPECT_TRUE(AutoIndentAtLineEnd(QString(), 0, indent));
    EXPECT_EQ(indent, QStringLiteral("\r\n"));
}

TEST(EditorTextRules, KeyFilterKeepsPrintable8BitTextBackspaceAndEnter) {
    for (int code : {8, 13, 32, 65, 126, 127, 200, 254})
        EXPECT_FALSE(IsDroppedCharacterCode(code)) << code;
    for (int code : {0, 1, 9, 10, 27, 31, 255, 0x20AC})
        EXPECT_TRUE(IsDroppedCharacterCode(code)) << code;
}

TEST(EditorTextRules, CaptionsAndLineBreakForms) {
    EXPECT_EQ(UntitledCaption(2), QStringLiteral("Source code 2"));
    EXPECT_TRUE(IsUntitledCaption(QStringLiteral("Source code 12")));
    EXPECT_FALSE(IsUntitledCaption(QStringLiteral("/HOME/ANN/SOURCE CODE.KEL")));
    EXPECT_EQ(ToCrLfText(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(ToLfText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
}

TEST(EditorLineLengthWatch, WarnsPast80AndMakesNoCheckForADeleteAtTheCaret) {
    LineLengthWatch watch;
    QString text(80, QLatin1Char('x'));
    // The caret was placed without a change: the first typed character is
    // measured from the text.
    text += QLatin1Char('y');
    EXPECT_TRUE(watch.TextChanged(text, 81));
    EXPECT_EQ(watch.LineLength(), 81);
    // Typing on: counted, still warned.
    text += QLatin1Char('z');
    EXPECT_TRUE(watch.TextChanged(text, 82));
    EXPECT_EQ(watch.LineLength(), 82);
    // A character deleted at the caret (caret unchanged): no check, even
    // though the line is still too long.
    text.remove(81, 1);
    EXPECT_FALSE(watch.TextChanged(text, 82));
    EXPECT_EQ(watch.LastCaret(), 82);
    // Backspace moves the caret: re-measured.
    text.chop(1);
    EXPECT_FALSE(watch.TextChanged(text, 80));
    EXPECT_EQ(watch.LineLength(), 80);
    // A short line on its own is fine.
    EXPECT_FALSE(watch.TextChanged(QStringLiteral("ab\r\nc"), 5));
}

TEST(EditorTableTest, FreeSlotsAreReusedLowestFirstAndTheTableNeverShrinks) {
    EditorTable table;
    QObject a, b, c;
    EXPECT_EQ(table.FindFreeSlot(), 1);
    table.Slot(1).window = &a;
    EXPECT_EQ(table.FindFreeSlot(), 2);
    table.Slot(2).window = &b;
    EXPECT_EQ(table.FindFreeSlot(), 3);
    table.Slot(3).window = &c;
    table.Slot(2).changed = true;
    table.Release(3);
    table.Release(2);
    EXPECT_FALSE(table.Slot(2).changed);
    EXPECT_EQ(table.OpenSlots(), QList<int>({1}));
    EXPECT_EQ(table.FindFreeSlot(), 2);
    EXPECT_EQ(table.SlotCount(), 3);
    EXPECT_EQ(table.FindFreeSlot(), 3);
    EXPECT_EQ(table.FindFreeSlot(), 4);
}

TEST(EditorTableTest, MostRecentlyActivatedSkipsClosedSlotsAndFollowsExchanges) {
    EditorTable table;
    QObject w1, w2, w3;
    for (QObject* w : {&w1, &w2, &w3}) table.Slot(table.FindFreeSlot()).window = w;
    table.NoteActivated(1);
    table.NoteActivated(3);
    table.NoteActivated(2);
    EXPECT_EQ(table.LastActivatedEditor, 2);
    table.Release(2);
    EXPECT_EQ(table.MostRecentlyActivated(), 3);
    table.Exchange(3, 1);
    EXPECT_EQ(table.Slot(1).window.data(), &w3);
    EXPECT_EQ(table.MostRecentlyActivated(), 1);
}
