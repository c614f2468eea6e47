/*
 * Gives the edit commands one EditTextBox interface over two kinds of widget, an editor window and
 * a one-line edit. Each adapter holds its widget through a QPointer, so after the widget is
 * destroyed reads return empty or zero and writes do nothing. TextBoxOf picks the adapter for a
 * control.
 */
#include "gui/editor/EditCommandsTargets.h"

#include "gui/editor/EditorWindow.h"
#include "gui/editor/SourceTextEdit.h"

#include <QLineEdit>

namespace kel::gui {

QString EditorTextBox::Text() const {
    return window_ ? window_->Text() : QString();
}
int EditorTextBox::SelStart() const {
    return window_ ? window_->SelStart() : 0;
}
int EditorTextBox::SelLength() const {
    return window_ ? window_->SelLength() : 0;
}
void EditorTextBox::SetSelection(int start, int length) {
    if (window_) window_->SetSelection(start, length);
}
void EditorTextBox::ReplaceSelection(const QString& text) {
    if (window_) window_->ReplaceSelection(text);
}

QString LineEditTextBox::Text() const {
    return edit_ ? edit_->text() : QString();
}
int LineEditTextBox::SelStart() const {
    if (!edit_) return 0;
    // selectionStart() is -1 without a selection, so the caret position is reported instead.
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}
int LineEditTextBox::SelLength() const {
    return edit_ ? edit_->selectionLength() : 0;
}
void LineEditTextBox::SetSelection(int start, int length) {
    if (!edit_) return;
    const int size = int(edit_->text().size());
    start = qBound(0, start, size);
    // Both values are clamped to the text: with 5 characters, start 3 and length 9 select the last
    // 2.
    edit_->setSelection(start, qBound(0, length, size - start));
    if (length <= 0) edit_->setCursorPosition(start);
}
void LineEditTextBox::ReplaceSelection(const QString& text) {
    // insert() replaces the selected text, or inserts at the caret when nothing is selected.
    if (edit_) edit_->insert(text);
}

std::unique_ptr<EditTextBox> TextBoxOf(QWidget* control) {
    if (!control) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return std::make_unique<LineEditTextBox>(*edit);
    // Focus may sit on a widget inside the text edit, so the parents are climbed first to the text
    // edit and from there to its window.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        if (qobject_cast<SourceTextEdit*>(w)) {
            for (QWidget* up = w; up; up = up->parentWidget())
                if (auto* editor = qobject_cast<EditorWindow*>(up))
                    return std::make_unique<EditorTextBox>(*editor);
        }
    }
    return nullptr;
}

}  // namespace kel::gui
