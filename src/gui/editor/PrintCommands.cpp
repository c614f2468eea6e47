/*
 * Turns a compilation report or an editor window's file into pages and draws them on the printer.
 * Both paths first settle the printer with PrintService, then fill a PrintPaging with lines and
 * hand its document to RenderPrintDocument, so drawing starts only once the whole text is paged.
 * The listing asks for the printer on each print, the report only when there is no destination
 * yet.
 */
#include "gui/editor/PrintCommands.h"
#include "gui/common/BusyPointer.h"

#include "core/base/Program.h"
#include "core/compiler/SourceText.h"
#include "core/editor/PrintCompilationReport.h"
#include "core/editor/PrintSourceListing.h"
#include "core/editor/TextRules.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/PrintRenderer.h"
#include "gui/editor/PrintService.h"

#include <QApplication>
#include <QCursor>

namespace kel::gui {

void PrintCompilationReport(QWidget* window, Program& program, const QStringList& reportLines,
                            const Clock& clock) {
    // Answered before the printer is touched, so an empty report brings up no printer dialog.
    if (reportLines.isEmpty()) {
        program.Prompt().Inform(PromptIcon::Information, kEmptyReportMessage);
        return;
    }
    PrintService& service = PrintService::For(window);
    if (!service.EnsureDestination(window)) return;
    BusyPointer busy;
    QPrinter& printer = service.Printer();
    PrintPaging paging;
    PrintCompilationReportLines(paging, PrinterLinesPerPage(printer), reportLines,
                                DateTimeText(clock), [&program] { program.Yield(); });
    RenderPrintDocument(printer, paging.document);
}

void PrintEditorFile(EditorWindow& window, const Clock& clock) {
    PrintService& service = PrintService::For(&window);
    if (!service.ChoosePrinter(&window, window.diskPath())) return;
    EditorWorkspace& workspace = window.workspace();
    Program& program = workspace.program();
    QString file = window.caption();
    // SaveAsFlow works on file itself, so the tests below see the name that came out of it.
    if (window.isUntitled()) SaveAsFlow(workspace, file, window.slot());
    program.settings.CurrentFile = file;
    // Save As cancelled: there is no file to print.
    if (IsUntitledCaption(file) || file.isEmpty()) return;
    // The disk path is passed on only while the caption is still this name, so name and path
    // belong to the same window.
    if (file == window.caption()) program.SetCurrentFile(file, window.diskPath());

    // The lines are read before anything is drawn: a file that cannot be
    // read prints no sheet at all.
    QStringList lines;
    const QString disk = program.CurrentDiskFile();
    if (!ReadPrintFileLines(disk.isEmpty() ? file : disk, lines)) return;
    BusyPointer busy;
    QPrinter& printer = service.Printer();
    PrintPaging paging;
    // The page length is taken after the dialog, since the choices made there can change the
    // paper.
    paging.PreparePrinter(PrinterLinesPerPage(printer));
    PrintSourceLines(paging, lines, ShortenName(file), DateTimeText(clock),
                     [&program] { program.Yield(); });
    RenderPrintDocument(printer, paging.document);
}

void PrintSetupCommand(EditorWindow& window) {
    PrintService::For(&window).PrintSetup(&window);
}

void RegisterPrintCommands(EditorWorkspace& workspace, Clock clock) {
    workspace.RegisterCommand(QStringLiteral("mnuFPrint"),
                              [clock](EditorWindow& window) { PrintEditorFile(window, clock); });
    workspace.RegisterCommand(QStringLiteral("mnuFPrintSetup"),
                              EditorCommandSimple(PrintSetupCommand));
}

}  // namespace kel::gui
