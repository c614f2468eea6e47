#pragma once

#include <QPlainTextEdit>

namespace kel::gui {

class EditorWindow;

// Text1 of an editor window: the toolkit's text box (with its own undo and
// redo) under the editor's key rules, which the window applies.
class SourceTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    SourceTextEdit(EditorWindow& window, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    EditorWindow& window_;
};

}  // namespace kel::gui
