/*
 * Draws line numbers in a child widget along the left edge of the text widget, driven by that
 * widget's signals. A new block count may change the width, a scroll or repaint of the text is
 * mirrored here, and a resize places the strip again. The width travels through the text widget:
 * UpdateWidth stores it there and PlaceBesideText reads it back, so the two must run in that
 * order.
 */
#include "gui/editor/LineNumberGutter.h"

#include "gui/editor/SourceTextEdit.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>

namespace kel::gui {

LineNumberGutter::LineNumberGutter(SourceTextEdit* text) : QWidget(text), text_(text) {
    setObjectName(QStringLiteral("LineNumbers"));
    connect(text, &QPlainTextEdit::blockCountChanged, this, &LineNumberGutter::UpdateWidth);
    connect(text, &QPlainTextEdit::updateRequest, this, &LineNumberGutter::FollowText);
    connect(text, &SourceTextEdit::resized, this, &LineNumberGutter::PlaceBesideText);
    text->installEventFilter(this);
    UpdateWidth();
    PlaceBesideText();
    show();
}

int LineNumberGutter::NeededWidth() const {
    const int digits = std::max(4, int(QString::number(text_->blockCount()).size()));
    const QFontMetrics metrics(text_->font());
    return metrics.horizontalAdvance(QLatin1Char('9')) * (digits + 2);
}

bool LineNumberGutter::eventFilter(QObject* watched, QEvent* event) {
    // A new display font needs new room for the same digits.
    if (watched == text_ && event->type() == QEvent::FontChange) {
        // Zero equals no digit count, so UpdateWidth cannot return early although the number of
        // lines is unchanged.
        digits_ = 0;
        UpdateWidth();
    }
    // The event is only observed; returning true would keep the font change from the text widget.
    return false;
}

void LineNumberGutter::UpdateWidth() {
    const int digits = std::max(4, int(QString::number(text_->blockCount()).size()));
    // Going from 9999 to 10000 lines raises digits from 4 to 5 and the strip from 6 to 7 digit
    // widths; edits that keep the digit count stop here.
    if (digits == digits_) return;
    digits_ = digits;
    text_->SetGutterWidth(NeededWidth());
    PlaceBesideText();
}

void LineNumberGutter::FollowText(const QRect& rect, int dy) {
    if (dy != 0)
        scroll(0, dy);
    else
        update(0, rect.y(), width(), rect.height());
}

void LineNumberGutter::PlaceBesideText() {
    const QRect area = text_->contentsRect();
    setGeometry(area.left(), area.top(), text_->GutterWidth(), area.height());
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette palette = text_->palette();
    // The text's own colours, the numbers halfway to the background.
    const QColor base = palette.color(QPalette::Base);
    const QColor ink = palette.color(QPalette::Text);
    painter.fillRect(event->rect(), base.darker(108));
    painter.setPen(QColor((ink.red() + base.red()) / 2, (ink.green() + base.green()) / 2,
                          (ink.blue() + base.blue()) / 2));
    painter.setFont(text_->font());
    const int advance = QFontMetrics(text_->font()).horizontalAdvance(QLatin1Char('9'));
    for (QTextBlock block = text_->FirstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = text_->BlockGeometry(block);
        if (box.top() > event->rect().bottom()) break;
        if (!block.isVisible() || box.bottom() < event->rect().top()) continue;
        const int lineHeight = QFontMetrics(text_->font()).height();
        // The box is one text row high, so a wrapped line has its number beside its first row.
        painter.drawText(QRect(0, int(box.top()), width() - advance, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(block.blockNumber() + 1));
    }
}

}  // namespace kel::gui
