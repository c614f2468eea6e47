/*
 * Turns received bytes into text on a drawing surface and, in step with it, into a ring of stored
 * lines from which the window can be redrawn. Timer ticks blink the cursor and pull waiting bytes
 * from the channel into DrawReceived, which moves the ring row and column along with the drawing
 * position. Without a surface the state advances the same way and nothing is painted. The compile
 * engine's path uses the same ring and position, but stores characters first and draws the
 * finished line in one go.
 */
#include "core/link/TerminalScreen.h"

#include "core/link/Channel.h"

#include <algorithm>
#include <cmath>

namespace kel {

namespace {
QString BlankLine() {
    return QString(TerminalScreen::kLineLength, QLatin1Char(' '));
}
}  // namespace

TerminalScreen::TerminalScreen() {
    for (QString& line : lines_) line = BlankLine();
    MeasureScreen(metrics_);
}

void TerminalScreen::SetScreenColumn(int column) {
    // kLineLength itself is a valid column: it stands after the last character, and writing stores
    // at column_ - 1.
    column_ = std::clamp(column, 0, kLineLength);
}

double TerminalScreen::TextWidth(const QString& text) const {
    if (metrics_.textWidth) return metrics_.textWidth(text);
    return static_cast<double>(text.size()) * metrics_.charWidth;
}

void TerminalScreen::MeasureScreen(const ScreenMetrics& metrics) {
    metrics_ = metrics;
    // The default measures give 480 / 16 = 30 rows and 640 / 8 = 80 columns, a capacity of 2400
    // characters. A partial row or column is not counted, and a zero measure gives 0 instead of a
    // division by zero.
    rows_ = metrics_.charHeight > 0
                ? static_cast<int>(std::floor(metrics_.areaHeight / metrics_.charHeight))
                : 0;
    columns_ = metrics_.meanCharWidth > 0
                   ? static_cast<int>(std::floor(metrics_.areaWidth / metrics_.meanCharWidth))
                   : 0;
    rows_ = std::max(rows_, 0);
    columns_ = std::max(columns_, 0);
    RedrawScreen();
}

void TerminalScreen::TimerTick(Channel* channel) {
    if (!ComInputTimerRunning) return;
    // The blink changes over on every sixth tick. The error label is counted down only when the
    // blink hides the cursor, so a count of 2 ends at the second hiding.
    if (++blinkTicks_ >= 6) {
        blinkTicks_ = 0;
        if (cursorShown_) {
            if (surface_) surface_->DrawCursor(x_, y_, false);
            if (errorTicks_ != 0 && --errorTicks_ == 0 && onSerialErrorShown)
                onSerialErrorShown(false);
        } else if (surface_) {
            surface_->DrawCursor(x_, y_, true);
        }
        cursorShown_ = !cursorShown_;
    }
    if (channel) ShowReceived(*channel);
}

void TerminalScreen::ShowSerialError() {
    errorTicks_ = 2;
    if (onSerialErrorShown) onSerialErrorShown(true);
}

void TerminalScreen::ShowReceived(Channel& channel) {
    // The yields below let timer ticks run; a tick must not start drawing a
    // second batch in the middle of this one.
    if (inShowReceived_) return;
    inShowReceived_ = true;
    while (channel.InputCount() >= 1) {
        const QByteArray bytes = channel.ReadInput();
        // A channel that reports input but hands over nothing would otherwise keep this loop
        // running forever.
        if (bytes.isEmpty()) break;
        if (onReceived) onReceived(bytes);
        DrawReceived(bytes, &channel);
    }
    // Cleared before the last yield, so a tick that runs there can draw what has arrived since.
    inShowReceived_ = false;
    Yield();
}

void TerminalScreen::DrawReceived(const QByteArray& bytes, Channel* channel) {
    const int capacity = ScreenCapacity();
    // A backlog larger than the screen is not drawn: only its last screenful.
    const int start = bytes.size() > capacity ? static_cast<int>(bytes.size()) - capacity : 0;
    for (int i = start; i < bytes.size(); ++i) {
        // The eighth bit is dropped: 0xC1 is drawn as 0x41, "A".
        const char c = static_cast<char>(static_cast<unsigned char>(bytes[i]) & 127);
        if (c >= 32) {
            DrawPrintable(c);
            continue;
        }
        switch (c) {
            case 7:
                if (bell) bell();
                break;
            case 8:
                if (column_ != 0) {
                    HideCursor();
                    --column_;
                    // Measured anew from the text left of the column, since in a proportional font
                    // the step back is not one charWidth. The stored character stays until it is
                    // overwritten.
                    x_ = TextWidth(lines_[row_].left(column_));
                    Yield();
                }
                break;
            case 10:
                NewLine();
                break;
            case 11:
                column_ = 0;
                x_ = 0;
                y_ = 0;
                Yield();
                break;
            case 12:
                ClearScreen();
                Yield();
                break;
            case 13:
                // More waiting than a screenful: skip the rest of this batch, the
                // next read draws the newest output.
                if (channel && channel->InputCount() > capacity) return;
                Yield();
                column_ = 0;
                x_ = 0;
                break;
            case 28:
                if (column_ < kLineLength) ++column_;
                if (x_ + metrics_.charWidth > metrics_.areaWidth) {
                    NewLine();
                    x_ = 2 * metrics_.charWidth;
                    column_ = 2;
                }
                x_ += metrics_.charWidth;
                Yield();
                break;
            case 30:
                row_ = row_ == 0 ? kLineCount - 1 : row_ - 1;
                y_ = std::max(0.0, y_ - metrics_.charHeight);
                Yield();
                break;
            default:
                break;  // other control characters mean nothing here
        }
    }
}

void TerminalScreen::DrawPrintable(char c) {
    // The test takes the width of "M" whatever the character. At 640 pixels and 8 per character,
    // x_ = 632 still takes the 80th character; at 640 the next one wraps and starts two characters
    // in, at x_ = 16.
    if (x_ + metrics_.charWidth > metrics_.areaWidth) {
        NewLine();
        Yield();
        x_ = 2 * metrics_.charWidth;
        column_ = 2;
    }
    HideCursor();
    if (column_ < kLineLength) ++column_;
    const QString text = QString(QLatin1Char(c));
    if (surface_) surface_->DrawText(x_, y_, text);
    x_ += TextWidth(text);
    // At the end of a ring line column_ stays at 400, so further characters replace the last one,
    // index 399.
    lines_[row_][column_ - 1] = QLatin1Char(c);
}

bool TerminalScreen::NextLineWouldNotFit() const {
    // The line below the current one must fit whole, or the line being
    // written is drawn partly or wholly below the window's edge.
    return y_ + 2 * metrics_.charHeight > std::floor(metrics_.areaHeight);
}

void TerminalScreen::NewLine() {
    // The history must take the line before row_ moves on. x_ and column_ are left alone here; a
    // carriage return or the caller sets them.
    KeepCurrentLine();
    row_ = WrapRow(row_ + 1);
    if (NextLineWouldNotFit()) {
        // The window is full: the new line becomes its bottom line.
        lines_[row_] = BlankLine();
        RedrawScreen();
    } else {
        HideCursor();
        y_ += metrics_.charHeight;
    }
}

void TerminalScreen::RedrawScreen() {
    const double keptX = x_;
    if (surface_) surface_->ClearSurface();
    cursorShown_ = false;
    for (int i = 0; i < rows_; ++i) {
        // The current row lands on the bottom line: with 30 rows and row_ = 5, the top line is
        // -24, wrapped to 56, and the last is 5.
        const int k = WrapRow(row_ - rows_ + i + 1);
        y_ = i * metrics_.charHeight;
        x_ = 0;
        const QString text = WithoutTrailingSpaces(lines_[k]);
        if (surface_ && !text.isEmpty()) surface_->DrawText(x_, y_, text);
    }
    // Only x_ is restored. y_ stays on the bottom row, where the loop left it and where the
    // current line was drawn.
    x_ = keptX;
}

void TerminalScreen::ClearScreen() {
    if (!CurrentLineText().isEmpty()) KeepCurrentLine();
    ClearRing();
}

void TerminalScreen::ClearRing() {
    if (surface_) surface_->ClearSurface();
    cursorShown_ = false;
    for (QString& line : lines_) line = BlankLine();
    row_ = 0;
    // The column goes back to the left edge with the drawing position, so
    // what is stored in the ring stays where it is drawn.
    column_ = 0;
    x_ = 0;
    y_ = 0;
}

int TerminalScreen::CurrentScreenRow() const {
    if (metrics_.charHeight <= 0) return 0;
    const int row = static_cast<int>(std::lround(y_ / metrics_.charHeight));
    return std::clamp(row, 0, std::max(rows_ - 1, 0));
}

void TerminalScreen::HideCursor() {
    if (!cursorShown_) return;
    // The cursor is erased at the present position, so this has to run before x_ or y_ changes.
    if (surface_) surface_->DrawCursor(x_, y_, false);
    cursorShown_ = false;
}

void TerminalScreen::StoreReceivedChar(char c) {
    // x_ does not move with the column, because EndReceivedLine draws the whole line at once.
    if (column_ < kLineLength) ++column_;
    if (column_ > 0) lines_[row_][column_ - 1] = QLatin1Char(c);
}

QString TerminalScreen::CurrentLineText() const {
    return WithoutTrailingSpaces(lines_[row_]);
}

QString TerminalScreen::EndReceivedLine() {
    const QString answer = CurrentLineText();
    HideCursor();
    if (surface_ && !answer.isEmpty()) surface_->DrawText(x_, y_, answer);
    KeepCurrentLine();
    // ClearRing rather than ClearScreen, as the line is already in the history and would be kept
    // twice. With 16-pixel lines in 480, y_ = 464 leaves no room below, so the ring restarts and
    // the next line is row 1 at y_ = 16.
    if (NextLineWouldNotFit()) ClearRing();
    row_ = WrapRow(row_ + 1);
    lines_[row_] = BlankLine();
    y_ += metrics_.charHeight;
    x_ = 0;
    column_ = 0;
    return answer;
}

}  // namespace kel
