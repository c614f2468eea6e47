#pragma once

#include "core/base/YieldHook.h"
#include "core/editor/PrintPaging.h"

#include <QString>
#include <QStringList>

namespace kel {

// Shown instead of printing when the report holds no line.
inline const QString kEmptyReportMessage =
    QStringLiteral("Compilation report window is empty, use only after a compilation.");

// The bold heading of every page of a printed compilation report.
QString CompilationReportHeading(const QString& dateTimeText);

// Prints the report lines in order under the bold heading and an empty line;
// after every LinesPerPage - 2 lines, when more follow, a new page repeats
// the heading. The yield hook runs after each line.
void PrintCompilationReportLines(PrintPaging& paging, int linesPerPage,
                                 const QStringList& reportLines, const QString& dateTimeText,
                                 const YieldHook& yield = {});

}  // namespace kel
