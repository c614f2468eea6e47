/*
 * Sorts the records of a words table into used and unused, ROM and user words, and turns the
 * result into lines of report text. GatherStatistics fills a WordStatistics in one walk of the
 * table, and ReportTailLines later prints it without touching the table again. The functions
 * return lines and write no file, so the caller decides where the header and the tail go.
 */
#include "core/words/BuildReport.h"

#include "core/words/IndexedTable.h"
#include "core/words/WordsDatabase.h"

namespace kel {

namespace {

// A number as the reports print it: one space before, one after.
QString Number(int n) {
    return QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ');
}

// text continued at column `column` (1-based): on the same line when text
// ends before it, else on a new line; returns the lines made.
QStringList AtColumn(const QString& text, int column, const QString& rest) {
    // Column 33 leaves 32 places before it: a 3-letter word gets 29 blanks, a 32-letter word
    // touches the text that follows, and a 33-letter word pushes that text to a second line.
    const int before = column - 1;
    if (text.size() <= before) return {text.leftJustified(before, QLatin1Char(' ')) + rest};
    return {text, QString(before, QLatin1Char(' ')) + rest};
}

void AppendWordList(QStringList& lines, const QVector<WordAndFile>& list,
                    const QStringList& heading) {
    // An empty list adds nothing at all, not even its rule and heading.
    if (list.isEmpty()) return;
    lines << ReportRule();
    lines << heading;
    if (list.size() == 1)
        lines << QStringLiteral("There is only one") + QStringLiteral(" of these definitions.");
    else
        lines << QStringLiteral("There are ") + QString::number(list.size()) +
                     QStringLiteral(" of these definitions.");
    lines << QString();
    for (const WordAndFile& entry : list) lines << AtColumn(entry.word, 33, entry.file);
    lines << QString();
}

}  // namespace

QString ReportRule() {
    return QString(79, QLatin1Char('-'));
}

QStringList ReportHeaderLines(const QString& title, const QString& stamp) {
    // Normally five lines in all; a title longer than 63 characters moves the stamp to a line of
    // its own and makes it six.
    QStringList lines = AtColumn(title, 64, stamp);
    lines << QString()
          << QStringLiteral(
                 "   This report comes from an analysis of source code and all INCLUDE files")
          << QStringLiteral("   and not to the compiled code. As a result it may contain errors.")
          << QString();
    return lines;
}

bool GatherStatistics(IndexedTable& rom, WordStatistics& statistics,
                      const std::function<void()>& eachRecord, QString* error) {
    // Counts from an earlier run are dropped first. When the table fails midway, the records met
    // so far stay counted, so the statistics are complete only after a true result.
    statistics = WordStatistics{};
    // An empty table is no failure: MoveFirst is true, the loop is skipped and every count stays
    // 0.
    if (!rom.MoveFirst()) {
        if (error) *error = rom.LastError();
        return false;
    }
    while (!rom.EndOfTable()) {
        // Runs before the fields are read, so the callback must leave the table on the same
        // record.
        if (eachRecord) eachRecord();
        const QVariant references = rom.Field(words::kReferences);
        const QVariant file = rom.Field(words::kFile);
        const QString word = rom.Field(words::kWord).toString();
        // Both tests are for null, not for zero: a count of 0 would still make a word used. With 3
        // references and a null file the record is a used ROM word; with a file as well it is a
        // used user word.
        if (!references.isNull() && file.isNull()) {
            ++statistics.romUsed;
        } else if (!references.isNull()) {
            ++statistics.userUsed;
            if (references.toLongLong() == 1) statistics.once.append({word, file.toString()});
            // A file enters at its first used word only, so ten used words of one file give one
            // entry.
            if (!statistics.filesNeeded.contains(file.toString()))
                statistics.filesNeeded << file.toString();
        } else if (!file.isNull()) {
            ++statistics.userNotUsed;
            statistics.unreferenced.append({word, file.toString()});
        } else {
            ++statistics.romNotUsed;
        }
        if (!rom.MoveNext()) {
            if (error) *error = rom.LastError();
            return false;
        }
    }
    return true;
}

QStringList ReportTailLines(const WordStatistics& s, const QString& displayName) {
    QStringList lines;
    // Unused words have no part in the total: 40 ROM and 12 user words used give 52, however many
    // are unused.
    const int used = s.romUsed + s.userUsed;
    if (used == 0) lines << QStringLiteral("   No referenced definitions found in ") + displayName;
    if (!s.filesNeeded.isEmpty()) {
        lines << ReportRule() << QStringLiteral("Files needed for ") + displayName << QString();
        lines << s.filesNeeded;
    }
    lines << QString();
    lines << ReportRule() << QStringLiteral("Total number of definitions used: ") + Number(used)
          << QString() << QStringLiteral("Forth ROM definitions     used:   ") + Number(s.romUsed)
          << QStringLiteral("Forth ROM definitions not used:   ") + Number(s.romNotUsed)
          << QStringLiteral("User defined words        used:   ") + Number(s.userUsed)
          << QStringLiteral("User defined words    not used:   ") + Number(s.userNotUsed)
          << QString();
    // Both lists come after the counts, and a user word with exactly one reference is in the
    // second list as well as in the used count.
    AppendWordList(
        lines, s.unreferenced,
        {QStringLiteral("These definitions are not referenced."),
         QStringLiteral("Since they are user defined they are candidates for deletion.")});
    AppendWordList(
        lines, s.once,
        {QStringLiteral("These definitions have been referenced only once."),
         QStringLiteral(
             "Since they are userdefined it may be possible to move them to in-line code"),
         QStringLiteral(
             "to save PROM space, possibly at the expense of making the code less readable.")});
    return lines;
}

}  // namespace kel
