#pragma once

#include "gui/prom/PromCommands.h"
#include "gui/prom/PromDialogParts.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kel::gui {

// frmReFlash, "Re-Flash KEL4810F": the warning with Proceed, Cancel and
// Help, then the re-flash through the core (busy, complete).
class ReflashDialog : public QDialog {
    Q_OBJECT
public:
    ReflashDialog(const PromContext& context, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Proceed();

    PromContext context_;
    QLabel* warning_;
    QPushButton* proceed_;
    QPushButton* cancel_;
    QPushButton* help_;
    TransferProgress transfer_;
    bool busy_ = false;
};

}  // namespace kel::gui
