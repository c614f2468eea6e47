#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace kel {

class IndexedTable;

// A line of 79 "-" characters, the rule of every report.
QString ReportRule();

// The first lines of the suggestions report and of the words report: the
// title (e.g. "REPORT ON PROG.KEL") padded to column 64, the date-and-time
// stamp, an empty line, the two lines saying the analysis is textual, and an
// empty line.
QStringList ReportHeaderLines(const QString& title, const QString& stamp);

// One user word and the (shortened) file that defines it.
struct WordAndFile {
    QString word;
    QString file;
};

// The classification of every record of the words table after a build.
// The lists grow as needed: a large program has thousands of words.
struct WordStatistics {
    int romUsed = 0;
    int romNotUsed = 0;
    int userUsed = 0;
    int userNotUsed = 0;
    QVector<WordAndFile> once;          // user words referenced exactly once
    QVector<WordAndFile> unreferenced;  // user words never referenced
    QStringList filesNeeded;            // files of the user words used, first-met order
};

// Walks the ROM table in index order and classifies each record by its File
// (null for ROM words) and References (null when never met). eachRecord runs
// once per record (the build lets window events run there). False when the
// table fails; error then holds the engine's description.
bool GatherStatistics(IndexedTable& rom, WordStatistics& statistics,
                      const std::function<void()>& eachRecord, QString* error);

// The statistics part at the end of the suggestions report, for the program
// shown as displayName (already shortened).
QStringList ReportTailLines(const WordStatistics& statistics, const QString& displayName);

}  // namespace kel
