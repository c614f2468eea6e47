/*
 * Asks whether to start the Harvest Wizard and whether to ask again next time. Both buttons simply
 * close the dialog; the work common to every way of closing hangs on the finished signal, which
 * saves the check box and focuses the terminal. Yes then goes on to start the wizard.
 */
#include "gui/link/WizardRequestDialog.h"

#include "gui/link/ConnectionDialogs.h"
#include "gui/link/ModelessDialog.h"
#include "gui/link/LinkHub.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kel::gui {

WizardRequestDialog::WizardRequestDialog(ConnectionDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    SetUpModelessDialog(this, QStringLiteral("frmWizardRequest"), QStringLiteral("Wizard request"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Do you want to start with the Harvest Wizard?"), this), 0, 0, 1,
        2);
    layout->addWidget(
        new QLabel(QStringLiteral("(It is also available from the editor's File menu)"), this), 1,
        0, 1, 2);
    auto* yes = new QPushButton(QStringLiteral("Yes"), this);
    yes->setObjectName(QStringLiteral("cmdYes"));
    yes->setToolTip(QStringLiteral("Run a Wizard that will write a datalogger program"));
    auto* no = new QPushButton(QStringLiteral("No"), this);
    no->setObjectName(QStringLiteral("cmdNo"));
    no->setToolTip(QStringLiteral("Ignore the Harvest Wizard"));
    layout->addWidget(yes, 2, 0);
    layout->addWidget(no, 2, 1);
    chkNextTime_ = new QCheckBox(QStringLiteral("Keep this question?"), this);
    chkNextTime_->setObjectName(QStringLiteral("chkNextTime"));
    chkNextTime_->setToolTip(QStringLiteral("Uncheck to avoid this screen in future"));
    chkNextTime_->setChecked(dialogs_.program().settings.WizardQuestionOn());
    layout->addWidget(chkNextTime_, 3, 0, 1, 2);
    connect(yes, &QPushButton::clicked, this, &WizardRequestDialog::Yes);
    connect(no, &QPushButton::clicked, this, &WizardRequestDialog::No);
    // Closing a visible QDialog rejects it, so this also runs for Escape and the window's close
    // button. The check box is therefore saved whichever answer was given, even none.
    connect(this, &QDialog::finished, this, [this] {
        Program& program = dialogs_.program();
        program.settings.SetWizardQuestion(chkNextTime_->isChecked());
        program.WriteSettings();
        dialogs_.hub().FocusTerminal();
    });
}

// close() runs the finished handler before it returns, so the settings are saved and the terminal
// focused before the wizard starts. The local reference avoids using the dialog after it has
// closed.
void WizardRequestDialog::Yes() {
    ConnectionDialogs& dialogs = dialogs_;
    close();
    dialogs.StartHarvestWizard();
}

// Override cursors form a stack and each restore removes one, so two pending wait cursors take two
// passes.
void WizardRequestDialog::No() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    close();
}

}  // namespace kel::gui
