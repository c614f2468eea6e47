#pragma once

#include <QList>
#include <QString>

namespace kel {

// What a print job puts on paper, as pages of lines: the pagination rules fill
// it, a printer back end draws it (one line per printed line, fixed pitch).
struct PrintLine {
    QString text;
    bool bold = false;

    bool operator==(const PrintLine& other) const {
        return text == other.text && bold == other.bold;
    }
};

struct PrintPage {
    QList<PrintLine> lines;
};

class PrintDocument {
public:
    QList<PrintPage> pages;

    // Prints one line on the current page (the first line opens page 1).
    void Print(const QString& text, bool bold = false) {
        if (pages.isEmpty()) pages.append(PrintPage());
        pages.last().lines.append(PrintLine{text, bold});
    }
    // Starts a new page; what follows goes on it.
    void NewPage() { pages.append(PrintPage()); }
    void Clear() { pages.clear(); }
};

}  // namespace kel
