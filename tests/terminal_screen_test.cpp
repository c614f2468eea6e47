// The terminal's screen model, fed byte by byte: the ring, row, column and
// drawing position, and what it draws.
#include "support/FakeChannel.h"
#include "core/link/TerminalScreen.h"

#include "support/ScreenWindow.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kel {
namespace {

// Records every drawing call as text.
struct RecordingSurface : ScreenSurface {
    // QString prints a whole double without decimals, so a position of 16.0 is recorded as 16 and
    // the expected strings can be written as plain integers.
    QStringList calls;
    QString drawn;  // every character drawn, in order
    void ClearSurface() override { calls << QStringLiteral("clear"); }
    void DrawText(double x, double y, const QString& text) override {
        calls << QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
        drawn += text;
    }
    void DrawCursor(double x, double y, bool shown) override {
        calls << QStringLiteral("cursor %1,%2 %3").arg(x).arg(y).arg(shown ? "on" : "off");
    }
};

// Joins a screen to the recording surface and counts its yield and bell callbacks. Each test
// starts at row 0, column 0 of a cleared 80 by 25 window with an empty call list. Characters in
// this window are 8 wide and 16 high, which gives the positions expected below.
struct ScreenFixture : ::testing::Test {
    TerminalScreen screen;
    RecordingSurface surface;
    int yields = 0;
    int bells = 0;
    ScreenFixture() {
        screen.SetSurface(&surface);
        screen.yield = [this] { ++yields; };
        screen.bell = [this] { ++bells; };
        Resize(80, 25);
    }
    // A new window size, then a cleared screen as opening the channel leaves it.
    void Resize(int columns, int rows) {
        // The order matters: measuring and clearing draw on the surface themselves, so the call
        // list is emptied last. Otherwise their "clear" entries would turn up in every exact
        // comparison of calls.
        screen.MeasureScreen(test::CharacterWindow(columns, rows));
        screen.ClearScreen();
        surface.calls.clear();
    }
    // Trims both ends, so a wrap indent or a leading blank is lost here. Tests that care about
    // exact columns read ScreenLine instead.
    QString Line(int i) const { return screen.ScreenLine(i).trimmed(); }
};

TEST_F(ScreenFixture, MeasuringRedrawsWithTheCurrentLineAtTheBottom) {
    screen.DrawReceived("top\r\nnow");
    surface.calls.clear();
    // Four rows start at 0, 16, 32 and 48. The line being written goes to 48 and the one before it
    // to 32, although they stood at 16 and 0 before the new measurement.
    screen.MeasureScreen(test::CharacterWindow(40, 4));
    EXPECT_EQ(surface.calls, (QStringList{"clear", "text 0,32 top", "text 0,48 now"}));
    EXPECT_EQ(screen.Y(), 48);
    EXPECT_EQ(screen.X(), 24);  // x is kept
}

TEST_F(ScreenFixture, MeasuresRowsColumnsAndCapacity) {
    EXPECT_EQ(screen.ScreenRows(), 25);
    EXPECT_EQ(screen.ScreenColumns(), 80);
    EXPECT_EQ(screen.ScreenCapacity(), 2000);
    // The ring lines are 400 blanks long whatever the window width. Here 80 columns by 25 rows
    // give the capacity of 2000, which does not depend on that length.
    for (int i = 0; i < TerminalScreen::kLineCount; ++i)
        ASSERT_EQ(screen.ScreenLine(i), QString(400, QLatin1Char(' ')));
}

TEST_F(ScreenFixture, LettersThenCarriageReturnAndLineFeed) {
    screen.DrawReceived("AB\r\n");
    EXPECT_EQ(screen.ScreenLine(0).left(3), QStringLiteral("AB "));
    EXPECT_EQ(screen.ScreenRow(), 1);
    EXPECT_EQ(screen.ScreenColumn(), 0);
    EXPECT_EQ(screen.X(), 0);
    EXPECT_EQ(screen.Y(), 16);
    EXPECT_EQ(screen.ScreenLine(1), QString(400, QLatin1Char(' ')));
    EXPECT_EQ(surface.calls, (QStringList{"text 0,0 A", "text 8,0 B"}));
}

TEST_F(ScreenFixture, HighBitIsMaskedOff) {
    // 193 is 128 + 65, and 65 is the letter A. Both the drawn text and the stored text must have
    // the bit removed.
    screen.DrawReceived(QByteArray(1, char(193)));
    EXPECT_EQ(surface.drawn, QStringLiteral("A"));
    EXPECT_EQ(screen.ScreenLine(0)[0], QLatin1Char('A'));
    EXPECT_EQ(screen.ScreenColumn(), 1);
    // 138 = 128 + 10 is a line feed.
    screen.DrawReceived(QByteArray(1, char(138)));
    EXPECT_EQ(screen.ScreenRow(), 1);
}

TEST_F(ScreenFixture, The81stCharacterWrapsAfterTwoWidthsOfIndent) {
    QByteArray line(80, 'x');
    // The first 80 characters fill the row without wrapping; the next one causes the wrap. Y is
    // then stored in column 2 and drawn at 2 * 8 = 16, which leaves the column at 3 and x at 24.
    line += 'Y';
    screen.DrawReceived(line);
    EXPECT_EQ(screen.ScreenLine(0).left(80), QString(80, QLatin1Char('x')));
    EXPECT_EQ(screen.ScreenRow(), 1);
    EXPECT_EQ(screen.ScreenColumn(), 3);
    EXPECT_EQ(screen.ScreenLine(1).left(4), QStringLiteral("  Y "));
    EXPECT_EQ(surface.calls.last(), QStringLiteral("text 16,16 Y"));
    EXPECT_EQ(screen.X(), 24);
    EXPECT_EQ(screen.Y(), 16);
}

TEST_F(ScreenFixture, FormFeedClearsWindowAndRing) {
    screen.DrawReceived("one\r\ntwo\r\nthr");
    surface.calls.clear();
    screen.DrawReceived("\f");
    EXPECT_EQ(surface.calls, (QStringList{"clear"}));
    EXPECT_EQ(screen.ScreenRow(), 0);
    EXPECT_EQ(screen.X(), 0);
    EXPECT_EQ(screen.Y(), 0);
    for (int i = 0; i < TerminalScreen::kLineCount; ++i) ASSERT_EQ(Line(i), QString());
    // What follows is stored where it is drawn, at the left edge.
    screen.DrawReceived("Z");
    EXPECT_EQ(screen.ScreenLine(0)[0], QLatin1Char('Z'));
    EXPECT_EQ(surface.calls.last(), QStringLiteral("text 0,0 Z"));
}

TEST_F(ScreenFixture, HomeMovesToTopLeftWithoutClearing) {
    screen.DrawReceived("one\r\ntwo");
    surface.calls.clear();
    // Vertical tab resets x, y and the column but not the ring row, so from here on the drawing
    // row and the ring row no longer match.
    screen.DrawReceived("\x0b");
    EXPECT_TRUE(surface.calls.isEmpty());
    EXPECT_EQ(screen.X(), 0);
    EXPECT_EQ(screen.Y(), 0);
    EXPECT_EQ(screen.ScreenColumn(), 0);
    EXPECT_EQ(screen.ScreenRow(), 1);  // the ring row is left alone
    EXPECT_EQ(Line(0), QStringLiteral("one"));
    EXPECT_EQ(Line(1), QStringLiteral("two"));
}

TEST_F(ScreenFixture, BackspaceAtColumnZeroDoesNothingElsewhereMovesLeftWithoutErasing) {
    screen.DrawReceived("\b");
    EXPECT_EQ(screen.ScreenColumn(), 0);
    EXPECT_EQ(screen.X(), 0);
    // A backspace that has nothing to move over must return before it yields.
    EXPECT_EQ(yields, 0);
    screen.DrawReceived("abc\b");
    EXPECT_EQ(screen.ScreenColumn(), 2);
    EXPECT_EQ(screen.X(), 16);
    EXPECT_EQ(Line(0), QStringLiteral("abc"));
    screen.DrawReceived("Z");
    EXPECT_EQ(Line(0), QStringLiteral("abZ"));
    EXPECT_EQ(surface.calls.last(), QStringLiteral("text 16,0 Z"));
}

TEST_F(ScreenFixture, BackspaceUsesTheDrawnWidthOfTheLine) {
    ScreenMetrics m = test::CharacterWindow(80, 25);
    // The text is measured at 10 per character while the character width stays 8. After the
    // backspace x must be the measured width of "abc", 3 * 10 = 30; subtracting one character
    // width from the old x would give another result.
    m.textWidth = [](const QString& t) { return t.size() * 10.0; };
    screen.MeasureScreen(m);
    screen.DrawReceived("abcd\b");
    EXPECT_EQ(screen.X(), 30);
}

TEST_F(ScreenFixture, CursorUpAtTheTopLeavesYAtZeroAndWrapsTheRow) {
    // Going up from ring row 0 wraps to 79, the last of the 80 lines, while y stops at 0. The two
    // line feeds that follow take the row through 0 to 1 and y to 32, and the second cursor up
    // brings them back to 0 and 16.
    screen.DrawReceived("\x1e");
    EXPECT_EQ(screen.Y(), 0);
    EXPECT_EQ(screen.ScreenRow(), 79);
    screen.DrawReceived("\n\n\x1e");
    EXPECT_EQ(screen.Y(), 16);
    EXPECT_EQ(screen.ScreenRow(), 0);
}

TEST_F(ScreenFixture, CursorRightAdvancesWithoutDrawing) {
    screen.DrawReceived("a\x1c");
    EXPECT_EQ(screen.ScreenColumn(), 2);
    EXPECT_EQ(screen.X(), 16);
    EXPECT_EQ(surface.drawn, QStringLiteral("a"));
}

TEST_F(ScreenFixture, BellRingsAndOtherControlsAreIgnored) {
    // The bytes after the bell include a tab (9) and an escape (27). Neither moves the column nor
    // draws, so a tab does not advance to a tab stop.
    screen.DrawReceived(QByteArray("\x07\x01\x09\x1b\x1f", 5));
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(screen.ScreenColumn(), 0);
    EXPECT_TRUE(surface.calls.isEmpty());
}

TEST_F(ScreenFixture, AFullWindowScrollsByRedrawingTheLastLines) {
    Resize(20, 3);
    // L4 has already scrolled the three-line window once, so the list is emptied before the line
    // end under test. The blank new line causes no text call.
    screen.DrawReceived("L1\r\nL2\r\nL3\r\nL4");
    surface.calls.clear();
    screen.DrawReceived("\r\n");
    // The window holds three lines: L3, L4 and the new blank bottom line.
    EXPECT_EQ(surface.calls, (QStringList{"clear", "text 0,0 L3", "text 0,16 L4"}));
    EXPECT_EQ(screen.Y(), 32);
    EXPECT_EQ(screen.ScreenRow(), 4);
}

TEST_F(ScreenFixture, ABacklogLargerThanTheScreenDrawsOnlyItsLastScreenful) {
    Resize(50, 1);  // capacity 50, one line
    QByteArray backlog;
    // 70 digits against a capacity of 50: the first 20 are left out of the drawing but still reach
    // onReceived. The remaining 50 exactly fill the line, so the column stands at 50 and the wrap
    // has not happened yet.
    for (int i = 0; i < 70; ++i) backlog += char('0' + i % 10);
    FakeChannel channel;
    channel.Feed(backlog);
    QByteArray captured;
    screen.onReceived = [&](const QByteArray& b) { captured += b; };
    screen.ShowReceived(channel);
    EXPECT_EQ(captured, backlog);  // the capture sees every byte
    EXPECT_EQ(surface.drawn, QString::fromLatin1(backlog.right(50)));
    EXPECT_EQ(Line(0), QString::fromLatin1(backlog.right(50)));
    EXPECT_EQ(screen.ScreenColumn(), 50);
    EXPECT_EQ(channel.InputCount(), 0);
}

TEST_F(ScreenFixture, ACarriageReturnWhileMoreThanAScreenfulWaitsEndsTheBatch) {
    Resize(10, 5);  // capacity 50
    FakeChannel channel;
    channel.Feed(QByteArray(60, 'w'));
    // The 60 bytes waiting in the channel exceed the capacity of 50, so the carriage return stops
    // the drawing. "cd" is not drawn, and the column stays at 2 instead of going back to 0.
    screen.DrawReceived("ab\rcd", &channel);
    EXPECT_EQ(Line(0), QStringLiteral("ab"));
    EXPECT_EQ(screen.ScreenColumn(), 2);
}

TEST_F(ScreenFixture, CursorBlinksEverySixTicksAndTheErrorLabelCountsDown) {
    QList<bool> label;
    screen.onSerialErrorShown = [&](bool shown) { label << shown; };
    screen.ShowSerialError();
    // The cursor can blink without a channel, hence the null pointer. Five ticks change nothing
    // and the sixth shows the cursor.
    for (int i = 0; i < 5; ++i) screen.TimerTick(nullptr);
    EXPECT_TRUE(surface.calls.isEmpty());
    screen.TimerTick(nullptr);
    EXPECT_EQ(surface.calls, (QStringList{"cursor 0,0 on"}));
    EXPECT_TRUE(screen.CursorShown());
    for (int i = 0; i < 6; ++i) screen.TimerTick(nullptr);
    EXPECT_FALSE(screen.CursorShown());
    EXPECT_EQ(screen.ErrorTicks(), 1);
    // Ticks 13 to 24 use up the last count. The callback has then reported the label shown once
    // and hidden once, with no repeat at zero.
    for (int i = 0; i < 12; ++i) screen.TimerTick(nullptr);
    EXPECT_EQ(screen.ErrorTicks(), 0);
    EXPECT_EQ(label, (QList<bool>{true, false}));
}

TEST_F(ScreenFixture, DrawingACharacterHidesTheCursorFirst) {
    // Six ticks leave the cursor showing, so the letter has something to hide. The hiding must
    // come first and at the old position, before the letter is drawn there.
    for (int i = 0; i < 6; ++i) screen.TimerTick(nullptr);
    surface.calls.clear();
    screen.DrawReceived("k");
    EXPECT_EQ(surface.calls, (QStringList{"cursor 0,0 off", "text 0,0 k"}));
    EXPECT_FALSE(screen.CursorShown());
}

TEST_F(ScreenFixture, StoppedTimerNeitherBlinksNorReads) {
    FakeChannel channel;
    channel.Feed("abc");
    screen.ComInputTimerRunning = false;
    // Twelve ticks would be enough for two blinks if the timer were running. Once it runs again, a
    // single tick reads all three waiting bytes.
    for (int i = 0; i < 12; ++i) screen.TimerTick(&channel);
    EXPECT_EQ(channel.InputCount(), 3);
    EXPECT_TRUE(surface.calls.isEmpty());
    screen.ComInputTimerRunning = true;
    screen.TimerTick(&channel);
    EXPECT_EQ(Line(0), QStringLiteral("abc"));
}

TEST_F(ScreenFixture, ReceivedAnswerLinesForTheCompileEngine) {
    for (char c : QByteArray("WORDS ok")) screen.StoreReceivedChar(c);
    EXPECT_TRUE(surface.calls.isEmpty());  // stored, not drawn
    EXPECT_EQ(screen.ScreenColumn(), 8);
    EXPECT_EQ(screen.EndReceivedLine(), QStringLiteral("WORDS ok"));
    // The whole line is drawn in one call at its end, unlike DrawReceived, which draws character
    // by character.
    EXPECT_EQ(surface.calls, (QStringList{"text 0,0 WORDS ok"}));
    EXPECT_EQ(screen.ScreenRow(), 1);
    EXPECT_EQ(screen.ScreenColumn(), 0);
    EXPECT_EQ(screen.Y(), 16);
}

TEST_F(ScreenFixture, AnAnswerLineAtTheBottomClearsTheScreen) {
    Resize(20, 2);
    // Puts the drawing position on the bottom line of the two-line window; the ring row is still
    // 0. Ending the line there clears the surface without redrawing older lines, and writing goes
    // on at y 16 and ring row 1.
    screen.SetPosition(0, 16);
    screen.StoreReceivedChar('x');
    surface.calls.clear();
    EXPECT_EQ(screen.EndReceivedLine(), QStringLiteral("x"));
    EXPECT_EQ(surface.calls, (QStringList{"text 0,16 x", "clear"}));
    EXPECT_EQ(screen.ScreenRow(), 1);
    EXPECT_EQ(screen.Y(), 16);
}

TEST_F(ScreenFixture, LineLengthLimitKeepsTheColumnAt400) {
    // The window must be wider than the 400 cells of a ring line, or the text would wrap before
    // reaching the limit. Past the limit the column stays put and the newest character ends up in
    // the last cell, index 399.
    Resize(1000, 5);
    screen.DrawReceived(QByteArray(400, 'a') + "bc");
    EXPECT_EQ(screen.ScreenColumn(), 400);
    EXPECT_EQ(screen.ScreenLine(0)[399], QLatin1Char('c'));
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// Whatever the window's height, even one that is no whole number of lines,
// the line being written lies wholly inside the drawing area: after answers
// (line feeds) and after the compile engine's own line ends.
TEST_F(ScreenFixture, TheLineBeingWrittenIsAlwaysWhollyVisible) {
    // Apart from 400, none of these heights is a multiple of 16. At 47, for example, a line
    // starting at 32 would end at 48 and be cut off by one unit.
    for (const double height : {16.0 * 25, 100.0, 173.0, 47.0, 33.0}) {
        SCOPED_TRACE(height);
        ScreenMetrics m = test::CharacterWindow(80, 25);
        m.areaHeight = height;
        screen.MeasureScreen(m);
        screen.ClearScreen();
        // Forty lines are more than the tallest window holds, so every height is driven past its
        // bottom edge.
        for (int i = 0; i < 40; ++i) {
            screen.DrawReceived(QByteArray("line ") + QByteArray::number(i) + "\r\n");
            EXPECT_LE(screen.Y() + m.charHeight, height) << "after line " << i;
        }
        screen.DrawReceived(" ok");
        EXPECT_LE(screen.Y() + m.charHeight, height);
        EXPECT_EQ(Line(screen.ScreenRow()), QStringLiteral("ok"));
        // The first call ends the " ok" line and the others end empty ones. This line end clears a
        // full window instead of scrolling it, so it needs its own check of the bottom edge.
        for (int i = 0; i < 10; ++i) {
            screen.EndReceivedLine();
            EXPECT_LE(screen.Y() + m.charHeight, height) << "after answer line " << i;
        }
    }
}

}  // namespace
}  // namespace kel
