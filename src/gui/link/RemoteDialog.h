#pragma once

#include <QDialog>

class QLineEdit;

namespace kel::gui {

class ConnectionDialogs;

// frmRemote, "Remote KEL computer": the board's IPv4 address and port, and
// connecting to it or disconnecting from it.
class RemoteDialog : public QDialog {
    Q_OBJECT
public:
    RemoteDialog(ConnectionDialogs& dialogs, QWidget* parent = nullptr);
    ~RemoteDialog() override;

    QLineEdit* addressField(int i) const { return txtIP_[i]; }
    QLineEdit* portField() const { return txtPort_; }

    void ConnectToBoard();
    void Disconnect();
    void FillDemonstrationBoard();
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Formats the field it leaves; false when the value is out of range.
    bool AcceptField(QLineEdit* field);

    ConnectionDialogs& dialogs_;
    QLineEdit* txtIP_[4] = {};
    QLineEdit* txtPort_ = nullptr;
};

}  // namespace kel::gui
