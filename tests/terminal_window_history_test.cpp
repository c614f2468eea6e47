// The terminal window offscreen with what every terminal has: scrolling back
// with the wheel and the scroll bar, selecting and copying with the mouse,
// pasting, and recalling the lines sent, on an in-memory channel and on
// kelsim behind a pseudo-terminal.
#include "core/base/IniFile.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"
#include "core/link/TerminalScreen.h"
#include "gui/link/LinkHub.h"
#include "gui/link/TerminalWindow.h"
#include "sim/SimProcess.h"
#include "support/FakeChannel.h"
#include "support/LinkTestSupport.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace kel::gui {
namespace {

struct HistoryWindow : ::testing::Test {
    QTemporaryDir settingsFolder;
    Program program;
    test::RecordingPrompter prompter;
    FakeChannel channel;
    TerminalScreen screen;
    Link link{program, &channel, &screen};
    std::unique_ptr<TerminalWindow> window;

    HistoryWindow() {
        program.prompter = &prompter;
        program.derived.WindowsFolder = settingsFolder.path() + QLatin1Char('/');
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("1000");
        OpenWindow();
        screen.ClearScreen();
    }
    // A new window, as after closing the terminal or starting the program again.
    void OpenWindow() {
        window.reset();
        window = std::make_unique<TerminalWindow>(program, link, channel, screen, nullptr);
        window->resize(640, 400);
        window->show();
        QApplication::processEvents();
    }
    // Received lines, drawn a screenful at most at a time as the timer does.
    void Receive(const QList<QByteArray>& lines) {
        QByteArray batch;
        for (const QByteArray& line : lines) {
            if (batch.size() + line.size() + 2 > screen.ScreenCapacity()) {
                channel.Feed(batch);
                window->Tick();
                batch.clear();
            }
            batch += line + "\r\n";
        }
        channel.Feed(batch);
        window->Tick();
    }
    double CellWidth() const { return screen.Metrics().charWidth; }
    double CellHeight() const { return screen.Metrics().charHeight; }
    QPoint CellPoint(int column, int row) const {
        return QPoint(int(column * CellWidth() + 1), int((row + 0.5) * CellHeight()));
    }
    // The characters a row of the window shows, counted from its pixels: the
    // cell after the last one holding any text colour.
    int ShownLength(int row) {
        const QImage image = window->grab().toImage();
        const QRgb back = window->TerminalBackColour().rgb();
        const int top = int(row * CellHeight()), bottom = int((row + 1) * CellHeight()) - 1;
        int last = -1;
        for (int x = 0; x < window->drawingArea().width(); ++x)
            for (int y = top; y <= bottom; ++y)
                if (image.pixel(x, y) != back) last = x;
        return last < 0 ? 0 : int(last / CellWidth()) + 1;
    }
    void Wheel(int delta) {
        QWheelEvent event(QPointF(100, 100), window->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(window.get(), &event);
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(window.get(), to);
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to);
    }
};

// Line n is n % 37 + 1 characters long, so the length of a row tells which
// line it shows.
QList<QByteArray> NumberedLengths(int count) {
    QList<QByteArray> lines;
    for (int n = 0; n < count; ++n) lines << QByteArray(n % 37 + 1, '#');
    return lines;
}

TEST_F(HistoryWindow, TheWheelAndTheScrollBarBringBackLinesThatScrolledOut) {
    Receive(NumberedLengths(300));
    const int rows = screen.ScreenRows();
    ASSERT_GT(rows, 5);
    QScrollBar* bar = window->scrollBar();
    ASSERT_TRUE(bar->isVisible());
    // 300 lines kept and the empty current line at the bottom.
    EXPECT_EQ(bar->maximum(), 301 - rows);
    EXPECT_EQ(bar->value(), bar->maximum());
    const int topLine = 301 - rows;  // the line in the top row at the bottom of the view
    EXPECT_EQ(ShownLength(0), topLine % 37 + 1);

    Wheel(120);  // one notch up: three lines
    EXPECT_EQ(window->LinesBack(), 3);
    EXPECT_EQ(bar->value(), bar->maximum() - 3);
    EXPECT_EQ(ShownLength(0), (topLine - 3) % 37 + 1);
    EXPECT_EQ(ShownLength(rows - 1), (299 - 2) % 37 + 1);
    Wheel(-40);  // a third of a notch down: one line
    EXPECT_EQ(window->LinesBack(), 2);

    bar->setValue(bar->maximum() - 100);
    EXPECT_EQ(window->LinesBack(), 100);
    EXPECT_EQ(ShownLength(0), (topLine - 100) % 37 + 1);
    bar->setValue(0);  // the oldest line at the top
    EXPECT_EQ(ShownLength(0), 1);
    EXPECT_EQ(ShownLength(1), 2);
    Wheel(1200);  // no further than the oldest line
    EXPECT_EQ(window->LinesBack(), bar->maximum());
}

TEST_F(HistoryWindow, TheBarFollowsEveryLineAtOnceAndIsPaintedAgainSoonAfter) {
    // Line by line, as a compilation draws its answers.
    QScrollBar* bar = window->scrollBar();
    const int rows = screen.ScreenRows();
    for (int n = 0; n < 3 * rows; ++n) {
        channel.Feed("ok\r\n");
        window->Tick();
        ASSERT_EQ(bar->maximum(), std::max(0, n + 2 - rows)) << n;
        ASSERT_EQ(bar->value(), bar->maximum());
    }
    // A scroll by the user is painted at once, with whatever waited.
    Wheel(120);
    EXPECT_TRUE(bar->updatesEnabled());
    EXPECT_EQ(bar->value(), bar->maximum() - 3);
    // Otherwise the event loop paints what waited.
    for (int n = 0; n < 3; ++n) {
        channel.Feed("ok\r\n");
        window->Tick();
    }
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->updatesEnabled(); }, 10000));
}

