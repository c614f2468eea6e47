/*
 * Lays text out on pages by counting lines. PreparePrinter must run first, as it sets the page
 * size and clears the counters; PrintBlock then breaks pages by comparing PageLine with
 * LinesPerPage.
 */
#include "core/editor/PrintPaging.h"

#include <cmath>

namespace kel {

namespace {
const QString kFormFeedLine = QString(QChar(12));
}

int LinesPerPageForHeight(double pageHeightTwips) {
    return int(std::floor(pageHeightTwips / kPrintLineTwips)) - 3;
}

QString AtPageNumberColumn(const QString& left, const QString& right) {
    // A left part of up to 70 characters is padded to 71, so right starts at column 72; a longer
    // one gets a single blank and pushes right further along.
    const int before = kPageNumberColumn - 1;
    const QString padded = left.size() < before ? left.leftJustified(before, QLatin1Char(' '))
                                                : left + QLatin1Char(' ');
    return padded + right;
}

QString FurtherPageHeading(int pageNumber) {
    return AtPageNumberColumn(QString(), QStringLiteral("Page ") + QString::number(pageNumber));
}

void PrintPaging::PreparePrinter(int linesPerPage) {
    LinesPerPage = linesPerPage;
    PageNumber = 1;
    PageLine = 0;
    BlockContinues = false;
    document.Clear();
    document.Print(QString());
}

QString PrintPaging::BufferLine(int index) const {
    // An index past the end reads as an empty line, so n may exceed the buffer.
    return index < PrintBuffer.size() ? PrintBuffer.at(index) : QString();
}

void PrintPaging::PrintBlock(int n, bool emphasise) {
    if (n < 0) return;
    // A block that does not fit in the rest of the page starts the next one,
    // unless the page holds no more than its heading already.
    if (PageLine > 2 && LinesPerPage - PageLine < n + 1) {
        ++PageNumber;
        document.NewPage();
        document.Print(FurtherPageHeading(PageNumber), true);
        document.Print(QString());
        PageLine = 2;
    }
    int next = 0;
    if (!BlockContinues) {
        document.Print(BufferLine(0), emphasise);
        ++PageLine;
        next = 1;
    }
    for (int i = next; i <= n; ++i) {
        const QString line = BufferLine(i);
        if (line == kFormFeedLine) {
            document.NewPage();
            PageLine = 0;
            PageNumber = 1;
        } else {
            document.Print(line);
            ++PageLine;
        }
    }
    BlockContinues = n == LinesPerPage;
}

}  // namespace kel
