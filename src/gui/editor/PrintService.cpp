/*
 * Keeps one QPrinter per top-level window and lets the dialogs change it in place, so later prints
 * find the earlier choices. For finds or creates the service as a child of the window, which also
 * deletes it. For output to a PDF file, ChoosePrinter proposes a name before the dialog and
 * remembers the accepted one afterwards, which steers the next proposal.
 */
#include "gui/editor/PrintService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QWidget>

namespace kel::gui {

namespace {

bool SystemPrintDialog(QPrinter& printer, QWidget* parent, PrintService::DialogKind kind) {
    QPrintDialog dialog(&printer, parent);
    // Copies and page ranges are not used by the print commands, and a
    // listing is always the whole file.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (kind == PrintService::DialogKind::Setup) dialog.setWindowTitle(QObject::tr("Print setup"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

PrintService::PrintService(QObject* parent)
    : QObject(parent),
      dialog(SystemPrintDialog),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // For searches by this name; without it each call would create another service with its own
    // printer.
    setObjectName(QStringLiteral("PrintService"));
}

PrintService::~PrintService() = default;

PrintService& PrintService::For(QWidget* widget) {
    // Without a window the application holds the service.
    QObject* owner = widget ? static_cast<QObject*>(widget->window())
                            : static_cast<QObject*>(QCoreApplication::instance());
    // Only direct children count, so a service owned by a window nested below this one is not
    // taken by mistake.
    if (auto* service = owner->findChild<PrintService*>(QStringLiteral("PrintService"),
                                                        Qt::FindDirectChildrenOnly))
        return *service;
    return *new PrintService(owner);
}

bool PrintService::ChoosePrinter(QWidget* parent, const QString& sourceFile) {
    if (!sourceFile.isEmpty()) ProposeFileFor(sourceFile);
    // An empty dialog function counts as a cancel. The remembered file changes only after an
    // accepted dialog.
    if (!dialog || !dialog(*printer_, parent, DialogKind::Print)) return false;
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
        lastFileChoice_ = printer_->outputFileName();
        lastChoiceSource_ = sourceFile;
    }
    return true;
}

void PrintService::ProposeFileFor(const QString& sourceFile) {
    const QFileInfo source(sourceFile);
    printer_->setDocName(source.fileName());
    // A file name given to a printer makes it print to that file, so one is
    // only proposed where the output already goes to a file.
    if (printer_->outputFormat() != QPrinter::PdfFormat) return;
    // Only the last suffix is dropped: "blocks.v2.fth" becomes "blocks.v2.pdf".
    const QString name = source.completeBaseName() + QStringLiteral(".pdf");
    // If /src/a.fth was last printed to /out/x.pdf, printing it again proposes /out/x.pdf, while
    // /src/b.fth gets /out/b.pdf. With no earlier choice, /src/b.fth gets /src/b.pdf.
    if (!lastFileChoice_.isEmpty() && lastChoiceSource_ == sourceFile)
        printer_->setOutputFileName(lastFileChoice_);
    else if (!lastFileChoice_.isEmpty())
        printer_->setOutputFileName(QFileInfo(lastFileChoice_).absolutePath() + QLatin1Char('/') +
                                    name);
    else
        printer_->setOutputFileName(source.absolutePath() + QLatin1Char('/') + name);
}

bool PrintService::HasDestination() const {
    return !(printer_->outputFormat() == QPrinter::PdfFormat &&
             printer_->outputFileName().isEmpty());
}

bool PrintService::EnsureDestination(QWidget* parent) {
    // No source is passed, so no file name is proposed; a PDF file chosen here still sets the
    // folder for later listings.
    return HasDestination() || ChoosePrinter(parent);
}

void PrintService::PrintSetup(QWidget* parent) {
    // The answer is not needed, because the dialog works directly on the shared printer.
    if (dialog) dialog(*printer_, parent, DialogKind::Setup);
}

}  // namespace kel::gui
