/*
 * Converts between twips, points and device units to find how many lines fit a page and to draw
 * finished pages at a fixed line pitch. The line count and the drawing both start from twips, so
 * the layout does not depend on the printer's resolution.
 */
#include "gui/editor/PrintRenderer.h"

#include "core/editor/PrintPaging.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace kel::gui {

namespace {

constexpr double kTwipsPerPoint = 20.0;

// Control characters (a form feed left in a line, a tab) have no glyph in
// the printer font; they print as blanks.
QString Printable(const QString& text) {
    // One blank replaces one character, a tab included, so the length of the line stays the same.
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 32) c = QLatin1Char(' ');
    }
    return out;
}

}  // namespace

QFont PrintFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(10.0);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    return font;
}

double PrintableHeightTwips(const QPrinter& printer) {
    return printer.pageLayout().paintRect(QPageLayout::Point).height() * kTwipsPerPoint;
}

int PrinterLinesPerPage(const QPrinter& printer) {
    return LinesPerPageForHeight(PrintableHeightTwips(printer));
}

bool RenderPrintDocument(QPrinter& printer, const PrintDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // With a pitch of 240 twips this is 12 points, or 200 device units at 1200 dots per inch.
    const double lineHeight = kPrintLineTwips / kTwipsPerPoint * printer.resolution() / 72.0;
    QFont font = PrintFont();
    for (int p = 0; p < document.pages.size(); ++p) {
        // Starting the painter already opens the first page; a feed before it would print a blank
        // sheet.
        if (p > 0) printer.newPage();
        double top = 0;
        for (const PrintLine& line : document.pages[p].lines) {
            font.setBold(line.bold);
            painter.setFont(font);
            const double ascent = QFontMetricsF(font, &printer).ascent();
            if (!line.text.isEmpty())
                painter.drawText(QPointF(0, top + ascent), Printable(line.text));
            // Empty lines draw nothing but still take their row.
            top += lineHeight;
        }
    }
    return painter.end();
}

}  // namespace kel::gui
