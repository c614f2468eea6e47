#include "gui/prom/ReflashDialog.h"

#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/SourceText.h"
#include "core/prom/Reflash.h"
#include "gui/prom/PromDialogParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace kel::gui {

ReflashDialog::ReflashDialog(const PromContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    SetUpPromDialog(this, QStringLiteral("frmReFlash"), QStringLiteral("Re-Flash KEL4810F"));
    auto* grid = new QGridLayout(this);
    warning_ = NamedLabel(this, QStringLiteral("lblWarning"), kReflashWarning);
    warning_->setWordWrap(true);
    proceed_ = new QPushButton(QStringLiteral("Proceed"), this);
    proceed_->setObjectName(QStringLiteral("cmdProceed"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    help_ = new QPushButton(QStringLiteral("Help"), this);
    help_->setObjectName(QStringLiteral("cmdHelp"));
    CreateProgressRow(this, transfer_);
    transfer_.progress->setMinimumWidth(240);
    CreateCompleteRow(this, transfer_,
                      QStringLiteral("KEL4810F Flash memory now contains the program in the file "),
                      QStringLiteral("cmdOK"));
    grid->addWidget(warning_, 0, 0, 1, 3);
    grid->addWidget(proceed_, 1, 0);
    grid->addWidget(cancel_, 1, 1);
    grid->addWidget(help_, 1, 2);
    grid->addWidget(transfer_.wait, 2, 0, 1, 3);
    grid->addWidget(transfer_.progressLabel, 3, 0);
    grid->addWidget(transfer_.progress, 3, 1, 1, 2);
    grid->addWidget(transfer_.completeLabel, 4, 0, 1, 3);
    grid->addWidget(transfer_.done, 5, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{transfer_.wait, transfer_.progressLabel,
                                                      transfer_.progress, transfer_.completeLabel,
                                                      transfer_.done})
        w->hide();
    connect(proceed_, &QPushButton::clicked, this, &ReflashDialog::Proceed);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (context_.contextHelp) context_.contextHelp(QStringLiteral("reflashkel4810f"));
    });
    connect(transfer_.done, &QPushButton::clicked, this, &QDialog::close);
    PlaceOverMainWindow(this, context_.mainWindow);
}

void ReflashDialog::Proceed() {
    warning_->hide();
    cancel_->hide();
    proceed_->hide();
    help_->hide();
    transfer_.progress->show();
    transfer_.progressLabel->show();
    transfer_.wait->show();
    context_.report.ResetReport();
    const QString path = ChooseFlashFile(context_.program);
    // Cancelling the file choice closes the dialog rather than leaving it busy.
    if (path.isEmpty()) {
        close();
        return;
    }
    QPointer<ReflashDialog> self(this);
    TransferHooks hooks;
    ShowTransferIn(this, transfer_, cancel_, &busy_, SplitPath(path).file, hooks);
    busy_ = true;
    ReflashBoard(context_.program, context_.link, context_.engine, path, hooks);
    if (self) self->busy_ = false;
}

void ReflashDialog::closeEvent(QCloseEvent* event) {
    // The image goes out inside Proceed: the dialog stays until it is sent.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ShowReflashDialog(const PromContext& context) {
    if (RefuseInTerminalMode(context.program)) return;
    auto* dialog = new ReflashDialog(context, context.mainWindow);
    dialog->show();
}

}  // namespace kel::gui
