/*
 * Terminal view that paints the board's text into an off-screen image and sends keys over the
 * link. TerminalScreen draws through this window as its surface: DrawText, DrawCursor and
 * ClearSurface change image_ and request a repaint, and paintEvent copies the image out. While
 * linesBack_ is above 0 the view is scrolled back, and paintEvent draws lines from the screen's
 * history instead. Selection cells count the history's dropped lines too, so they keep to their
 * text as old lines go. Typed and pasted keys are also recorded in recall_, and a timer lets the
 * screen fetch received input.
 */
#include "gui/link/TerminalWindow.h"
#include "gui/common/SettingsColour.h"

#include "gui/common/DisplayFont.h"
#include "gui/common/RepaintPacer.h"

#include "core/base/Program.h"
#include "core/editor/EditorOptions.h"
#include "core/compiler/PasteSend.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kel::gui {

TerminalWindow::TerminalWindow(Program& program, Link& link, Channel& channel,
                               TerminalScreen& screen, const TerminalKeyHooks* hooks,
                               QWidget* parent)
    : QWidget(parent),
      program_(program),
      link_(link),
      channel_(channel),
      screen_(screen),
      hooks_(hooks),
      recall_(LineRecall::FilePathIn(program.derived.WindowsFolder)) {
    setObjectName(QStringLiteral("frmEmulator"));
    setWindowTitle(QStringLiteral("Interactive"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill every pixel
    // of the area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 80);

    lblSerialError_ = new QLabel(QStringLiteral("Serial error"), this);
    lblSerialError_->setObjectName(QStringLiteral("lblSerialError"));
    lblSerialError_->hide();
    lblCompilation_ = new QLabel(this);
    lblCompilation_->setObjectName(QStringLiteral("lblCompilation"));
    lblCompilation_->hide();
    lblProgress_ = new QLabel(QStringLiteral("Compilation in progress"), this);
    lblProgress_->setObjectName(QStringLiteral("lblProgress"));
    lblProgress_->hide();

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    // A compilation grows the scrollback by a line at every answer: the bar
    // is painted for that at most ten times a second.
    scrollPacer_ = new RepaintPacer(scrollBar_, 100);
    scrollBar_->setObjectName(QStringLiteral("vsbScrollback"));
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setRange(0, 0);
    // The bar counts from the oldest line and linesBack_ from the newest: with a maximum of 200, a
    // value of 150 means 50 lines back, and 200 is the bottom.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        linesBack_ = scrollBar_->maximum() - value;
        update();
    });

    // The key names after the tab are menu text only; keyPressEvent is what acts on those keys.
    copyAction_ = new QAction(QStringLiteral("&Copy\tCtrl+Shift+C"), this);
    copyAction_->setObjectName(QStringLiteral("mnuTermCopy"));
    connect(copyAction_, &QAction::triggered, this, &TerminalWindow::CopySelection);
    pasteAction_ = new QAction(QStringLiteral("&Paste\tCtrl+Shift+V"), this);
    pasteAction_->setObjectName(QStringLiteral("mnuTermPaste"));
    connect(pasteAction_, &QAction::triggered, this, &TerminalWindow::PasteClipboard);

    font_ = FixedPitchFont(program_.settings);
    text_ = ColourOf(program_.settings.TerminalForeground);
    back_ = ColourOf(program_.settings.TerminalBackground);
    // The image must exist before SetSurface, as the drawing calls paint straight into it.
    image_ = QImage(QSize(640, 400), QImage::Format_RGB32);
    image_.fill(back_);
    resize(640, 400);

    screen_.SetSurface(this);
    MeasureScreen();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("ComInputTimer"));
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &TerminalWindow::Tick);
    timer_->start();
}

TerminalWindow::~TerminalWindow() {
    // Another window may have become the surface since; its registration must stay.
    if (screen_.Surface() == this) screen_.SetSurface(nullptr);
}

void TerminalWindow::ApplyDisplayFont(const QFont& font) {
    font_ = font;
    MeasureScreen();
}

void TerminalWindow::ApplyColours() {
    text_ = ColourOf(program_.settings.TerminalForeground);
    back_ = ColourOf(program_.settings.TerminalBackground);
    screen_.RedrawScreen();
}

