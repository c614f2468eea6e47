#pragma once

#include <QString>

namespace kel {

// The view of an editor text box that the find and edit commands need: the
// text with CR LF line breaks, the caret (SelStart, 0-based) and the length
// of the selection that starts there. The GUI adapts its text widget to it;
// core code and tests use MemoryTextBox.
class EditTextBox {
public:
    virtual ~EditTextBox() = default;

    virtual QString Text() const = 0;
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    // Puts the caret at start and selects length characters after it; both
    // are clamped to the text.
    virtual void SetSelection(int start, int length) = 0;
    // Replaces the selection by text; the caret ends after the inserted text.
    virtual void ReplaceSelection(const QString& text) = 0;

    QString SelectedText() const { return Text().mid(SelStart(), SelLength()); }
};

// A text box held in memory.
class MemoryTextBox : public EditTextBox {
public:
    explicit MemoryTextBox(QString text = {}, int selStart = 0, int selLength = 0)
        : text_(std::move(text)) {
        MemoryTextBox::SetSelection(selStart, selLength);
    }

    QString Text() const override { return text_; }
    int SelStart() const override { return selStart_; }
    int SelLength() const override { return selLength_; }
    void SetSelection(int start, int length) override {
        selStart_ = qBound(0, start, int(text_.size()));
        selLength_ = qBound(0, length, int(text_.size()) - selStart_);
    }
    void ReplaceSelection(const QString& text) override {
        text_.replace(selStart_, selLength_, text);
        selStart_ += int(text.size());
        selLength_ = 0;
    }

private:
    QString text_;
    int selStart_ = 0;
    int selLength_ = 0;
};

}  // namespace kel
