#pragma once

#include "gui/prom/PromCommands.h"
#include "gui/prom/PromDialogParts.h"

#include <QDialog>

class QPushButton;

namespace kel::gui {

// frmPROMDown, "PROM file download": the progress of the download, Cancel
// (after the current line), and the complete state.
class PromDownloadDialog : public QDialog {
    Q_OBJECT
public:
    PromDownloadDialog(const PromContext& context, QWidget* parent);

    // Sends the file; returns when the transfer has ended.
    void Run(const QString& path);
    bool CancelRequested() const { return cancel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    PromContext context_;
    TransferProgress transfer_;
    QPushButton* cancelButton_;
    bool cancel_ = false;
    bool busy_ = false;
};

}  // namespace kel::gui
