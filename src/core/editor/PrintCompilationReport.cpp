#include "core/editor/PrintCompilationReport.h"

namespace kel {

QString CompilationReportHeading(const QString& dateTimeText) {
    return QStringLiteral("Compilation report  ") + dateTimeText;
}

void PrintCompilationReportLines(PrintPaging& paging, int linesPerPage,
                                 const QStringList& reportLines, const QString& dateTimeText,
                                 const YieldHook& yield) {
    paging.PreparePrinter(linesPerPage);
    const QString heading = CompilationReportHeading(dateTimeText);
    paging.document.Print(heading, true);
    paging.document.Print(QString());
    const int linesOnPage = qMax(1, paging.LinesPerPage - 2);
    for (int i = 0; i < reportLines.size(); ++i) {
        // The page break comes before the line that needs it, so a report that
        // fills its last page exactly gets no page holding only a heading.
        if (i > 0 && i % linesOnPage == 0) {
            paging.document.NewPage();
            paging.document.Print(heading, true);
            paging.document.Print(QString());
        }
        paging.document.Print(reportLines.at(i));
        RunYield(yield);
    }
}

}  // namespace kel