void TerminalWindow::MeasureScreen() {
    const QFontMetricsF fm(font_);
    ascent_ = fm.ascent();
    ScreenMetrics m;
    m.charWidth = fm.horizontalAdvance(QLatin1Char('M'));
    m.charHeight = fm.height();
    m.meanCharWidth = (fm.horizontalAdvance(QLatin1Char('i')) + m.charWidth) / 2;
    m.areaWidth = drawingArea().width();
    m.areaHeight = height();
    m.textWidth = [fm](const QString& text) { return fm.horizontalAdvance(text); };
    // Fifteen characters from the right edge: a width of 640 with 8-pixel characters gives 520,
    // and a narrow window stops at 0.
    lblSerialError_->move(qMax(0, int(width() - 15 * m.charWidth)), 0);
    screen_.MeasureScreen(m);
    SyncScrollBar();
}

QRect TerminalWindow::drawingArea() const {
    // The size hint is used because the bar gets its geometry only in resizeEvent, while the
    // constructor already measures the screen.
    return QRect(0, 0, std::max(0, width() - scrollBar_->sizeHint().width()), height());
}

void TerminalWindow::ClearSurface() {
    image_.fill(back_);
    ReturnToBottom();
    update();
}

// The text's strip is filled with the background first, so writing over older text replaces it. y
// is the top of the line, while QPainter places text by its baseline, hence the ascent added. New
// text also brings a scrolled-back view down to the bottom.
void TerminalWindow::DrawText(double x, double y, const QString& text) {
    QPainter p(&image_);
    p.setFont(font_);
    const double w = screen_.TextWidth(text);
    p.fillRect(QRectF(x, y, w, screen_.Metrics().charHeight), back_);
    p.setPen(text_);
    p.drawText(QPointF(x, y + ascent_), text);
    ReturnToBottom();
    UpdateCell(x, y, w);
}

// Unlike DrawText this does not return to the bottom, so cursor changes leave a scrolled-back view
// in place.
void TerminalWindow::DrawCursor(double x, double y, bool shown) {
    QPainter p(&image_);
    // Erasing draws the same underscore in the background colour; without
    // antialiasing it covers exactly the pixels it drew and leaves no trace.
    QFont cursorFont = font_;
    cursorFont.setStyleStrategy(QFont::NoAntialias);
    p.setFont(cursorFont);
    p.setPen(shown ? text_ : back_);
    p.drawText(QPointF(x, y + ascent_), QStringLiteral("_"));
    UpdateCell(x, y, screen_.Metrics().charWidth);
}

void TerminalWindow::UpdateCell(double x, double y, double width) {
    // Only the part drawn is painted again, not the whole window, so a line
    // of the board's answer costs a strip of the screen; a character's width
    // on either side takes in glyphs reaching past their advance.
    const ScreenMetrics& m = screen_.Metrics();
    update(QRectF(x - m.charWidth, y - 1, width + 2 * m.charWidth, m.charHeight + 2)
               .toAlignedRect());
}

void TerminalWindow::ShowSerialErrorLabel(bool shown) {
    lblSerialError_->setVisible(shown);
}

void TerminalWindow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect area = event->rect();
    // The image holds the live screen only; when scrolled back, the rows are drawn afresh from the
    // history's text.
    if (linesBack_ == 0) {
        // Only the area asked for, mostly the strip of a line just drawn.
        const QRect inside = area & image_.rect();
        if (!inside.isEmpty()) p.drawImage(inside.topLeft(), image_, inside);
        for (const QRect& beyond : QRegion(area) - QRegion(image_.rect()))
            p.fillRect(beyond, back_);
    } else {
        p.fillRect(area, back_);
        // Scrolled back: the kept lines, drawn as the screen draws its ring.
        const ScreenMetrics& m = screen_.Metrics();
        const Scrollback& history = screen_.History();
        // The line being written is not among the kept ones yet, so it is passed along for the row
        // that reaches it.
        const QString current = screen_.CurrentLineText();
        const int top = TopLineShown();
        p.setFont(font_);
        p.setPen(text_);
        p.setClipRect(drawingArea());
        for (int i = 0; i < screen_.ScreenRows(); ++i)
            p.drawText(QPointF(0, i * m.charHeight + ascent_), history.Line(top + i, current));
        p.setClipping(false);
    }
    // Painted last, because the selection inverts the pixels already there.
    PaintSelection(p);
}

