#pragma once

#include <QDialog>

class QCheckBox;

namespace kel::gui {

class ConnectionDialogs;

// frmWizardRequest, "Wizard request": offers the Harvest Wizard at start.
class WizardRequestDialog : public QDialog {
    Q_OBJECT
public:
    WizardRequestDialog(ConnectionDialogs& dialogs, QWidget* parent = nullptr);

    QCheckBox* keepQuestion() const { return chkNextTime_; }
    void Yes();
    void No();

private:
    ConnectionDialogs& dialogs_;
    QCheckBox* chkNextTime_ = nullptr;
};

}  // namespace kel::gui
