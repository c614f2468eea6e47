#include "core/editor/PrintSourceListing.h"

#include "core/editor/EditorFileText.h"
#include "core/editor/SourceFileIO.h"
#include "core/editor/TextRules.h"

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

bool ReadPrintFileLines(const QString& name, QStringList& lines) {
    lines.clear();
    QByteArray bytes;
    if (!ReadWholeFile(name, bytes)) return false;
    // The same line rules as loading the file into an editor window.
    lines = ReadSourceText(bytes, false).text.split(kLineBreak);
    lines.removeLast();  // every line is followed by a line break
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

bool PrintSourceListing(PrintPaging& paging, int linesPerPage, const QString& fileName,
                        const QString& shortName, const QString& dateTimeText,
                        const YieldHook& yield) {
    paging.PreparePrinter(linesPerPage);
    QStringList lines;
    if (!ReadPrintFileLines(fileName, lines)) return false;
    PrintSourceLines(paging, lines, shortName, dateTimeText, yield);
    return true;
}

}  // namespace kel