void TerminalWindow::PaintSelection(QPainter& p) const {
    if (!hasSelection_) return;
    const ScreenMetrics& m = screen_.Metrics();
    const qint64 dropped = screen_.History().Dropped();
    const qint64 top = TopLineShown() + dropped;
    const bool backwards =
        end_.line < anchor_.line || (end_.line == anchor_.line && end_.column < anchor_.column);
    const Cell& from = backwards ? end_ : anchor_;
    const Cell& to = backwards ? anchor_ : end_;
    const int columns = static_cast<int>(drawingArea().width() / m.charWidth) + 1;
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int i = 0; i < screen_.ScreenRows(); ++i) {
        const qint64 line = top + i;
        if (line < from.line || line > to.line) continue;
        const int start = line == from.line ? from.column : 0;
        const int stop = line == to.line ? to.column : columns;
        if (stop <= start) continue;
        p.fillRect(QRectF(start * m.charWidth, i * m.charHeight, (stop - start) * m.charWidth,
                          m.charHeight),
                   QColor(255, 255, 255));
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// History index of the window's first row. At the bottom, the line being written follows the kept
// ones: with 100 kept and that line on row 20, the top is 80, so row 20 is index 100, the current
// line.
int TerminalWindow::TopLineShown() const {
    const Scrollback& history = screen_.History();
    if (linesBack_ == 0) return history.Count() - screen_.CurrentScreenRow();
    return history.TopLine(screen_.ScreenRows(), linesBack_);
}

// Adding Dropped() turns the history index into a number that stays with its line when older ones
// are discarded. Rows outside the window are clamped, so a drag beyond the edge stops at the first
// or last row. With 8-pixel characters, x = 11 gives column 1 and x = 13 gives column 2.
TerminalWindow::Cell TerminalWindow::CellAt(const QPoint& pos) const {
    const ScreenMetrics& m = screen_.Metrics();
    Cell cell;
    const int row = m.charHeight > 0 ? static_cast<int>(std::floor(pos.y() / m.charHeight)) : 0;
    cell.line = screen_.History().Dropped() + TopLineShown() +
                std::clamp(row, 0, std::max(screen_.ScreenRows() - 1, 0));
    // Between two characters: the nearer edge of the character under the mouse.
    cell.column = m.charWidth > 0 ? std::max(0, static_cast<int>(std::lround(pos.x() / m.charWidth)))
                                  : 0;
    return cell;
}

void TerminalWindow::ScrollLines(int lines) {
    const int most = screen_.History().MostLinesBack(screen_.ScreenRows());
    const int back = std::clamp(linesBack_ + lines, 0, most);
    if (back == linesBack_) return;
    linesBack_ = back;
    SyncScrollBar();
    update();
}

void TerminalWindow::ReturnToBottom() {
    // Output arriving at the bottom only grows the bar; a jump back to the
    // bottom is shown at once.
    const bool atBottom = linesBack_ == 0;
    if (!atBottom) {
        linesBack_ = 0;
        update();
    }
    SyncScrollBar(atBottom);
}

void TerminalWindow::SyncScrollBar(bool paced) {
    if (paced)
        scrollPacer_->BeforeChange();
    else
        scrollPacer_->Flush();
    const int most = screen_.History().MostLinesBack(screen_.ScreenRows());
    // A shorter history or a taller window can leave linesBack_ beyond what is now allowed.
    linesBack_ = std::min(linesBack_, most);
    // Signals are blocked because setRange can move the value, and valueChanged would then
    // overwrite linesBack_ from a half-updated bar. The range is set before the value, since the
    // bar clamps the value to it.
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setRange(0, most);
    scrollBar_->setPageStep(std::max(1, screen_.ScreenRows()));
    scrollBar_->setValue(most - linesBack_);
}

void TerminalWindow::wheelEvent(QWheelEvent* event) {
    // Three lines a notch (120), as the desktop's text views scroll.
    wheelRest_ += event->angleDelta().y();
    // Whole lines are taken and the rest is kept, with its sign, for the next event: three
    // touchpad steps of 15 add up to 45, which scrolls one line and leaves 5.
    const int lines = wheelRest_ / 40;
    wheelRest_ -= lines * 40;
    ScrollLines(lines);
    event->accept();
}

QString TerminalWindow::SelectedText() const {
    if (!hasSelection_) return {};
    const qint64 dropped = screen_.History().Dropped();
    auto number = [dropped](qint64 line) {
        return static_cast<int>(std::max<qint64>(line - dropped, 0));
    };
    return screen_.History().Text(screen_.CurrentLineText(), number(anchor_.line),
                                  anchor_.column, number(end_.line), end_.column);
}

void TerminalWindow::CopySelection() {
    const QString text = SelectedText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString TerminalWindow::PrimarySelectionText() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard->supportsSelection()) return clipboard->text(QClipboard::Selection);
    // Without a system primary selection, the middle button pastes what was last selected in this
    // window.
    return lastSelection_;
}

void TerminalWindow::PasteClipboard() {
    PasteText(QApplication::clipboard()->text(QClipboard::Clipboard));
}

