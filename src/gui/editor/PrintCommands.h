#pragma once

#include "core/editor/DateTimeText.h"

#include <QStringList>

class QWidget;

namespace kel {
class Program;
}

namespace kel::gui {

// "&Print compilation report": the report lines on the program's printer
// under the dated heading, or the empty-report message when there are none.
// window is the report window (its main window holds the printer).
void PrintCompilationReport(QWidget* window, Program& program, const QStringList& reportLines,
                            const Clock& clock = {});

}  // namespace kel::gui