TEST_F(HistoryWindow, NewOutputReturnsTheViewToTheBottom) {
    Receive(NumberedLengths(100));
    Wheel(360);
    ASSERT_EQ(window->LinesBack(), 9);
    window->Tick();  // nothing received: the view stays
    EXPECT_EQ(window->LinesBack(), 9);
    channel.Feed("ok");
    window->Tick();
    EXPECT_EQ(window->LinesBack(), 0);
    EXPECT_EQ(window->scrollBar()->value(), window->scrollBar()->maximum());
    EXPECT_EQ(ShownLength(screen.ScreenRows() - 1), 2);
}

TEST_F(HistoryWindow, TenThousandLinesBackTheOldestKeptLineCanBeSelectedAndCopied) {
    QList<QByteArray> lines;
    for (int n = 1; n <= 10050; ++n) lines << "line " + QByteArray::number(n);
    Receive(lines);
    window->ScrollLines(20000);
    EXPECT_EQ(window->scrollBar()->value(), 0);
    EXPECT_EQ(window->LinesBack(), 10001 - screen.ScreenRows());
    Drag(CellPoint(0, 0), CellPoint(7, 0));
    EXPECT_EQ(window->SelectedText(), QStringLiteral("line 51"));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line 51"));
    EXPECT_TRUE(channel.writes.isEmpty());  // the copy keys are not sent
}

