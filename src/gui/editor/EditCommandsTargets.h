#pragma once

#include "core/editor/EditCommandsTextBox.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>

class QLineEdit;
class QWidget;

namespace kel::gui {

class EditorWindow;

// The find and edit commands' view of an editor window's Text1, in the
// editor's CR LF text model.
class EditorTextBox : public EditTextBox {
public:
    explicit EditorTextBox(EditorWindow& window) : window_(&window) {}

    QString Text() const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& text) override;

private:
    QPointer<EditorWindow> window_;
};

// The same view of a one-line text box of another window.
class LineEditTextBox : public EditTextBox {
public:
    explicit LineEditTextBox(QLineEdit& edit) : edit_(&edit) {}

    QString Text() const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int start, int length) override;
    void ReplaceSelection(const QString& text) override;

private:
    QPointer<QLineEdit> edit_;
};

// The text box a control stands for: Text1 of an editor window (the control
// itself or any control of that window's text), a one-line text box, or
// nothing for controls that hold no editable text.
std::unique_ptr<EditTextBox> TextBoxOf(QWidget* control);

} // namespace kel::gui
