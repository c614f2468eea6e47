/*
 * Builds the words report as a list of lines, saves it to a file, and prints report lines in
 * blocks. WordsReportLines walks the ROM table in its current order and appends the suggestions
 * report, which ReadReportLines fetches; WriteWordsReport encodes the result and saves it. The
 * line from ReportRule does two jobs: it parts the records in the text, and PrintReportLines ends
 * a block on it, so both must use the same rule.
 */
#include "core/words/WordsReport.h"

#include "core/base/AtomicSave.h"
#include "core/base/FileResolver.h"
#include "core/base/TextLines.h"
#include "core/compiler/SourceText.h"
#include "core/editor/EditorFileText.h"
#include "core/words/BuildReport.h"
#include "core/words/IndexedTable.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsDatabase.h"

#include <QFile>
#include <QFileInfo>

namespace kel {

namespace {

// text padded with spaces so that what follows starts at column (1-based);
// text already past it is followed by one space.
QString ToColumn(const QString& text, int column) {
    // For column 21, before is 20: a text of 19 characters is padded to 20, while one of 20 gets a
    // space and pushes what follows to column 22.
    const int before = column - 1;
    return text.size() < before ? text.leftJustified(before, QLatin1Char(' '))
                                : text + QLatin1Char(' ');
}

const QString kFormFeedLine = QString(QChar(12));

}  // namespace

QString MissingSuggestionsMessage() {
    return QStringLiteral(
               "There is no suggestions file. Without one you cannot do this operation.  ") +
           QStringLiteral("Continue by choosing 'OK'. ") + QStringLiteral("\n\n") +
           QStringLiteral("To make a suggestions file you need to create the database again:") +
           QStringLiteral("\n\n") + QStringLiteral("1. Select a source code window") +
           QStringLiteral("\n") +
           QStringLiteral("2. Select from the menu 'Database' then 'Make Database'") +
           QStringLiteral("\n") +
           QStringLiteral("3. Reply 'OK' then 'YES' to the subsequent questions.");
}

QString TooMuchToShowMessage() {
    return QStringLiteral("The information is too much to fit in the window, ") +
           QStringLiteral("please print by selecting 'Print' to see it all");
}

QString ReportReferencesText(const QVariant& references) {
    // Null and zero differ: null gives "UNREFERENCED", a stored 0 gives "0 references".
    if (references.isNull()) return QStringLiteral("UNREFERENCED");
    const qlonglong count = references.toLongLong();
    return QString::number(count) + QStringLiteral(" reference") +
           (count == 1 ? QString() : QStringLiteral("s"));
}

QString WordsReportRecordLine(const QString& word, const QVariant& file,
                              const QVariant& references) {
    const QString where = file.isNull()
                              ? QStringLiteral("In Forth ROM (or library file if indicated)")
                              : QStringLiteral("File ") + ShortenName(file.toString());
    // Cutting the word to 19 characters keeps the second column at 21. The count starts at column
    // 66 as long as the text before it has at most 64 characters; a longer file name moves it
    // right.
    return ToColumn(ToColumn(word.left(19), 21) + where, 66) + ReportReferencesText(references);
}

bool ReadReportLines(const QString& path, QStringList& lines, QString* error) {
    lines.clear();
    const QString disk = ResolvePath(path);
    // With no match on disk the name is tried as given, so that the failing open supplies the
    // error text.
    QFile file(disk.isEmpty() ? path : disk);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only error() tells a cut-off file from
    // a whole one.
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    // The encoding is judged once from the whole file, so that all its lines are decoded alike.
    const TextEncoding encoding = DetectEncoding(bytes);
    for (const QByteArray& line : SplitLines(bytes)) lines << DecodeText(line, encoding);
    return true;
}

bool WordsReportLines(IndexedTable& rom, const QString& databasePath, const QString& stamp,
                      QStringList& lines, QString* error) {
    lines = ReportHeaderLines(QStringLiteral("ALPHANUMERIC DEFINITIONS IN ") +
                                  ShortenName(DatabaseDisplayName(databasePath)),
                              stamp);
    // ok carries the result of each move, so the loop ends on a table failure as well as at the
    // end of the table; the test after it tells the two apart.
    bool ok = rom.MoveFirst();
    while (ok && !rom.EndOfTable()) {
        const QVariant file = rom.Field(words::kFile);
        const QVariant references = rom.Field(words::kReferences);
        // ROM words the program never used stay out of the report.
        if (!file.isNull() || !references.isNull()) {
            lines << ReportRule()
                  << WordsReportRecordLine(rom.Field(words::kWord).toString(), file, references)
                  << QString();
            // The definition keeps its own line ends (CR LF between lines).
            lines << rom.Field(words::kDefinition).toString().split(QStringLiteral("\r\n"));
            lines << QString();
        }
        ok = rom.MoveNext();
    }
    if (!ok) {
        if (error) *error = rom.LastError();
        return false;
    }
    lines << ReportRule() << QString();
    const QString suggestions = SuggestionsReportPath(databasePath);
    const QString onDisk = ResolvePath(suggestions);
    // A database without a suggestions report is no error: the words report simply ends at the
    // rule above.
    if (!onDisk.isEmpty() && QFileInfo(onDisk).isFile()) {
        QStringList report;
        if (!ReadReportLines(onDisk, report, error)) return false;
        lines << report;
    }
    return true;
}

bool WriteWordsReport(IndexedTable& rom, const QString& databasePath, const QString& target,
                      const QString& stamp, QString* error) {
    QStringList lines;
    // Nothing has been written at this point, so a failure here leaves an existing target as it
    // was.
    if (!WordsReportLines(rom, databasePath, stamp, lines, error)) return false;
    QByteArray bytes;
    // The last line gets its CR LF too.
    for (const QString& line : lines) bytes += ToSourceBytes(line) + "\r\n";
    const QString disk = ResolveForWrite(target);
    if (disk.isEmpty()) {
        if (error) *error = QStringLiteral("Path not found: ") + target;
        return false;
    }
    const SaveResult saved = SaveBytesAtomically(disk, bytes);
    if (!saved.ok()) {
        if (error) *error = saved.reason;
        return false;
    }
    return true;
}

void PrintReportLines(PrintPaging& paging, int linesPerPage, const QStringList& lines,
                      const YieldHook& yield) {
    paging.PreparePrinter(linesPerPage);
    // With 60 lines per page a block holds at most 59. The lower limit of 1 matters: at 0 the
    // inner loop would take no line, next would stand still and the outer loop would never end.
    const int blockMost = qMax(1, paging.LinesPerPage - 1);
    const QString rule = ReportRule();
    int next = 0;
    while (next < lines.size()) {
        paging.PrintBuffer.clear();
        while (next < lines.size() && paging.PrintBuffer.size() < blockMost) {
            const QString& line = lines.at(next++);
            paging.PrintBuffer << line;
            // A block ends after a rule, so each record starts a block, and
            // at a page break. The line after a form feed is printed too:
            // it is the report's own text.
            if (line == rule || line == kFormFeedLine) break;
        }
        // The argument is the index of the last line, not a count: a block of 3 lines passes 2.
        // The buffer holds at least one line here, so it is never negative.
        paging.PrintBlock(static_cast<int>(paging.PrintBuffer.size()) - 1, true);
        RunYield(yield);
    }
}

}  // namespace kel
