#pragma once

#include "core/base/YieldHook.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kel::gui {

// frmInputBox, "Input box": the program's small general box that asks for
// one line of text. Modeless: the caller shows it and lets events run until
// the answered flag is set, by OK, by Enter in the text box, or by closing
// the box in any way: Cancel, Escape or its close button (a closed box
// answers with an empty text). It is wide enough for its title and its text.
class InputBox : public QDialog {
    Q_OBJECT
public:
    explicit InputBox(QWidget* parent = nullptr);

    bool answered = false;

    QLabel* prompt() const { return lblInputBox_; }
    QLineEdit* text() const { return txtInputbox_; }
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

    // The caller's side of the protocol: title, prompt and initial text,
    // then events run through yield (the program's hook; events are
    // processed directly when it is unset) until answered. Returns the text.
    static QString Ask(QWidget* parent, const QString& title, const QString& promptText,
                       const QString& initialText, const YieldHook& yield);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Answer();
    void FitToText();

    QLabel* lblInputBox_ = nullptr;
    QLineEdit* txtInputbox_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    bool closedWithoutOk_ = false;
};

}  // namespace kel::gui
