#include "gui/prom/PromDownloadDialog.h"

#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/SourceText.h"
#include "core/prom/PromDownload.h"
#include "gui/prom/PromDialogParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

namespace kel::gui {

PromDownloadDialog::PromDownloadDialog(const PromContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    SetUpPromDialog(this, QStringLiteral("frmPROMDown"), QStringLiteral("PROM file download"));
    auto* grid = new QGridLayout(this);
    CreateProgressRow(this, transfer_);
    transfer_.progress->setMinimumWidth(240);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    CreateCompleteRow(this, transfer_,
                      QStringLiteral("PROM programmer now contains data from file "),
                      QStringLiteral("cmdOK"));
    grid->addWidget(transfer_.wait, 0, 0, 1, 2);
    grid->addWidget(transfer_.progressLabel, 1, 0);
    grid->addWidget(transfer_.progress, 1, 1);
    grid->addWidget(cancelButton_, 2, 1);
    grid->addWidget(transfer_.completeLabel, 3, 0, 1, 2);
    grid->addWidget(transfer_.done, 4, 1);
    transfer_.completeLabel->hide();
    transfer_.done->hide();
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel_ = true; });
    connect(transfer_.done, &QPushButton::clicked, this, &QDialog::close);
    PlaceOverMainWindow(this, context_.mainWindow);
}

void PromDownloadDialog::Run(const QString& path) {
    QPointer<PromDownloadDialog> self(this);
    TransferHooks hooks;
    ShowTransferIn(this, transfer_, cancelButton_, &busy_, SplitPath(path).file, hooks);
    hooks.cancelRequested = [self] { return !self || self->cancel_; };
    busy_ = true;
    DownloadPromFile(context_.program, context_.link, path, hooks);
    if (self) self->busy_ = false;
}

void PromDownloadDialog::closeEvent(QCloseEvent* event) {
    // Closing the window while lines go out is Cancel: the dialog goes
    // after the current line.
    if (busy_) {
        cancel_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RunPromDownload(const PromContext& context) {
    if (RefuseInTerminalMode(context.program)) return;
    context.report.ResetReport();
    const QString path = ChoosePromFileToDownload(context.program);
    if (path.isEmpty()) return;
    auto* dialog = new PromDownloadDialog(context, context.mainWindow);
    dialog->show();
    dialog->Run(path);
}

}  // namespace kel::gui
