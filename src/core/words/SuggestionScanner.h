#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kel {

class IndexedTable;

// One row of tblSuggest: a pattern of one or more words, its replacement
// (null: no replacement, the note is printed instead) and the note.
struct SuggestionRow {
    QString error;
    QVariant correction;
    QString notes;
};

// A line is replaced at most this often: a correction that holds its own
// pattern, or two rows that undo each other, would otherwise be replaced
// for ever.
constexpr int kMaxReplacementsPerLine = 100;

// The improvement-suggestion scanner the build runs over every cleaned line
// when the user asked for suggestions: a VALUE without its value, long CASE
// structures, deeply nested IFs and the text patterns of tblSuggest. Its
// state is kept from line to line, across files, for one build; every
// finding becomes a block of report lines at once.
class SuggestionScanner {
public:
    // A new build begins: the state kept between lines is cleared and the
    // rows are read again on the next scan.
    void Reset();

    // The rows of tblSuggest in inxError order. The table is read-only
    // during a build, so it is read once; false with error on a failure.
    bool LoadRows(IndexedTable& suggest, QString* error);
    void SetRows(const QVector<SuggestionRow>& rows);
    bool RowsLoaded() const { return rowsLoaded_; }

    // One cleaned line of fileName (the name it was opened under; reports
    // show it shortened). The blocks found are appended to report, one
    // entry a line, without line ends. ansBoard: the board is 4810ANS,
    // whose S" strings are blanked too.
    void ScanForSuggestions(const QString& fileName, const QString& line, bool ansBoard,
                            QStringList& report);

private:
    void ValueCheck(const QString& file, const QString& line, const QString& padded,
                    const QString& search, QStringList& report) const;
    void CaseCheck(const QString& fileName, const QString& file, const QString& line,
                   const QString& search, QStringList& report);
    void IfCheck(const QString& fileName, const QString& file, const QString& line,
                 const QString& search, QStringList& report);
    void TableScan(const QString& file, const QString& line, QString padded, QString search,
                   QStringList& report) const;

    QVector<SuggestionRow> rows_;
    bool rowsLoaded_ = false;

    int ofCount_ = 0;
    QString caseLine_;
    QString caseReportedFile_;
    int ifDepth_ = 0;
    QString firstIfLine_;
    QString ifReportedFile_;
};

// The search copy of a padded line: string texts blanked as for counting,
// and the text between "[" and "]" blanked ("[" and the character after it
// stay), so patterns inside either are not matched.
QString SuggestionSearchCopy(const QString& padded, bool ansBoard);

}  // namespace kel
