#include "gui/common/InputBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kel::gui {

InputBox::InputBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmInputBox"));
    setWindowTitle(QStringLiteral("Input box"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblInputBox_ = new QLabel(this);
    lblInputBox_->setObjectName(QStringLiteral("lblInputBox"));
    lblInputBox_->setWordWrap(true);
    layout->addWidget(lblInputBox_);
    auto* row = new QHBoxLayout;
    txtInputbox_ = new QLineEdit(this);
    txtInputbox_->setObjectName(QStringLiteral("txtInputbox"));
    row->addWidget(txtInputbox_);
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setAutoDefault(false);
    row->addWidget(cmdOK_);
    layout->addLayout(row);
    connect(cmdOK_, &QPushButton::clicked, this, &InputBox::Answer);
    connect(txtInputbox_, &QLineEdit::returnPressed, this, &InputBox::Answer);
}

void InputBox::Answer() {
    answered = true;
    hide();
}

void InputBox::closeEvent(QCloseEvent* event) {
    closedWithoutOk_ = true;
    answered = true;
    event->accept();
}

void InputBox::reject() {
    // Escape closes the box like its close button.
    closedWithoutOk_ = true;
    answered = true;
    hide();
}

QString InputBox::Ask(QWidget* parent, const QString& title, const QString& promptText,
                      const QString& initialText, const YieldHook& yield) {
    QPointer<InputBox> box = new InputBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->answered = false;
    box->setWindowTitle(title);
    box->prompt()->setText(promptText);
    box->text()->setText(initialText);
    box->show();
    box->text()->setFocus();
    while (box && !box->answered) {
        if (yield)
            yield();
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
    }
    if (!box) return {};
    const QString answer = box->closedWithoutOk_ ? QString() : box->text()->text();
    box->close();
    box->deleteLater();
    return answer;
}

}  // namespace kel::gui
