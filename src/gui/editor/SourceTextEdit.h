#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

namespace kel::gui {

class EditorWindow;

// Text1 of an editor window: the toolkit's text box (with its own undo and
// redo) under the editor's key rules, which the window applies.
class SourceTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    SourceTextEdit(EditorWindow& window, QWidget* parent);

    // Room left of the text for a gutter (the line numbers), and what the
    // gutter needs to draw beside the lines in view.
    void SetGutterWidth(int width) { setViewportMargins(width, 0, 0, 0); }
    int GutterWidth() const { return viewportMargins().left(); }
    QTextBlock FirstVisibleBlock() const { return firstVisibleBlock(); }
    QRectF BlockGeometry(const QTextBlock& block) const {
        return blockBoundingGeometry(block).translated(contentOffset());
    }

Q_SIGNALS:
    void resized();
    // A left click with Ctrl held, the caret already put where it was.
    void ctrlClicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // With Ctrl held, the pointer over an INCLUDE line's file name is a hand.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    EditorWindow& window_;
    bool linkPointer_ = false;
};

}  // namespace kel::gui
