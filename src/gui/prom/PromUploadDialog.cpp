#include "gui/prom/PromUploadDialog.h"

#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileReport.h"
#include "core/prom/PromUpload.h"
#include "core/prom/PromUploadRules.h"
#include "gui/prom/PromDialogParts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace kel::gui {

PromUploadDialog::PromUploadDialog(const PromContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    SetUpPromDialog(this, QStringLiteral("frmPROMUp"), QStringLiteral("PROM file upload"));
    auto* grid = new QGridLayout(this);
    instructions_ = NamedLabel(this, QStringLiteral("lblInstructions"),
                               QStringLiteral("Enter addresses and file required"));
    grid->addWidget(instructions_, 0, 0, 1, 2);
    const char* captions[] = {"Hex start address", "Hex end+1 address", "File name"};
    const UploadAddresses defaults =
        UploadDefaults(context_.program.settings.ComputerType, context_.program.run.LastHere);
    const QString texts[] = {defaults.start, defaults.end, QStringLiteral("PROM.MOT")};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i + 1, 0);
        input_[i] = new QLineEdit(texts[i], this);
        input_[i]->setObjectName(QStringLiteral("txtInput(%1)").arg(i));
        input_[i]->installEventFilter(this);
        grid->addWidget(input_[i], i + 1, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("PROM file format"), this), 4, 0);
    const char* formats[] = {"Motorola S-Record", "Intel Hex format"};
    for (int i = 0; i < 2; ++i) {
        format_[i] = new QRadioButton(QString::fromLatin1(formats[i]), this);
        format_[i]->setObjectName(QStringLiteral("optFormat(%1)").arg(i));
        grid->addWidget(format_[i], 4 + i, 1);
        connect(format_[i], &QRadioButton::clicked, this, [this, i] { FormatChosen(i == 0); });
    }
    format_[0]->setChecked(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    grid->addWidget(ok_, 6, 0);
    grid->addWidget(cancel_, 6, 1);
    wait_ = NamedLabel(this, QStringLiteral("lblWait"), QStringLiteral("Please wait ..."));
    grid->addWidget(wait_, 7, 0, 1, 2);
    progressLabel_ = NamedLabel(this, QStringLiteral("lblProgress"), QStringLiteral("Progress"));
    progress_ = new QLineEdit(this);
    progress_->setObjectName(QStringLiteral("txtProgress"));
    progress_->setReadOnly(true);
    grid->addWidget(progressLabel_, 8, 0);
    grid->addWidget(progress_, 8, 1);
    completeLabel_ =
        NamedLabel(this, QStringLiteral("lblComplete"), QStringLiteral("Transfer complete"));
    complete_ = new QPushButton(QStringLiteral("OK"), this);
    complete_->setObjectName(QStringLiteral("CmdComplete"));
    grid->addWidget(completeLabel_, 9, 0);
    grid->addWidget(complete_, 9, 1);

    progressLabel_->hide();
    progress_->hide();
    complete_->hide();
    completeLabel_->hide();
    wait_->hide();
    connect(ok_, &QPushButton::clicked, this, &PromUploadDialog::OkClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(complete_, &QPushButton::clicked, this, &QDialog::close);
    PlaceOverMainWindow(this, context_.mainWindow);
}

void PromUploadDialog::FormatChosen(bool motorola) {
    format_[motorola ? 1 : 0]->setChecked(false);
    format_[motorola ? 0 : 1]->setChecked(true);
    input_[2]->setText(FileNameForFormat(input_[2]->text(), motorola));
}

void PromUploadDialog::OkClicked() {
    const auto start = ReadHexAddress(input_[0]->text());
    const auto end = ReadHexAddress(input_[1]->text());
    if (!start || !end) {
        context_.program.Prompt().Inform(
            PromptIcon::Exclamation,
            QStringLiteral("Addresses are hexadecimal numbers from 0 to FFFF"));
        return;
    }
    if (*end <= *start) return;
    ok_->hide();
    cancel_->hide();
    instructions_->hide();
    wait_->show();

    UploadRequest request;
    request.start = *start;
    request.end = *end;
    request.fileName = input_[2]->text();
    // A name without a folder goes beside the program compiled last.
    request.folder = context_.program.run.TopLevelFolder;
    request.motorola = format_[0]->isChecked();

    QPointer<PromUploadDialog> self(this);
    TransferHooks hooks;
    hooks.busy = [self] {
        if (!self) return;
        self->progressLabel_->show();
        self->progress_->show();
    };
    hooks.progress = [self](const QString& text) {
        if (self) self->progress_->setText(text);
    };
    hooks.fileNameChanged = [self](const QString& name) {
        if (self) self->input_[2]->setText(name);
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
        self->wait_->hide();
        self->complete_->show();
    };
    hooks.complete = [self] {
        if (self) self->completeLabel_->show();
    };
    busy_ = true;
    UploadPromFile(context_.program, context_.link, context_.engine, request, hooks);
    if (self) self->busy_ = false;
}

void PromUploadDialog::closeEvent(QCloseEvent* event) {
    // The upload runs inside this dialog's button: it stays until it is done.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool PromUploadDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (context_.contextHelp) context_.contextHelp(QStringLiteral("promfileupload"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowPromUploadDialog(const PromContext& context) {
    if (RefuseInTerminalMode(context.program)) return;
    context.report.ResetReport();
    auto* dialog = new PromUploadDialog(context, context.mainWindow);
    dialog->show();
}

}  // namespace kel::gui
