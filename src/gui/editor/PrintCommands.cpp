#include "gui/editor/PrintCommands.h"

#include "core/app/Program.h"
#include "core/editor/PrintCompilationReport.h"
#include "gui/editor/PrintRenderer.h"
#include "gui/editor/PrintService.h"

#include <QApplication>
#include <QCursor>

namespace kel::gui {

namespace {

// The hourglass pointer while a print job is built, restored on every path.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void PrintCompilationReport(QWidget* window, Program& program, const QStringList& reportLines,
                            const Clock& clock) {
    if (reportLines.isEmpty()) {
        program.Prompt().inform(PromptIcon::Information, kEmptyReportMessage);
        return;
    }
    BusyPointer busy;
    QPrinter& printer = PrintService::For(window).Printer();
    PrintPaging paging;
    PrintCompilationReportLines(paging, PrinterLinesPerPage(printer), reportLines,
                                DateTimeText(clock), [&program] { program.Yield(); });
    RenderPrintDocument(printer, paging.document);
}

}  // namespace kel::gui
