#pragma once

#include "core/base/YieldHook.h"
#include "core/editor/PrintPaging.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kel {

class IndexedTable;

// Shown when a command needs the suggestions report of the current database
// and there is none.
QString MissingSuggestionsMessage();

// The suggestions view shows at most this many characters of a report; a
// longer one is printed to be read whole, as the message says.
constexpr int kReportViewCapacity = 2'000'000;
QString TooMuchToShowMessage();

// The reference text of a record in the words report: "1 reference",
// "2 references", or "UNREFERENCED" for a word never met.
QString ReportReferencesText(const QVariant& references);

// The heading line of one record in the words report: the word (at most 19
// characters), from column 21 where it is defined, from column 66 how often
// it is referenced.
QString WordsReportRecordLine(const QString& word, const QVariant& file,
                              const QVariant& references);

// The words report of the database at databasePath whose ROM table is rom:
// the header, then every record that is a user word or a referenced ROM
// word (in index order) between rules, then the suggestions report of the
// database when there is one. False with error when the table fails or the
// suggestions report cannot be read.
bool WordsReportLines(IndexedTable& rom, const QString& databasePath, const QString& stamp,
                      QStringList& lines, QString* error);

// WriteWordsReport: the words report written to target (8-bit text, CR LF,
// replacing the file only when every byte is on disk). False with the
// system's description of the failure in error.
bool WriteWordsReport(IndexedTable& rom, const QString& databasePath, const QString& target,
                      const QString& stamp, QString* error);

// The lines of a report file (found whatever the case of its name); false
// with the system's description when it cannot be read.
bool ReadReportLines(const QString& path, QStringList& lines, QString* error);

// Prints report lines as the words window prints its reports: a new job,
// then blocks of at most LinesPerPage - 1 lines, each ending after a rule,
// at a line holding only a form feed, or at the end, each handed to
// PrintBlock with its first line bold; the yield hook runs between blocks.
void PrintReportLines(PrintPaging& paging, int linesPerPage, const QStringList& lines,
                      const YieldHook& yield = {});

}  // namespace kel
