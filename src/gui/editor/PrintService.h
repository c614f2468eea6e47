#pragma once

#include <QObject>
#include <QPrinter>

#include <functional>
#include <memory>

class QWidget;

namespace kel::gui {

// The printer every print command of the program uses, so that the choices
// of "Print setup" hold for the prints that follow. One per main window,
// created on first use.
class PrintService : public QObject {
    Q_OBJECT
public:
    enum class DialogKind { Print, Setup };
    // Shows the printer dialog on the printer; true when the user accepted.
    using PrintDialog = std::function<bool(QPrinter&, QWidget* parent, DialogKind kind)>;

    explicit PrintService(QObject* parent = nullptr);
    ~PrintService() override;

    // The service of the top-level window holding widget.
    static PrintService& For(QWidget* widget);

    QPrinter& Printer() { return *printer_; }

    // The printer dialog; the system dialog unless replaced (tests replace it).
    PrintDialog dialog;

    // "&Print"'s dialog (no "selection" choice); false when cancelled.
    // `sourceFile`, when given, names the print job, and printing to a file
    // proposes that file's name with ".pdf": in the folder last chosen for a
    // file (the very file last chosen when it was for the same source), else
    // beside the source.
    bool ChoosePrinter(QWidget* parent, const QString& sourceFile = {});
    // Whether the printer has somewhere to print to: a printer, or a file for
    // PDF output (without printers the toolkit falls back to PDF output with
    // no file, which would print nothing and say nothing).
    bool HasDestination() const;
    // The printer for prints without a dialog of their own: as it is when it
    // has a destination, else after the printer dialog; false when cancelled.
    bool EnsureDestination(QWidget* parent);

    // "Print setup": the printer dialog, nothing printed.
    void PrintSetup(QWidget* parent);

private:
    void ProposeFileFor(const QString& sourceFile);

    std::unique_ptr<QPrinter> printer_;
    QString lastFileChoice_;     // the last file printed to
    QString lastChoiceSource_;   // the source it was chosen for
};

}  // namespace kel::gui