TEST_F(HistoryWindow, TheMouseSelectsAcrossLinesAndTheSelectionIsShownAndOffered) {
    Receive({": SQUARE DUP * ;", "5 SQUARE . 25 ok"});
    QApplication::clipboard()->clear();
    const int before = ShownLength(3);
    EXPECT_EQ(before, 0);
    Drag(CellPoint(2, 0), CellPoint(9, 1));
    EXPECT_EQ(window->SelectedText(), QStringLiteral("SQUARE DUP * ;\n5 SQUARE"));
    // The selected cells are shown inverted, the blank ones after the text too.
    EXPECT_GT(ShownLength(0), 16);
    // Selecting is the primary selection: the middle button pastes it.
    EXPECT_EQ(window->PrimarySelectionText(), QStringLiteral("SQUARE DUP * ;\n5 SQUARE"));
    // The context menu's copy.
    ASSERT_NE(window->copyAction(), nullptr);
    EXPECT_EQ(window->copyAction()->objectName(), QStringLiteral("mnuTermCopy"));
    window->copyAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("SQUARE DUP * ;\n5 SQUARE"));
    // A click without a drag selects nothing.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, CellPoint(3, 1));
    EXPECT_EQ(window->SelectedText(), QString());
}

TEST_F(HistoryWindow, EveryPasteKeyTypesTheClipboardThroughThePacedSend) {
    QApplication::clipboard()->setText(QStringLiteral("1 2 +"));
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(channel.Written(), QByteArray("1 2 +"));
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(channel.Written(), QByteArray("1 2 +1 2 +"));
    ASSERT_NE(window->pasteAction(), nullptr);
    EXPECT_EQ(window->pasteAction()->objectName(), QStringLiteral("mnuTermPaste"));
    window->pasteAction()->trigger();
    EXPECT_EQ(channel.Written(), QByteArray("1 2 +1 2 +1 2 +"));
    // The middle button pastes what was selected last.
    Receive({"DUP *"});
    Drag(CellPoint(0, 0), CellPoint(5, 0));
    channel.writes.clear();
    QTest::mouseClick(window.get(), Qt::MiddleButton, Qt::NoModifier, CellPoint(20, 5));
    EXPECT_EQ(channel.Written(), QByteArray("DUP *"));
    // What was pasted is part of the typed line the recall erases.
    EXPECT_EQ(window->Recall().TypedLine(), QStringLiteral("1 2 +1 2 +1 2 +DUP *"));
}

TEST_F(HistoryWindow, NothingIsPastedWhileACompilationReadsTheAnswers) {
    QApplication::clipboard()->setText(QStringLiteral("A\nB\n"));
    screen.ComInputTimerRunning = false;  // as the compile engine leaves it
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(channel.writes.isEmpty());
    screen.ComInputTimerRunning = true;
    channel.responder = FakeChannel::AnswerOk;
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(channel.Written(), QByteArray("A\rB\r"));
    EXPECT_FALSE(window->Pasting());
    EXPECT_EQ(window->Recall().Lines(), (QStringList{"A", "B"}));
}

TEST_F(HistoryWindow, UpAndDownEraseTheTypedLineWithBackspacesAndSendTheRecalledLine) {
    QTest::keyClicks(window.get(), QStringLiteral("1 2 + ."));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClicks(window.get(), QStringLiteral("WORDS"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClicks(window.get(), QStringLiteral("DUPP"));
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(channel.Written(), QByteArray("\b\b\bWORDS"));
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(channel.Written(), QByteArray("\b\b\b\b\b1 2 + ."));
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Up);  // nothing older
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_EQ(channel.Written(), QByteArray("\b\b\b\b\b\b\bWORDS"));
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Down);  // past the newest: erased
    EXPECT_EQ(channel.Written(), QByteArray("\b\b\b\b\b"));
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Down);
    EXPECT_TRUE(channel.writes.isEmpty());
}

