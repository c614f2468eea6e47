#include "gui/prom/PromDownloadDialog.h"

#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/SourceText.h"
#include "core/prom/PromDownload.h"
#include "gui/prom/PromDialogParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace kel::gui {

PromDownloadDialog::PromDownloadDialog(const PromContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    SetUpPromDialog(this, QStringLiteral("frmPROMDown"), QStringLiteral("PROM file download"));
    auto* grid = new QGridLayout(this);
    wait_ = NamedLabel(this, QStringLiteral("lblWait"), QStringLiteral("Please wait ..."));
    progressLabel_ = NamedLabel(this, QStringLiteral("lblProgress"), QStringLiteral("Progress"));
    progress_ = new QLineEdit(this);
    progress_->setObjectName(QStringLiteral("txtProgress"));
    progress_->setReadOnly(true);
    progress_->setMinimumWidth(240);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
    completeLabel_ = NamedLabel(this, QStringLiteral("lblComplete"),
                                QStringLiteral("PROM programmer now contains data from file "));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    grid->addWidget(wait_, 0, 0, 1, 2);
    grid->addWidget(progressLabel_, 1, 0);
    grid->addWidget(progress_, 1, 1);
    grid->addWidget(cancelButton_, 2, 1);
    grid->addWidget(completeLabel_, 3, 0, 1, 2);
    grid->addWidget(ok_, 4, 1);
    completeLabel_->hide();
    ok_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel_ = true; });
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);
    PlaceOverMainWindow(this, context_.mainWindow);
}

void PromDownloadDialog::Run(const QString& path) {
    QPointer<PromDownloadDialog> self(this);
    TransferHooks hooks;
    hooks.progress = [self](const QString& marks) {
        if (self) self->progress_->setText(marks);
    };
    hooks.progressFits = [self](const QString& marks) {
        return self && MarksFit(self->progress_, marks);
    };
    hooks.cancelRequested = [self] { return !self || self->cancel_; };
    hooks.closeDialog = [self] {
        if (self) self->busy_ = false, self->close();
    };
    hooks.finishing = [self] {
        if (!self) return;
        self->progressLabel_->hide();
        self->progress_->hide();
        self->cancelButton_->hide();
        self->wait_->hide();
        self->ok_->show();
    };
    const QString name = SplitPath(path).file;
    hooks.complete = [self, name] {
        if (!self) return;
        self->completeLabel_->setText(self->completeLabel_->text() + name);
        self->completeLabel_->show();
    };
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
