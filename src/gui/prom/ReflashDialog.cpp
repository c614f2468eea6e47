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
#include <QLineEdit>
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
    wait_ = NamedLabel(this, QStringLiteral("lblWait"), QStringLiteral("Please wait ..."));
    progressLabel_ = NamedLabel(this, QStringLiteral("lblProgress"), QStringLiteral("Progress"));
    progress_ = new QLineEdit(this);
    progress_->setObjectName(QStringLiteral("txtProgress"));
    progress_->setReadOnly(true);
    progress_->setMinimumWidth(240);
    completeLabel_ =
        NamedLabel(this, QStringLiteral("lblComplete"),
                   QStringLiteral("KEL4810F Flash memory now contains the program in the file "));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    grid->addWidget(warning_, 0, 0, 1, 3);
    grid->addWidget(proceed_, 1, 0);
    grid->addWidget(cancel_, 1, 1);
    grid->addWidget(help_, 1, 2);
    grid->addWidget(wait_, 2, 0, 1, 3);
    grid->addWidget(progressLabel_, 3, 0);
    grid->addWidget(progress_, 3, 1, 1, 2);
    grid->addWidget(completeLabel_, 4, 0, 1, 3);
    grid->addWidget(ok_, 5, 2);
    for (QWidget* w : {static_cast<QWidget*>(wait_), static_cast<QWidget*>(progressLabel_),
                       static_cast<QWidget*>(progress_), static_cast<QWidget*>(completeLabel_),
                       static_cast<QWidget*>(ok_)})
        w->hide();
    connect(proceed_, &QPushButton::clicked, this, &ReflashDialog::Proceed);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (context_.contextHelp) context_.contextHelp(QStringLiteral("reflashkel4810f"));
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);
    PlaceOverMainWindow(this, context_.mainWindow);
}

void ReflashDialog::Proceed() {
    warning_->hide();
    cancel_->hide();
    proceed_->hide();
    help_->hide();
    progress_->show();
    progressLabel_->show();
    wait_->show();
    context_.report.ResetReport();
    const QString path = ChooseFlashFile(context_.program);
    // Cancelling the file choice closes the dialog rather than leaving it busy.
    if (path.isEmpty()) {
        close();
        return;
    }
    QPointer<ReflashDialog> self(this);
    TransferHooks hooks;
    hooks.progress = [self](const QString& text) {
        if (self) self->progress_->setText(text);
    };
    hooks.progressFits = [self](const QString& marks) {
        return self && MarksFit(self->progress_, marks);
    };
    hooks.focusDialog = [self] {
        if (self) self->activateWindow();
    };
    hooks.closeDialog = [self] {
        if (self) self->busy_ = false, self->close();
    };
    hooks.finishing = [self] {
        if (!self) return;
        self->progressLabel_->hide();
        self->progress_->hide();
        self->cancel_->hide();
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
