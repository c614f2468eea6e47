#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace kel::gui {

class ConnectionDialogs;

// frmDelay, "Intercharacter delay": the pacing delay of the board family in
// use, or "default" to measure this PC again.
class DelayDialog : public QDialog {
    Q_OBJECT
public:
    DelayDialog(ConnectionDialogs& dialogs, QWidget* parent = nullptr);

    QComboBox* delayBox() const { return cmbDelay_; }
    QLabel* computerLabel() const { return lblComputer_; }

    // Shows the delay and the family of the current board type.
    void UpdateDelayDialog();
    void Ok();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ConnectionDialogs& dialogs_;
    QComboBox* cmbDelay_ = nullptr;
    QLabel* lblComputer_ = nullptr;
};

}  // namespace kel::gui
