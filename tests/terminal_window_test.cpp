// The terminal window offscreen: painting the screen model, the timer, the
// keys, and its life inside the main window's link hub.
#include "support/FakeChannel.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"
#include "core/link/SerialChannel.h"
#include "core/link/TerminalScreen.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "gui/link/PortMenu.h"
#include "gui/link/TerminalWindow.h"
#include "support/LinkTestSupport.h"
#include "support/PseudoTerminal.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace kel::gui {
namespace {

// Program, channel, screen and link are wired together by hand, without a hub, and the tests call
// Tick() themselves. Member order matters: link takes the addresses of the members above it, and
// window, which is handed link, channel, screen and hooks, comes last so that it is destroyed
// before them.
struct WindowFixture : ::testing::Test {
    Program program;
    test::RecordingPrompter prompter;
    FakeChannel channel;
    TerminalScreen screen;
    Link link{program, &channel, &screen};
    TerminalKeyHooks hooks;
    int editorFocus = 0;
    QStringList helpTopics;
    std::unique_ptr<TerminalWindow> window;

    WindowFixture() {
        program.prompter = &prompter;
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("100");
        // The two hooks only record their calls, so a test can count focus requests and compare
        // the topics asked for.
        hooks.focusCurrentEditor = [this] {
            ++editorFocus;
            return true;
        };
        hooks.contextHelp = [this](const QString& topic) { helpTopics << topic; };
        window = std::make_unique<TerminalWindow>(program, link, channel, screen, &hooks);
        window->resize(640, 400);
        window->show();
        // Cleared after the window is shown, so each test starts with the model at the top left
        // and rows can be counted from 0.
        screen.ClearScreen();
    }
    // Counts the pixels not of the background colour in a rectangle of the surface.
    int TextPixels(const QRect& area) const {
        // Reads the surface the window draws into, not the widget on the screen, so no paint event
        // is needed first. QRect's bottom() and right() are inclusive, hence <=. Only the far
        // edges are clipped to the image, so areas must not start at negative coordinates.
        const QImage& img = window->surfaceImage();
        const QRgb back = window->TerminalBackColour().rgb();
        int n = 0;
        for (int y = area.top(); y <= area.bottom() && y < img.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < img.width(); ++x)
                if (img.pixel(x, y) != back) ++n;
        return n;
    }
    // Rounded to whole pixels, so a multiple of it drifts from the real column: at a width of 8.4
    // a cell counts as 8, and column 20 is taken at 160 instead of 168.
    int CellWidth() const { return int(screen.Metrics().charWidth + 0.5); }
    int CellHeight() const { return int(screen.Metrics().charHeight + 0.5); }
};

TEST_F(WindowFixture, NamesCaptionTimerAndLabels) {
    EXPECT_EQ(window->objectName(), QStringLiteral("frmEmulator"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Interactive"));
    EXPECT_EQ(window->comInputTimer()->interval(), 50);
    EXPECT_TRUE(window->comInputTimer()->isActive());
    EXPECT_EQ(window->serialErrorLabel()->text(), QStringLiteral("Serial error"));
    // isVisible() is also false for a child of a hidden window. The fixture has shown the window,
    // so this speaks of the label itself.
    EXPECT_FALSE(window->serialErrorLabel()->isVisible());
    EXPECT_EQ(window->progressLabel()->text(), QStringLiteral("Compilation in progress"));
    // Colours from the settings: white on black by default.
    EXPECT_EQ(window->TerminalTextColour(), QColor(255, 255, 255));
    EXPECT_EQ(window->TerminalBackColour(), QColor(0, 0, 0));
    // The screen is measured from the font and the window size.
    EXPECT_GT(screen.Metrics().charWidth, 0);
    // The scroll bar takes its width from the right of the window.
    EXPECT_EQ(window->drawingArea().width(), 640 - window->scrollBar()->width());
    EXPECT_EQ(screen.ScreenColumns(),
              int(window->drawingArea().width() / screen.Metrics().meanCharWidth));
    EXPECT_EQ(screen.ScreenRows(), int(400 / screen.Metrics().charHeight));
}

TEST_F(WindowFixture, ReceivedTextIsPaintedWhereTheModelPutsIt) {
    channel.Feed("AB\r\n");
    window->Tick();
    EXPECT_EQ(screen.ScreenLine(0).left(2), QStringLiteral("AB"));
    EXPECT_EQ(screen.ScreenRow(), 1);
    EXPECT_EQ(screen.X(), 0);
    EXPECT_EQ(screen.Y(), screen.Metrics().charHeight);
    // The cells are looked up in pixels from the rounded sizes: A in the first cell, B in the
    // second, then twenty cells that must have stayed blank.
    const int w = CellWidth(), h = CellHeight();
    EXPECT_GT(TextPixels(QRect(0, 0, w, h)), 0);  // A
    EXPECT_GT(TextPixels(QRect(w, 0, w, h)), 0);  // B
    EXPECT_EQ(TextPixels(QRect(2 * w, 0, 20 * w, h)), 0);
    EXPECT_EQ(TextPixels(QRect(0, h, 40 * w, h)), 0);  // the next line starts blank
    channel.Feed("\f");
    window->Tick();
    EXPECT_EQ(TextPixels(QRect(0, 0, 40 * w, 2 * h)), 0);  // form feed cleared it
}

// Collects the areas the window is asked to paint.
struct PaintAreas : QObject {
    QRegion painted;
    // Returning false lets the event go on to the window, which still paints itself. The regions
    // add up over all paint events until the filter is removed.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(WindowFixture, WhatADrawingChangesIsPaintedAgainAndNoMore) {
    // Delivers the paints still waiting from showing the window. Left pending, they would be
    // collected below as a repaint of the whole window and break the height limit.
    QApplication::processEvents();
    PaintAreas areas;
    window->installEventFilter(&areas);
    // A deep copy, so what is drawn into the surface later cannot change the picture compared
    // against.
    const QImage blank = window->surfaceImage().copy();
    // An answer line, then the cursor shown after it.
    screen.DrawReceived("12 DUP * . 144  ok\r\n");
    // Six ticks bring the cursor on, as in the blink test below. It stands on the line after the
    // answer, so two rows change.
    for (int i = 0; i < 6; ++i) window->Tick();
    ASSERT_TRUE(screen.CursorShown());
    // Repaints asked for by the drawing arrive through the event loop, so it must run before the
    // filter is taken off.
    QApplication::processEvents();
    window->removeEventFilter(&areas);
    const QImage drawn = window->surfaceImage();
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != blank.pixel(x, y)) {
                ++changed;
                // One direction only: each changed pixel must lie in a painted area. Painting
                // somewhat more is allowed, up to the height checked below.
                EXPECT_TRUE(areas.painted.contains(QPoint(x, y))) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
    // A strip of the lines drawn, not the whole window.
    const QRect bounds = areas.painted.boundingRect();
    EXPECT_LT(bounds.height(), 4 * CellHeight()) << bounds.height();
    // Any part of the drawing area paints what the surface holds there.
    const QRect area = window->drawingArea();
    // The whole area, a small piece that starts off the cell grid, and the strip just repainted,
    // cut to the drawing area.
    for (const QRect part : {area, QRect(3, 2, 57, 19), bounds & area}) {
        // QImage's comparison fails for images of different formats, so the grabbed one is first
        // brought to the surface's format.
        const QImage shown = window->grab(part).toImage().convertToFormat(drawn.format());
        EXPECT_EQ(shown, drawn.copy(part)) << part.x() << "," << part.y() << " " << part.width();
    }
}

TEST_F(WindowFixture, ByteAbove127IsDrawnAsItsLowSevenBits) {
    // 193 is 128 + 65, and 65 is the code of A.
    channel.Feed(QByteArray(1, char(193)));
    window->Tick();
    EXPECT_EQ(screen.ScreenLine(0)[0], QLatin1Char('A'));
    EXPECT_GT(TextPixels(QRect(0, 0, CellWidth(), CellHeight())), 0);
}

TEST_F(WindowFixture, A81CharacterLineWrapsInAn80ColumnWindow) {
    const double cw = screen.Metrics().charWidth;
    // The scroll bar takes its width from the window, so it is added to the 80 columns. Adding 0.5
    // before the cast rounds to the nearest pixel.
    window->resize(int(80 * cw + 0.5) + window->scrollBar()->width(), 400);
    QApplication::processEvents();
    screen.ClearScreen();
    // The wrap below depends on exactly 80 columns, so the test stops here if the font's sizes
    // give another number.
    ASSERT_EQ(screen.ScreenColumns(), 80);
    channel.Feed(QByteArray(80, '=') + "W");
    window->Tick();
    EXPECT_EQ(screen.ScreenRow(), 1);
    // The 80 signs fill columns 0 to 79 and W is the 81st character. The continued line starts
    // with two blanks, so W lands in column 2 and the next column is 3.
    EXPECT_EQ(screen.ScreenColumn(), 3);
    EXPECT_EQ(screen.ScreenLine(1).left(3), QStringLiteral("  W"));
    EXPECT_DOUBLE_EQ(screen.X(), 2 * cw + screen.TextWidth(QStringLiteral("W")));
}

TEST_F(WindowFixture, CursorBlinksOnTheTimer) {
    const int w = CellWidth(), h = CellHeight();
    // The cursor changes state after six ticks: on after the first six, off after the next six. At
    // the timer's 50 ms that is 300 ms each way.
    for (int i = 0; i < 6; ++i) window->Tick();
    EXPECT_TRUE(screen.CursorShown());
    EXPECT_GT(TextPixels(QRect(0, 0, w, h)), 0);  // the underscore
    for (int i = 0; i < 6; ++i) window->Tick();
    EXPECT_FALSE(screen.CursorShown());
    EXPECT_EQ(TextPixels(QRect(0, 0, w, h)), 0);
}

TEST_F(WindowFixture, SerialErrorLabelShowsAndDisappearsAfterTwoBlinks) {
    // No hub connects the screen to the label here, so the test does it.
    screen.onSerialErrorShown = [this](bool shown) { window->ShowSerialErrorLabel(shown); };
    screen.ShowSerialError();
    EXPECT_TRUE(window->serialErrorLabel()->isVisible());
    // Two blinks of six ticks on and six off make 24 ticks. The loop ends early once the label is
    // gone, and its limit keeps a label that stays from hanging the test.
    for (int i = 0; i < 24 && window->serialErrorLabel()->isVisible(); ++i) window->Tick();
    EXPECT_FALSE(window->serialErrorLabel()->isVisible());
}

TEST_F(WindowFixture, KeysAreSentWithoutEcho) {
    QTest::keyClicks(window.get(), QStringLiteral("1 ."));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    // Enter is sent as a carriage return alone, without a line feed, and Backspace as the single
    // byte \b.
    EXPECT_EQ(channel.Written(), QByteArray("1 .\r\b"));
    window->Tick();
    EXPECT_EQ(screen.CurrentLineText(), QString());  // nothing drawn until the board echoes
}

TEST_F(WindowFixture, TabFocusesTheEditorOnlyWhenTabSpacesIsZero) {
    program.settings.TabSpaces = QStringLiteral("0");
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(editorFocus, 1);
    // The setting is changed on the living window, and the next key press must already follow it:
    // the count stays at 1.
    program.settings.TabSpaces = QStringLiteral("4");
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(editorFocus, 1);
    EXPECT_TRUE(channel.writes.isEmpty());  // TAB is never sent
}

TEST_F(WindowFixture, F1OpensTheTopicAndF2HaltsTheBoard) {
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(helpTopics, QStringList{QStringLiteral("interactivewindow")});
    // The board has to answer the halt. The test also expects that no message box appears.
    channel.responder = FakeChannel::AnswerOk;
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::HaltRequested);
    // Five bytes, then two carriage returns, make the seven counted here.
    EXPECT_EQ(channel.Written(), QByteArray("\x03\x11\x1b\x20\x3b\r\r", 7));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(WindowFixture, ABacklogLargerThanTheScreenIsDrawnAsItsLastScreenful) {
    const int capacity = screen.ScreenCapacity();
    ASSERT_GT(capacity, 0);
    QByteArray backlog;
    // The letters repeat every 26 without line ends, so a character's place in the backlog can be
    // told from its letter.
    for (int i = 0; i < capacity + 300; ++i) backlog += char('a' + i % 26);
    QByteArray captured;
    screen.onReceived = [&](const QByteArray& b) { captured += b; };
    channel.Feed(backlog);
    window->Tick();
    // The receive callback gets every byte, even those too old to be drawn.
    EXPECT_EQ(captured, backlog);
    // The first drawn character is the first of the last screenful.
    const QChar first = QLatin1Char(backlog[backlog.size() - capacity]);
    // The backlog is 300 longer than the screen, so index 300 is drawn first: 300 % 26 is 14, the
    // letter o.
    EXPECT_EQ(screen.ScreenLine(0)[0], first);
}

TEST_F(WindowFixture, WhileALinkWaitRunsTheTimerLeavesTheAnswerToIt) {
    bool sawAnswer = false;
    program.yield = [&] {
        // The answer is fed once, from inside the wait, and the tick follows while it is still
        // unread. If the tick took the bytes, WaitForAnswer() would not find them.
        if (channel.input.isEmpty() && !sawAnswer) {
            channel.Feed(" ok\r\n");
            window->Tick();  // a timer tick inside the wait
            sawAnswer = true;
        }
    };
    EXPECT_TRUE(link.WaitForAnswer());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

// The hub inside an MDI area: created by the first use, re-created after close.
struct HubFixture : ::testing::Test {
    Program program;
    test::RecordingPrompter prompter;
    QMdiArea mdi;
    // Declared after mdi, which it is given a pointer to, so the hub is destroyed first.
    std::unique_ptr<LinkHub> hub;
    test::PseudoTerminal com1, com3;
    HubFixture() {
        program.derived.WindowsFolder = test::TestHome();
        program.prompter = &prompter;
        // Link waits call this, so the event loop and its timers keep running during them.
        program.yield = [] { QApplication::processEvents(); };
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("200");
        // Ports 1 and 3 lead to pseudo-terminals whose other ends the tests read and write. They
        // are mapped before the hub exists, so that its first opening finds them.
        test::MapSerialPort(program.SettingsFilePath(), 1, com1.Device());
        test::MapSerialPort(program.SettingsFilePath(), 3, com3.Device());
        mdi.resize(900, 700);
        mdi.show();
        hub = std::make_unique<LinkHub>(program, &mdi);
    }
};

TEST_F(HubFixture, FirstSendCreatesTheTerminalWhichOpensTheChannel) {
    EXPECT_EQ(hub->Terminal(), nullptr);
    hub->link().SendText(QStringLiteral("WORDS"), true);
    ASSERT_NE(hub->Terminal(), nullptr);
    EXPECT_EQ(hub->connection().CheckedPort(), 1);
    // Six bytes: the five letters and the carriage return that the argument true adds. With false,
    // as in the next test, only the text is sent.
    EXPECT_EQ(com1.Receive(6), QByteArray("WORDS\r"));
    ASSERT_EQ(mdi.subWindowList().size(), 1);
    EXPECT_EQ(mdi.subWindowList()[0]->widget()->objectName(), QStringLiteral("frmEmulator"));
}

TEST_F(HubFixture, ClosingTheTerminalClosesTheChannelAndTheNextUseReopensIt) {
    // A QPointer turns null when its object is destroyed, which lets the test see that closing
    // really deleted the window.
    QPointer<TerminalWindow> first = hub->EnsureTerminal();
    ASSERT_TRUE(first);
    EXPECT_TRUE(hub->connection().IsConnected());
    mdi.subWindowList()[0]->close();
    // A deferred deletion waits in the event queue. Sending the events of this type carries it out
    // now, before the checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(hub->connection().IsConnected());
    hub->link().SendText(QStringLiteral("X"), false);
    ASSERT_NE(hub->Terminal(), nullptr);
    EXPECT_TRUE(hub->connection().IsConnected());
    EXPECT_EQ(com1.Receive(1), QByteArray("X"));
}

TEST_F(HubFixture, ReceivedBytesReachTheWindowThroughTheTimer) {
    TerminalWindow* window = hub->EnsureTerminal();
    ASSERT_TRUE(com1.Send("hello\r\n"));
    // The row leaves 0 only when the line end has been drawn, so the whole word is there by then
    // and not just its first bytes.
    test::RunUntil([&] { return hub->screen().ScreenRow() != 0; });
    EXPECT_EQ(hub->screen().ScreenLine(0).left(5), QStringLiteral("hello"));
    EXPECT_EQ(hub->Terminal(), window);
}

TEST_F(HubFixture, FramingErrorShowsTheSerialErrorLabelAndOverflowDoesNot) {
    TerminalWindow* window = hub->EnsureTerminal();
    // The overflow comes first, while the label is still hidden. After the framing error a visible
    // label would prove nothing about it.
    hub->connection().serial().ReportLineEvent(kEventReceiveOverflow);
    EXPECT_FALSE(window->serialErrorLabel()->isVisible());
    hub->connection().serial().ReportLineEvent(kEventFrame);
    EXPECT_TRUE(window->serialErrorLabel()->isVisible());
    // It goes after two blinks of the cursor.
    for (int i = 0; i < 24; ++i) window->Tick();
    EXPECT_FALSE(window->serialErrorLabel()->isVisible());
}

TEST_F(HubFixture, PortMenuChecksExactlyTheOpenPortAndNamesTheDevice) {
    PortMenu menu(*hub);
    EXPECT_EQ(menu.title(), QStringLiteral("Com &Port"));
    // Remote at index 0 and the ports COM1 to COM20.
    EXPECT_EQ(menu.actions().size(), 21);
    EXPECT_EQ(menu.PortAction(0)->text(), QStringLiteral("Remote"));
    EXPECT_EQ(menu.PortAction(1)->text(), QStringLiteral("COM&1"));
    EXPECT_EQ(menu.PortAction(12)->text(), QStringLiteral("COM12"));
    EXPECT_EQ(menu.PortAction(1)->statusTip(), com1.Device());
    EXPECT_EQ(menu.PortAction(5)->statusTip(), QStringLiteral("/dev/ttyACM0"));
    // Returns all the checked items rather than the first, so a port left checked beside the new
    // one would fail the comparison.
    auto checked = [&] {
        QList<int> on;
        for (int i = 0; i <= 20; ++i)
            if (menu.PortAction(i)->isChecked()) on << i;
        return on;
    };
    EXPECT_TRUE(checked().isEmpty());  // no port item before a channel opens
    hub->EnsureTerminal();
    EXPECT_EQ(checked(), QList<int>{1});
    int titles = 0;
    // Set after the first opening, so only the title update caused by the port change is counted.
    hub->dialogs().hooks().mainTitle = [&] { ++titles; };
    menu.PortAction(3)->trigger();
    EXPECT_EQ(checked(), QList<int>{3});
    EXPECT_EQ(titles, 1);  // the title follows the connection
    EXPECT_EQ(program.settings.CommPort, QStringLiteral("COM3"));
    hub->link().SendText(QStringLiteral("Z"), false);
    EXPECT_EQ(com3.Receive(1), QByteArray("Z"));
    EXPECT_TRUE(com1.Receive(1, 100).isEmpty());
}

}  // namespace
}  // namespace kel::gui

namespace kel::gui {
namespace {

// Resized to heights that are no whole number of lines, or hidden and shown
// again, the terminal keeps the line being written inside the window: the
// " ok" of an Enter is drawn where it can be seen.
TEST_F(WindowFixture, TheActiveLineStaysVisibleAfterResizeAndReShow) {
    // The same window goes through all the heights, so each round starts with the lines and the
    // position left by the one before.
    for (const int height : {400, 173, 91, 250}) {
        SCOPED_TRACE(height);
        window->resize(640, height);
        QCoreApplication::processEvents();
        // Enough lines to scroll: at 14 pixels a line, even 400 pixels hold only 28 of the 30.
        for (int i = 0; i < 30; ++i)
            screen.DrawReceived(QByteArray("WORDS ") + QByteArray::number(i) + "\r\n");
        // Without a line end, so the active line holds text and its pixels can be counted.
        screen.DrawReceived(" ok");
        EXPECT_LE(screen.Y() + screen.Metrics().charHeight, window->height());
        const QRect okCells(0, int(screen.Y()), 4 * CellWidth(), CellHeight());
        EXPECT_GT(TextPixels(okCells), 0);
        window->hide();
        // Qt holds back the resize event of a hidden widget until it is shown, so the new height,
        // 210 after 173 for example, arrives together with the showing.
        window->resize(640, height + 37);
        window->show();
        QCoreApplication::processEvents();
        EXPECT_LE(screen.Y() + screen.Metrics().charHeight, window->height());
        // The place is taken from Y() again, because the active line may have moved with the new
        // height.
        EXPECT_GT(TextPixels(QRect(0, int(screen.Y()), 4 * CellWidth(), CellHeight())), 0);
    }
}

}  // namespace
}  // namespace kel::gui
