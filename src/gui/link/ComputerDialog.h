#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kel::gui {

class ConnectionDialogs;

// frmComputer, "Computer board": the board type and the connection, then
// connect with or without the initialisation string.
class ComputerDialog : public QDialog {
    Q_OBJECT
public:
    ComputerDialog(ConnectionDialogs& dialogs, QWidget* parent = nullptr);

    QRadioButton* option(int i) const { return options_[i]; }
    QListWidget* connectionList() const { return lstConnection_; }

    // Selects the list item of CommPort and describes the connection.
    void ShowConnection();
    // The option button i was clicked.
    void ChooseBoard(int i);
    void Ok();
    void NoReset();

private:
    void Connect(bool initialise);
    void OnFinished();
    QString hubDevice(int port) const;

    ConnectionDialogs& dialogs_;
    QRadioButton* options_[4] = {};
    QButtonGroup* group_ = nullptr;
    QListWidget* lstConnection_ = nullptr;
    QLabel* lblConnection_ = nullptr;
    QLabel* lblInstructions_ = nullptr;
    QLabel* lblPleaseWait_ = nullptr;
    QCheckBox* chkNextTime_ = nullptr;
};

}  // namespace kel::gui
