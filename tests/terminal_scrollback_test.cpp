// The terminal's scrollback: which lines the screen keeps beyond its ring,
// the limit, and the view and selection arithmetic the window uses.
#include "core/link/Scrollback.h"
#include "core/link/TerminalScreen.h"

#include "support/ScreenWindow.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

QStringList Kept(const Scrollback& history) {
    QStringList lines;
    for (int n = 0; n < history.Count(); ++n) lines << history.Line(n, QString());
    return lines;
}

struct ScrollbackScreen : ::testing::Test {
    TerminalScreen screen;
    ScrollbackScreen() {
        screen.MeasureScreen(test::CharacterWindow(40, 5));
        screen.ClearScreen();
    }
};

TEST_F(ScrollbackScreen, KeepsEveryFinishedLineAsTheBoardLeftIt) {
    struct Case {
        const char* received;
        QStringList kept;
        const char* current;
    };
    const Case cases[] = {
        {"AB\r\nCD\r\n", {"AB", "CD"}, ""},
        {"half", {}, "half"},
        {"12345\rab\r\n", {"ab345"}, ""},        // a carriage return writes over the line
        {"DUPP\b .\r\n", {"DUP ."}, ""},
        {"top\r\nnow\f", {"top", "now"}, ""},    // a clear keeps the line it removes
        {"\r\n\r\nX", {"", ""}, "X"},            // empty lines are lines too
        {"\f\f", {}, ""},                        // an empty screen cleared keeps nothing
        {"0123456789012345678901234567890123456789WRAP\r\n",
         {"0123456789012345678901234567890123456789", "  WRAP"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        TerminalScreen fresh;
        fresh.MeasureScreen(test::CharacterWindow(40, 5));
        fresh.ClearScreen();
        fresh.DrawReceived(c.received);
        EXPECT_EQ(Kept(fresh.History()), c.kept);
        EXPECT_EQ(fresh.CurrentLineText(), QString::fromLatin1(c.current));
    }
}

TEST_F(ScrollbackScreen, KeepsTheNewestTenThousandLinesWhileTheRingStaysAtEighty) {
    QByteArray received;
    for (int i = 1; i <= 10050; ++i) received += "line " + QByteArray::number(i) + "\r\n";
    // Fed in pieces no larger than the window, as the terminal draws them.
    for (int at = 0; at < received.size(); at += 150) screen.DrawReceived(received.mid(at, 150));
    const Scrollback& history = screen.History();
    ASSERT_EQ(history.Count(), Scrollback::kDefaultLimit);
    EXPECT_EQ(history.Dropped(), 50);
    EXPECT_EQ(history.Line(0, QString()), QStringLiteral("line 51"));
    EXPECT_EQ(history.Line(9999, QString()), QStringLiteral("line 10050"));
    // The ring is untouched: the line before the current one is the last received.
    EXPECT_EQ(screen.ScreenLine(screen.ScreenRow() - 1).trimmed(), QStringLiteral("line 10050"));
    EXPECT_EQ(TerminalScreen::kLineCount, 80);
}

TEST_F(ScrollbackScreen, AnswerLinesOfTheCompileAreKeptToo) {
    for (const char c : QByteArray("1 . 1 ok")) screen.StoreReceivedChar(c);
    EXPECT_EQ(screen.EndReceivedLine(), QStringLiteral("1 . 1 ok"));
    for (int i = 0; i < 6; ++i) {  // past the bottom: the screen clears, the lines stay
        screen.StoreReceivedChar(char('a' + i));
        screen.EndReceivedLine();
    }
    EXPECT_EQ(Kept(screen.History()),
              (QStringList{"1 . 1 ok", "a", "b", "c", "d", "e", "f"}));
}

TEST_F(ScrollbackScreen, TheCurrentRowFollowsTheDrawingPosition) {
    EXPECT_EQ(screen.CurrentScreenRow(), 0);
    screen.DrawReceived("a\r\nb\r\n");
    EXPECT_EQ(screen.CurrentScreenRow(), 2);
    screen.DrawReceived("c\r\nd\r\ne\r\nf\r\n");
    EXPECT_EQ(screen.CurrentScreenRow(), 4);  // full: the bottom row
}

TEST(ScrollbackView, TopLineAndTheFurthestBackForAWindow) {
    Scrollback history;
    EXPECT_EQ(history.MostLinesBack(5), 0);
    EXPECT_EQ(history.TopLine(5, 3), -4);  // not even a window full: blank rows above
    for (int i = 0; i < 20; ++i) history.Add(QStringLiteral("L%1").arg(i));
    // 20 kept lines and the current one; a window of 5 rows.
    EXPECT_EQ(history.MostLinesBack(5), 16);
    EXPECT_EQ(history.TopLine(5, 0), 16);
    EXPECT_EQ(history.TopLine(5, 7), 9);
    EXPECT_EQ(history.TopLine(5, 99), 0);   // no further than the oldest line
    EXPECT_EQ(history.TopLine(5, -3), 16);
    EXPECT_EQ(history.Line(20, QStringLiteral("now")), QStringLiteral("now"));
    EXPECT_EQ(history.Line(21, QStringLiteral("now")), QString());
    EXPECT_EQ(history.Line(-1, QStringLiteral("now")), QString());
}

TEST(ScrollbackView, TheLimitDropsTheOldestLines) {
    Scrollback history(3);
    for (const char* line : {"a  ", "b", "c", "d", "e"}) history.Add(QString::fromLatin1(line));
    EXPECT_EQ(Kept(history), (QStringList{"c", "d", "e"}));
    EXPECT_EQ(history.Dropped(), 2);
}

TEST(ScrollbackView, SelectedTextRunsFromOneCellToAnother) {
    Scrollback history;
    history.Add(QStringLiteral(": SQUARE  DUP * ;"));
    history.Add(QStringLiteral(" ok"));
    history.Add(QStringLiteral("5 SQUARE . 25 ok"));
    const QString now = QStringLiteral("WORDS");
    struct Case {
        int fromLine, fromColumn, toLine, toColumn;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, 0, 8, "SQUARE"},
        {0, 10, 0, 2, "SQUARE"},                   // backwards: the same cells
        {0, 10, 2, 1, "DUP * ;\n ok\n5"},
        {2, 11, 3, 3, "25 ok\nWOR"},              // into the line being written
        {1, 0, 1, 40, " ok"},                      // beyond the end of the line
        {2, 10, 2, 11, ""},                        // a space alone is no text
        {4, 0, 5, 10, "\n"},                       // below the current line: blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(history.Text(now, c.fromLine, c.fromColumn, c.toLine, c.toColumn),
                  QString::fromLatin1(c.text));
    }
}

}  // namespace
}  // namespace kel
