/*
 * Shows the pacing delay for the current board type and stores a new one on OK. The text is filled
 * in from the settings by UpdateDelayDialog, at opening and again when a board is chosen in the
 * computer dialog. Only Ok stores anything; every way of closing passes through the finished
 * signal, which hands the focus to the terminal.
 */
#include "gui/link/DelayDialog.h"

#include "core/link/ConnectionChoices.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/ModelessDialog.h"
#include "gui/link/LinkHub.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kel::gui {

DelayDialog::DelayDialog(ConnectionDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    SetUpModelessDialog(this, QStringLiteral("frmDelay"), QStringLiteral("Intercharacter delay"));

    auto* layout = new QGridLayout(this);
    lblComputer_ = new QLabel(this);
    lblComputer_->setObjectName(QStringLiteral("LblComputer"));
    layout->addWidget(lblComputer_, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Intercharacter delay"), this), 0, 1);
    cmbDelay_ = new QComboBox(this);
    cmbDelay_->setObjectName(QStringLiteral("CmbDelay"));
    cmbDelay_->setEditable(true);
    // Typed text is used as it stands and never becomes a list entry.
    cmbDelay_->setInsertPolicy(QComboBox::NoInsert);
    cmbDelay_->addItems(DelayChoices());
    // Keys typed in the box reach its line edit first, so the dialog's own keyPressEvent would
    // come too late for them.
    cmbDelay_->lineEdit()->installEventFilter(this);
    layout->addWidget(cmbDelay_, 1, 0, 1, 2);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Buttons in a dialog are auto-default otherwise, and Enter could then press OK and store the
    // delay.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &DelayDialog::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(this, &QDialog::finished, this, [this] {
        // Closing in any way gives the terminal the focus.
        dialogs_.hub().FocusTerminal();
    });

    // Must follow addItems, which puts the first choice into the box.
    UpdateDelayDialog();
    cmbDelay_->setFocus();
}

void DelayDialog::UpdateDelayDialog() {
    const DelayDisplay display = DelayDisplayFor(dialogs_.program().settings);
    // Replaces whatever was typed and not yet stored. The delay need not be one of the listed
    // choices.
    cmbDelay_->setEditText(display.delay);
    lblComputer_->setText(display.family);
}

void DelayDialog::Ok() {
    // currentText is the box's text, whether picked or typed.
    StoreDelayChoice(dialogs_.program(), dialogs_.hub().link(), cmbDelay_->currentText());
    close();
}

bool DelayDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbDelay_->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            close();  // Enter in the box closes without storing
            // True ends the key here, so the dialog does not handle it a second time.
            return true;
        }
        if (key->key() == Qt::Key_F1) {
            dialogs_.hub().ContextHelp(QStringLiteral("intercharacter"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gives F1 the same help when the focus is outside the box, on a button for instance.
void DelayDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        dialogs_.hub().ContextHelp(QStringLiteral("intercharacter"));
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kel::gui
