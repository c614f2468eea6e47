/*
 * Shows the terminal screen model in a widget and turns key presses into text for the link. The
 * model draws through the ScreenSurface methods into an off-screen image, and paintEvent copies
 * that image to the window. Changes of font, size or visibility go through MeasureScreen, which
 * gives the model new measures. Output travels the other way: a 50 ms timer hands the model the
 * channel to read, except while a link operation is busy. The program, link, channel, screen and
 * hooks belong to others and must outlive the window.
 */
#include "gui/link/TerminalWindow.h"
#include "gui/common/SettingsColour.h"

#include "gui/common/DisplayFont.h"

#include "core/base/Program.h"
#include "core/editor/EditorOptions.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace kel::gui {

TerminalWindow::TerminalWindow(Program& program, Link& link, Channel& channel,
                               TerminalScreen& screen, const TerminalKeyHooks* hooks,
                               QWidget* parent)
    : QWidget(parent),
      program_(program),
      link_(link),
      channel_(channel),
      screen_(screen),
      hooks_(hooks) {
    setObjectName(QStringLiteral("frmEmulator"));
    setWindowTitle(QStringLiteral("Interactive"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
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

    font_ = FixedPitchFont(program_.settings);
    text_ = ColourOf(program_.settings.TerminalForeground);
    back_ = ColourOf(program_.settings.TerminalBackground);
    image_ = QImage(QSize(640, 400), QImage::Format_RGB32);
    image_.fill(back_);
    resize(640, 400);

    // The model may draw as soon as it has a surface, so the font, colours, image and labels must
    // be ready before this.
    screen_.SetSurface(this);
    MeasureScreen();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("ComInputTimer"));
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &TerminalWindow::Tick);
    timer_->start();
}

TerminalWindow::~TerminalWindow() {
    // Another window may have registered itself meanwhile; its registration must not be cleared.
    if (screen_.Surface() == this) screen_.SetSurface(nullptr);
}

void TerminalWindow::ApplyDisplayFont(const QFont& font) {
    font_ = font;
    MeasureScreen();
}

// The image keeps its old pixels until redrawn, so both colours are set before the model draws
// again.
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
    m.areaWidth = width();
    m.areaHeight = height();
    // The font metrics are captured by value, because the model keeps using this function after
    // the local object is gone.
    m.textWidth = [fm](const QString& text) { return fm.horizontalAdvance(text); };
    // Leaves room for 15 characters at the right edge: at 640 wide with 8-pixel characters the
    // label starts at 520. A window too narrow for that puts it at 0.
    lblSerialError_->move(qMax(0, int(width() - 15 * m.charWidth)), 0);
    screen_.MeasureScreen(m);
}

void TerminalWindow::ClearSurface() {
    image_.fill(back_);
    update();
}

// Takes y as the top of the line, while QPainter wants the baseline, hence the added ascent. The
// background is filled first, since text drawn over older text would leave both visible.
void TerminalWindow::DrawText(double x, double y, const QString& text) {
    QPainter p(&image_);
    p.setFont(font_);
    const double w = screen_.TextWidth(text);
    p.fillRect(QRectF(x, y, w, screen_.Metrics().charHeight), back_);
    p.setPen(text_);
    p.drawText(QPointF(x, y + ascent_), text);
    update();
}

void TerminalWindow::DrawCursor(double x, double y, bool shown) {
    QPainter p(&image_);
    // Erasing draws the same underscore in the background colour; without
    // antialiasing it covers exactly the pixels it drew and leaves no trace.
    QFont cursorFont = font_;
    cursorFont.setStyleStrategy(QFont::NoAntialias);
    p.setFont(cursorFont);
    p.setPen(shown ? text_ : back_);
    p.drawText(QPointF(x, y + ascent_), QStringLiteral("_"));
    update();
}

void TerminalWindow::ShowSerialErrorLabel(bool shown) {
    lblSerialError_->setVisible(shown);
}

void TerminalWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    p.drawImage(0, 0, image_);
}

void TerminalWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new image starts blank, and MeasureScreen below has the model fill it again. An empty size
    // keeps the old image, because QPainter cannot draw on a null one.
    if (image_.size() != size() && !size().isEmpty()) {
        image_ = QImage(size(), QImage::Format_RGB32);
        image_.fill(back_);
    }
    MeasureScreen();
}

void TerminalWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown again (restored, or its window re-shown): the line being written
    // goes back to the bottom of what is visible now.
    MeasureScreen();
}

// Qt asks this first when Tab is pressed; only a false answer lets the key reach keyPressEvent.
bool TerminalWindow::focusNextPrevChild(bool) {
    return false;  // TAB is a key of the terminal, not a focus move
}

void TerminalWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F1:
            if (hooks_ && hooks_->contextHelp)
                hooks_->contextHelp(QStringLiteral("interactivewindow"));
            return;
        case Qt::Key_F2:
            link_.HaltBoard();
            return;
        // Plain Tab moves to the editor only when the effective tab spacing is 0; with any other
        // spacing, or with Shift, it does nothing.
        case Qt::Key_Tab:
            if (!(event->modifiers() & Qt::ShiftModifier) &&
                EffectiveTabSpaces(program_.settings.TabSpaces) == 0 && hooks_ &&
                hooks_->focusCurrentEditor)
                hooks_->focusCurrentEditor();
            return;  // TAB is never sent
        case Qt::Key_Backtab:
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            link_.SendText(QStringLiteral("\r"), false);
            return;
        case Qt::Key_Backspace:
            link_.SendText(QStringLiteral("\b"), false);
            return;
        default:
            break;
    }
    // Keys without text, such as Shift alone, go to the base class, which can pass them on to the
    // parent. Typed text is not drawn here; it appears when the board echoes it.
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    link_.SendText(text, false);
}

// The model is ticked in both cases; a busy link only withholds the channel, so that the tick
// cannot take bytes the operation is waiting for.
void TerminalWindow::Tick() {
    // While a link operation waits for an answer, the received bytes are its.
    screen_.TimerTick(link_.BusyDepth() == 0 ? &channel_ : nullptr);
}

}  // namespace kel::gui
