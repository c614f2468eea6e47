#include "core/editor/PrintSourceListing.h"

#include <QFile>

namespace kel {

bool IsDefinitionStart(const QString& line) {
    return line.contains(QLatin1String("CONSTANT ")) || line.contains(QLatin1String("VARIABLE ")) ||
           line.contains(QLatin1String("VALUE ")) || line.startsWith(QLatin1String(": ")) ||
           line.startsWith(QLatin1String("CODE "));
}

QString FirstPageHeading(const QString& shortName, const QString& dateTimeText, int pageNumber) {
    return AtPageNumberColumn(
        QStringLiteral("File: ") + shortName + QString(8, QLatin1Char(' ')) + dateTimeText,
        QStringLiteral("Page ") + QString::number(pageNumber));
}

bool ReadPrintFileLines(const QString& path, QStringList& lines) {
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return true;
    QList<QByteArray> parts = bytes.split('\n');
    if (bytes.endsWith('\n')) parts.removeLast();
    for (QByteArray& part : parts) {
        if (part.endsWith('\r')) part.chop(1);
        lines.append(QString::fromLatin1(part));
    }
    return true;
}

void PrintSourceLines(PrintPaging& paging, const QStringList& lines, const QString& shortName,
                      const QString& dateTimeText, const YieldHook& yield) {
    paging.PageLine = 2;
    paging.document.Print(FirstPageHeading(shortName, dateTimeText, paging.PageNumber), true);
    paging.document.Print(QString());

    // A block never grows past LinesPerPage - 1 lines, so a long stretch
    // without a definition is cut into page-sized pieces.
    const int maxBlockLines = qMax(1, paging.LinesPerPage - 1);
    auto& block = paging.PrintBuffer;
    block = QStringList{QString()};  // the first block starts with an empty line
    for (const QString& line : lines) {
        if (IsDefinitionStart(line) || block.size() >= maxBlockLines) {
            paging.PrintBlock(int(block.size()) - 1, false);
            RunYield(yield);
            block = QStringList{line};
        } else {
            block.append(line);
        }
    }
    paging.PrintBlock(int(block.size()) - 1, false);
    RunYield(yield);
}

bool PrintSourceListing(PrintPaging& paging, int linesPerPage, const QString& path,
                        const QString& shortName, const QString& dateTimeText,
                        const YieldHook& yield) {
    paging.PreparePrinter(linesPerPage);
    QStringList lines;
    if (!ReadPrintFileLines(path, lines)) return false;
    PrintSourceLines(paging, lines, shortName, dateTimeText, yield);
    return true;
}

}  // namespace kel
