#pragma once

#include "core/editor/PrintDocument.h"

#include <QFont>

class QPrinter;

namespace kel::gui {

// The listing font: Courier New, 10 point, fixed pitch (where Courier New is
// not installed, fontconfig offers its metric twin, Liberation Mono).
QFont PrintFont();

// Height of the printer's printable area in twips.
double PrintableHeightTwips(const QPrinter& printer);

// LinesPerPage for the printer's page.
int PrinterLinesPerPage(const QPrinter& printer);

// Draws the pages on the printer, one text line every 240 twips from the top
// of the printable area, and ends the document. Returns false when the
// printer could not be started; a failed page feed does not stop the job.
bool RenderPrintDocument(QPrinter& printer, const PrintDocument& document);

}  // namespace kel::gui