void TerminalWindow::PasteText(const QString& text) {
    // A compilation reads the board's answers itself; a paste would take them.
    if (text.isEmpty() || pasting_ || !screen_.ComInputTimerRunning || link_.BusyDepth() != 0)
        return;
    // Sending waits for replies, and another paste may be asked for meanwhile; the flag turns it
    // away.
    pasting_ = true;
    // The window may be closed while a line waits for its reply.
    QPointer<TerminalWindow> self(this);
    SendPastedText(program_, link_, screen_, text, [self](const QString& keys) {
        if (self) self->recall_.Typed(keys);
    });
    if (self) pasting_ = false;
}

void TerminalWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        selecting_ = true;
        hasSelection_ = false;
        anchor_ = end_ = CellAt(event->position().toPoint());
        update();
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        setFocus(Qt::MouseFocusReason);
        PasteText(PrimarySelectionText());
        return;
    }
    QWidget::mousePressEvent(event);
}

void TerminalWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    end_ = CellAt(event->position().toPoint());
    hasSelection_ = end_ != anchor_;
    update();
}

void TerminalWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) return;
    selecting_ = false;
    end_ = CellAt(event->position().toPoint());
    hasSelection_ = end_ != anchor_;
    const QString text = SelectedText();
    // A plain click yields no text, so the previous selection stays available to the middle
    // button.
    if (!text.isEmpty()) {
        lastSelection_ = text;
        QClipboard* clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
    }
    update();
}

void TerminalWindow::contextMenuEvent(QContextMenuEvent* event) {
    copyAction_->setEnabled(!SelectedText().isEmpty());
    pasteAction_->setEnabled(!QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());
    QMenu menu(this);
    menu.addAction(copyAction_);
    menu.addAction(pasteAction_);
    menu.exec(event->globalPos());
}

void TerminalWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An empty size would give a null image that cannot be painted on, so the old one is kept. The
    // screen is measured at the end, when the new image is in place.
    if (image_.size() != size() && !size().isEmpty()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(back_);
    }
    const int barWidth = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    MeasureScreen();
}

void TerminalWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown again (restored, or its window re-shown): the line being written
    // goes back to the bottom of what is visible now.
    MeasureScreen();
}

// The false result makes QWidget hand Tab and Shift+Tab to keyPressEvent.
bool TerminalWindow::focusNextPrevChild(bool) {
    return false;  // TAB is a key of the terminal, not a focus move
}

void TerminalWindow::SendTyped(const QString& keys) {
    link_.SendText(keys, false);
    recall_.Typed(keys);
}

// With no recalled line nothing is sent. These keys came out of recall_, so unlike in SendTyped
// they are not passed back to it.
void TerminalWindow::SendRecalled(const std::optional<QString>& keys) {
    if (keys && !keys->isEmpty()) link_.SendText(*keys, false);
}

void TerminalWindow::keyPressEvent(QKeyEvent* event) {
    // Other flags, such as the keypad's, are masked out so that the exact comparisons below still
    // match.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    if ((event->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) ||
        (event->key() == Qt::Key_V && ctrlShift)) {
        PasteClipboard();
        return;
    }
    if (event->key() == Qt::Key_C && ctrlShift) {
        CopySelection();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            SendRecalled(recall_.RecallOlder());
            return;
        case Qt::Key_Down:
            SendRecalled(recall_.RecallNewer());
            return;
        case Qt::Key_F1:
            if (hooks_ && hooks_->contextHelp)
                hooks_->contextHelp(QStringLiteral("interactivewindow"));
            return;
        case Qt::Key_F2:
            // The unfinished line is dropped, so recall does not join it to what is typed after
            // the halt.
            recall_.ForgetTypedLine();
            link_.HaltBoard();
            return;
        case Qt::Key_Tab:
            // Plain Tab moves to the editor only when the effective tab width is 0 and the hook is
            // set; otherwise the key is swallowed.
            if (!(event->modifiers() & Qt::ShiftModifier) &&
                EffectiveTabSpaces(program_.settings.TabSpaces) == 0 && hooks_ &&
                hooks_->focusCurrentEditor)
                hooks_->focusCurrentEditor();
            return;  // TAB is never sent
        case Qt::Key_Backtab:
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            SendTyped(QStringLiteral("\r"));
            return;
        case Qt::Key_Backspace:
            SendTyped(QStringLiteral("\b"));
            return;
        default:
            break;
    }
    const QString text = event->text();
    // Keys without text, such as Shift alone, go to the base class, which ignores them so that
    // parent widgets can react.
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    SendTyped(text);
}

void TerminalWindow::Tick() {
    // While a link operation waits for an answer, the received bytes are its.
    screen_.TimerTick(link_.BusyDepth() == 0 ? &channel_ : nullptr);
}

}  // namespace kel::gui
