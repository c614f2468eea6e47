#include "gui/common/InputBox.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    // Every box that asks may be left without an answer: Cancel says so
    // where Escape and the close button are not seen.
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    row->addWidget(cmdCancel_);
    layout->addLayout(row);
    connect(cmdOK_, &QPushButton::clicked, this, &InputBox::Answer);
    connect(cmdCancel_, &QPushButton::clicked, this, &InputBox::reject);
    connect(txtInputbox_, &QLineEdit::returnPressed, this, &InputBox::Answer);
}

void InputBox::FitToText() {
    // Wide enough that the window manager does not cut the title (its frame
    // buttons take about eight characters) and the prompt wraps to few
    // lines; never wider than most of the screen.
    const QFontMetrics metrics = fontMetrics();
    const int titleWidth = metrics.horizontalAdvance(windowTitle()) + 8 * metrics.averageCharWidth();
    const int promptWidth = metrics.horizontalAdvance(prompt()->text()) / 2;
    int width = std::max({titleWidth, promptWidth, 40 * metrics.averageCharWidth()});
    if (const QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    setMinimumWidth(width);
    adjustSize();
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
    box->FitToText();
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
