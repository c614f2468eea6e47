#pragma once

#include "core/base/YieldHook.h"
#include "core/link/ScreenSurface.h"
#include "core/link/Scrollback.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace kel {

class Channel;

// Font and drawing-area measures the screen model works with. The terminal
// window fills them from its font and size; tests give round numbers.
struct ScreenMetrics {
    double charWidth = 8;      // width of "M"
    double charHeight = 16;    // height of "M"
    double meanCharWidth = 8;  // mean of the widths of "i" and "M"
    double areaWidth = 640;    // drawing-area width in pixels
    double areaHeight = 480;   // drawing-area height in pixels
    // Drawn width of a text; unset means a fixed pitch of charWidth.
    std::function<double(const QString&)> textWidth;
};

// The terminal's screen: the ring of ScreenLines, the current row and column,
// the drawing position and the blinking cursor, apart from any painting.
// Received bytes are drawn through a ScreenSurface (the terminal window, or
// nothing while no window exists). The compile engine shares the same ring
// and drawing position.
class TerminalScreen {
public:
    static constexpr int kLineCount = 80;    // lines in the ring
    static constexpr int kLineLength = 400;  // characters per line

    TerminalScreen();

    // "Let window events run" between control characters and batches.
    YieldHook yield;
    // Sounds the bell (the link's BeepUnlessQuiet).
    std::function<void()> bell;
    // Sees every received batch, unchanged, before it is drawn (capture to file).
    std::function<void(const QByteArray&)> onReceived;
    // Shows or hides the "Serial error" label.
    std::function<void(bool shown)> onSerialErrorShown;

    void SetSurface(ScreenSurface* surface) { surface_ = surface; }
    ScreenSurface* Surface() const { return surface_; }

    // --- state ---
    const QString& ScreenLine(int index) const { return lines_[WrapRow(index)]; }
    int ScreenRow() const { return row_; }
    int ScreenColumn() const { return column_; }
    double X() const { return x_; }
    double Y() const { return y_; }
    int ScreenRows() const { return rows_; }
    int ScreenColumns() const { return columns_; }
    int ScreenCapacity() const { return rows_ * columns_; }
    bool CursorShown() const { return cursorShown_; }
    int ErrorTicks() const { return errorTicks_; }
    const ScreenMetrics& Metrics() const { return metrics_; }
    // Every line finished on this screen, for scrolling back beyond the
    // window: a line is kept when the screen moves on to the next one, or
    // when a clear removes it while it holds text.
    const Scrollback& History() const { return history_; }
    // The window's row of the current line: the bottom row once the window
    // is full, nearer the top after a clear.
    int CurrentScreenRow() const;

    void SetScreenColumn(int column);
    void SetPosition(double x, double y) {
        x_ = x;
        y_ = y;
    }

    // The terminal's polling timer, stopped by the compile engine while it
    // reads the answers itself. While stopped, ticks do nothing.
    bool ComInputTimerRunning = true;

    // --- operations ---
    // Takes new measures and redraws from the ring.
    void MeasureScreen(const ScreenMetrics& metrics);
    // One 50 ms tick: blink the cursor, count down the error label, then
    // ShowReceived when a channel is given.
    void TimerTick(Channel* channel);
    // Draws every waiting received byte of the channel.
    void ShowReceived(Channel& channel);
    // Draws one batch of received bytes as ShowReceived does (the backlog
    // rule included); the channel, when given, is asked how much waits at a
    // carriage return.
    void DrawReceived(const QByteArray& bytes, Channel* channel = nullptr);
    void NewLine();
    void RedrawScreen();
    void ClearScreen();
    void HideCursor();
    // Shows the "Serial error" label for two blinks.
    void ShowSerialError();

    // --- for the compile engine's answer reading ---
    // Stores a character in the current line without drawing it: the column
    // advances unless already at the end of the line.
    void StoreReceivedChar(char c);
    // The current line without trailing spaces.
    QString CurrentLineText() const;
    // Ends the answer line at a line feed: draws it at the drawing position,
    // clears the screen when the position is at the bottom, moves to a blank
    // next ring line and to the left edge one line down, column 0. Returns
    // the answer (the line without trailing spaces).
    QString EndReceivedLine();

    // Drawn width of a text in the window's font.
    double TextWidth(const QString& text) const;

private:
    static int WrapRow(int row) { return ((row % kLineCount) + kLineCount) % kLineCount; }
    bool NextLineWouldNotFit() const;
    void DrawPrintable(char c);
    void Yield() const { RunYield(yield); }
    void KeepCurrentLine() { history_.Add(lines_[row_]); }
    void ClearRing();

    ScreenSurface* surface_ = nullptr;
    ScreenMetrics metrics_;
    QString lines_[kLineCount];
    int row_ = 0;
    int column_ = 0;
    double x_ = 0;
    double y_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    bool cursorShown_ = false;
    int blinkTicks_ = 0;
    int errorTicks_ = 0;
    bool inShowReceived_ = false;
    Scrollback history_;
};

}  // namespace kel
