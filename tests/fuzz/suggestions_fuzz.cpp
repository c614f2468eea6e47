// The suggestion scanner on any source lines and any suggestion rows: it
// ends on every line (a correction holding its own pattern included), its
// search copy keeps the line's length, and what it writes is whole blocks.
// The input up to the first empty line holds the rows, one a line as
// "pattern|correction|note" (an empty correction: none); the rest is lines.
#include "FuzzCheck.h"
#include "core/words/BuildReport.h"
#include "core/words/SuggestionScanner.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf("\n\n");
    const QByteArray rowText = split < 0 ? QByteArray() : bytes.left(split);
    const QByteArray lineText = split < 0 ? bytes : bytes.mid(split + 2);

    QVector<SuggestionRow> rows;
    int longestCorrection = 0;
    int longestNote = 0;
    for (const QByteArray& rowLine : rowText.split('\n')) {
        const QList<QByteArray> parts = rowLine.split('|');
        if (parts.size() != 3 || rows.size() == 20) continue;
        SuggestionRow row{QString::fromLatin1(parts[0]), QVariant(), QString::fromLatin1(parts[2])};
        longestNote = std::max(longestNote, static_cast<int>(parts[2].size()));
        if (!parts[1].isEmpty()) {
            row.correction = QString::fromLatin1(parts[1]);
            longestCorrection = std::max(longestCorrection, static_cast<int>(parts[1].size()));
        }
        rows.append(row);
    }
    SuggestionScanner scanner;
    scanner.Reset();
    scanner.SetRows(rows);
    const QString rule = ReportRule();
    for (const QByteArray& raw : lineText.split('\n')) {
        const QString line = QString::fromLatin1(raw.left(200));
        for (const bool ans : {true, false}) {
            const QString padded = QLatin1Char(' ') + line + QLatin1Char(' ');
            KEL_FUZZ_CHECK(SuggestionSearchCopy(padded, ans).size() == padded.size());
        }
        QStringList report;
        scanner.ScanForSuggestions(QStringLiteral("/WORK/PROG.KEL"), line, true, report);
        KEL_FUZZ_CHECK(report.isEmpty() || report.first() == rule);
        // The replaced line grows by at most the bound of replacements; a
        // note line is the note and the file.
        for (const QString& out : report)
            KEL_FUZZ_CHECK(out.size() <= line.size() + longestNote + 200 +
                                             kMaxReplacementsPerLine * (longestCorrection + 1));
    }
    return 0;
}
