#pragma once

#include "gui/prom/PromCommands.h"
#include "gui/prom/PromDialogParts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kel::gui {

// frmPROMUp, "PROM file upload": the addresses and the file, then the
// upload of the board's memory through the core (entry, busy, complete).
class PromUploadDialog : public QDialog {
    Q_OBJECT
public:
    PromUploadDialog(const PromContext& context, QWidget* parent);

    bool IsBusy() const { return busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormatChosen(bool motorola);
    void OkClicked();

    PromContext context_;
    QLabel* instructions_;
    QLineEdit* input_[3];
    QRadioButton* format_[2];
    QPushButton* ok_;
    QPushButton* cancel_;
    TransferProgress transfer_;
    bool busy_ = false;
};

}  // namespace kel::gui
