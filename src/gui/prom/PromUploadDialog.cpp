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
    CreateProgressRow(this, transfer_);
    grid->addWidget(transfer_.wait, 7, 0, 1, 2);
    grid->addWidget(transfer_.progressLabel, 8, 0);
    grid->addWidget(transfer_.progress, 8, 1);
    CreateCompleteRow(this, transfer_, QStringLiteral("Transfer complete"),
                      QStringLiteral("CmdComplete"));
    grid->addWidget(transfer_.completeLabel, 9, 0);
    grid->addWidget(transfer_.done, 9, 1);

    transfer_.progressLabel->hide();
    transfer_.progress->hide();
    transfer_.done->hide();
    transfer_.completeLabel->hide();
    transfer_.wait->hide();
    connect(ok_, &QPushButton::clicked, this, &PromUploadDialog::OkClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
    connect(transfer_.done, &QPushButton::clicked, this, &QDialog::close);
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
    transfer_.wait->show();

    UploadRequest request;
    request.start = *start;
    request.end = *end;
    request.fileName = input_[2]->text();
    // A name without a folder goes beside the program compiled last.
    request.folder = context_.program.run.TopLevelFolder;
    request.motorola = format_[0]->isChecked();

    QPointer<PromUploadDialog> self(this);
    TransferHooks hooks;
    // The complete line names no file: the name stays in its box.
    ShowTransferIn(this, transfer_, cancel_, &busy_, QString(), hooks);
    hooks.busy = [self] {
        if (!self) return;
        self->transfer_.progressLabel->show();
        self->transfer_.progress->show();
    };
    hooks.fileNameChanged = [self](const QString& name) {
        if (self) self->input_[2]->setText(name);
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