TEST_F(HistoryWindow, TheLinesSentAreRecalledInTheNextWindowUpToTheNewestHundred) {
    for (int i = 1; i <= 105; ++i) {
        QTest::keyClicks(window.get(), QStringLiteral("%1 .").arg(i));
        QTest::keyClick(window.get(), Qt::Key_Return);
    }
    OpenWindow();
    EXPECT_EQ(window->Recall().Lines().size(), 100);
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(channel.Written(), QByteArray("105 ."));
    for (int i = 0; i < 99; ++i) QTest::keyClick(window.get(), Qt::Key_Up);
    channel.writes.clear();
    QTest::keyClick(window.get(), Qt::Key_Up);  // the 101st line back was not kept
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(window->Recall().TypedLine(), QStringLiteral("6 ."));
    // The file lies in the settings folder.
    EXPECT_TRUE(QFile::exists(settingsFolder.path() + QStringLiteral("/KEL-PC.HIS")));
}

// The terminal of the main window's link hub on kelsim: pasted lines are
// answered one by one by the board, and recalled lines are answered again.
struct KelsimTerminal : ::testing::Test {
    QTemporaryDir settingsFolder;
    Program program;
    test::RecordingPrompter prompter;
    sim::SimProcess sim;
    QMdiArea mdi;
    std::unique_ptr<LinkHub> hub;
    TerminalWindow* window = nullptr;

    void SetUp() override {
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
            << sim.Problem().toStdString();
        program.prompter = &prompter;
        program.derived.WindowsFolder = settingsFolder.path() + QLatin1Char('/');
        program.yield = [] { QApplication::processEvents(); };
        program.settings.ComputerType = QStringLiteral("4810ANS");
        program.settings.CommPort = QStringLiteral("COM1");
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("5000");
        program.WriteSettings();
        ASSERT_TRUE(test::MapSerialPort(program.SettingsFilePath(), 1, sim.PtyPath()));
        mdi.resize(900, 700);
        mdi.show();
        hub = std::make_unique<LinkHub>(program, &mdi);
        window = hub->EnsureTerminal();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(hub->connection().IsConnected());
    }
    QStringList Kept() const {
        QStringList lines;
        const Scrollback& history = hub->screen().History();
        for (int n = 0; n < history.Count(); ++n) lines << history.Line(n, QString());
        return lines;
    }
    // Waits for a kept line that starts with `start`.
    bool KeptLineStarting(const QString& start) {
        return test::RunUntil([&] {
            for (const QString& line : Kept())
                if (line.startsWith(start)) return true;
            return false;
        });
    }
};

TEST_F(KelsimTerminal, PastedLinesAreAnsweredOneByOneAndRecalledLinesAgain) {
    window->PasteText(QStringLiteral(": SQ DUP * ;\n5 SQ .\n7 SQ ."));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // Every pasted line was answered by the board on the line of its echo,
    // in order (that each waits for its reply is shown on the in-memory board).
    const QStringList kept = Kept();
    const int define = static_cast<int>(kept.indexOf(QRegularExpression("^: SQ DUP \\* ; +ok$")));
    ASSERT_GE(define, 0) << kept.join('|').toStdString();
    ASSERT_GT(kept.size(), define + 1);
    EXPECT_TRUE(kept[define + 1].startsWith(QStringLiteral("5 SQ . 25 "))) << kept.join('|').toStdString();
    // The last piece was typed without a line end: Enter sends it.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(KeptLineStarting(QStringLiteral("7 SQ . 49 "))) << Kept().join('|').toStdString();
    // Up brings back the last line, Up again the one before, each time
    // taking back what the board holds of the typed line; Enter sends it.
    QTest::keyClicks(window, QStringLiteral("JUNK"));
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Return);
    test::RunUntil([&] { return Kept().count(QStringLiteral("5 SQ . 25 ok")) >= 2 ||
                                Kept().filter(QRegularExpression("^5 SQ \\. 25 ")).size() >= 2; });
    EXPECT_EQ(Kept().filter(QRegularExpression("^5 SQ \\. 25 ")).size(), 2)
        << Kept().join('|').toStdString();
    EXPECT_EQ(window->Recall().Lines(),
              (QStringList{": SQ DUP * ;", "5 SQ .", "7 SQ .", "5 SQ ."}));
}

}  // namespace
}  // namespace kel::gui
