/*
 * Text box that offers its keys to the editor window before using them itself, and announces
 * clicks and size changes. A key meets event() first, as a shortcut override, where an enabled
 * menu item can claim it. Otherwise keyPressEvent offers it to the window's HandleKey, and
 * QPlainTextEdit gets what is left. With Ctrl held the mouse follows links: moves choose the
 * pointer's shape, and a left click places the caret and emits ctrlClicked.
 */
#include "gui/editor/SourceTextEdit.h"

#include "core/editor/IncludeTarget.h"
#include "gui/editor/EditorWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kel::gui {

SourceTextEdit::SourceTextEdit(EditorWindow& window, QWidget* parent)
    : QPlainTextEdit(parent), window_(window) {
    setObjectName(QStringLiteral("Text1"));
    // Lines wider than the window wrap on screen: no horizontal scroll bar.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    // Moves without a button come too, for the pointer over INCLUDE names.
    viewport()->setMouseTracking(true);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    setFont(font);
}

bool SourceTextEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The text box would take some keys for itself (Ctrl+K, Ctrl+Y, the
        // clipboard keys); the window's menu items come first.
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that Ctrl+5 on the keypad equals a menu shortcut of
        // Ctrl+5.
        const QKeySequence pressed(key->keyCombination().toCombined() & ~Qt::KeypadModifier);
        for (QAction* a : window_.menuActions()) {
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
                // An ignored override lets Qt go on to try the key as a shortcut; an accepted one
                // would arrive here as an ordinary key press.
                event->ignore();
                return true;
            }
        }
    }
    return QPlainTextEdit::event(event);
}

void SourceTextEdit::keyPressEvent(QKeyEvent* event) {
    if (window_.HandleKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SourceTextEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    window_.TextFocused();
}

void SourceTextEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        // The caret moves before the signal, so a receiver can read the clicked place from it. The
        // base class is skipped, so no drag selection starts.
        setTextCursor(cursorForPosition(event->position().toPoint()));
        event->accept();
        Q_EMIT ctrlClicked();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void SourceTextEdit::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    bool link = false;
    if (event->buttons() == Qt::NoButton && (event->modifiers() & Qt::ControlModifier)) {
        const QTextCursor at = cursorForPosition(event->position().toPoint());
        link = IsOnIncludeName(at.block().text(), at.positionInBlock());
    }
    // Tracking reports every small move, so the cursor is set only when the answer changes.
    if (link == linkPointer_) return;
    linkPointer_ = link;
    viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void SourceTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    Q_EMIT resized();
}

}  // namespace kel::gui
