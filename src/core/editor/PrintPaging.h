#pragma once

#include "core/editor/PrintDocument.h"

#include <QString>
#include <QStringList>

namespace kel {

// Height of one printed line in twips (1/1440 inch): six lines to the inch.
constexpr int kPrintLineTwips = 240;

// The print column (1-based) where page numbers stand.
constexpr int kPageNumberColumn = 72;

// LinesPerPage for a printable page height in twips: whole lines of 240
// twips less three, which leaves room for the headings' extra lines.
int LinesPerPageForHeight(double pageHeightTwips);

// left, then right starting at print column 72 (at least one blank between).
QString AtPageNumberColumn(const QString& left, const QString& right);

// "Page " and the number from print column 72: the heading of every page
// after the first.
QString FurtherPageHeading(int pageNumber);

// The shared print state and the two printing services: PreparePrinter starts
// a job, PrintBlock prints PrintBuffer[0..n] keeping a block on one page when
// it fits. The lines go into document.
class PrintPaging {
public:
    QStringList PrintBuffer;      // the block to print, indices 0 to n
    int LinesPerPage = 0;         // text lines per page
    int PageLine = 0;             // lines used on the current page
    int PageNumber = 1;           // number of the current page
    bool BlockContinues = false;  // the previous block had n = LinesPerPage
    PrintDocument document;

    // Starts a job: a fresh document, PageNumber 1 and one empty line.
    void PreparePrinter(int linesPerPage);

    // Prints PrintBuffer 0 to n; line 0 bold when emphasise is set. A line
    // holding only a form feed starts a page without heading.
    void PrintBlock(int n, bool emphasise);

private:
    QString BufferLine(int index) const;
};

}  // namespace kel
