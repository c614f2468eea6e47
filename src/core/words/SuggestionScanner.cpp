/*
 * Reads Forth source line by line and adds advice to a report: a VALUE without its number, a very
 * long CASE, deeply nested IFs, and patterns taken from a table. Each line is searched in a copy
 * with strings and bracketed text blanked, while the report shows the real text. The CASE and IF
 * checks keep counts from line to line, so lines must arrive in source order and Reset must come
 * before a new run. Rows have to be loaded after Reset, or the table check finds nothing.
 */
#include "core/words/SuggestionScanner.h"

#include "core/compiler/SourceText.h"
#include "core/words/BuildReport.h"
#include "core/compiler/DefiningWords.h"
#include "core/words/IndexedTable.h"
#include "core/words/WordsDatabase.h"

namespace kel {

namespace {

// Lines holding one of these are data or single-line definitions: only the
// VALUE check is made on them.
bool IsDataLine(const QString& search) {
    static const QStringList gates = {
        QStringLiteral(" C, "),   QStringLiteral(" , "),       QStringLiteral(" W "),
        QStringLiteral(" B "),    QStringLiteral(")) "),       QStringLiteral("## "),
        QStringLiteral("VALUE "), QStringLiteral("VARIABLE "), QStringLiteral("CONSTANT ")};
    // The last three gates have no leading space, so they also match the end of a longer word,
    // such as 2VARIABLE.
    for (const QString& gate : gates)
        if (search.contains(gate)) return true;
    return false;
}

}  // namespace

QString SuggestionSearchCopy(const QString& padded, bool ansBoard) {
    QString search = BlankStringLiterals(padded, ansBoard);
    const int length = static_cast<int>(search.size());
    int i = 0;
    while (i < length) {
        if (search.at(i) != QLatin1Char('[')) {
            ++i;
            continue;
        }
        // Stepping over two characters lets ['] through whole, while [ABC] becomes [A  ]. Each
        // character is blanked in place, so the length stays the same. A bracket that is not
        // closed blanks the rest of the line.
        i += 2;  // "[" and the character after it stay
        while (i < length && search.at(i) != QLatin1Char(']')) search[i++] = QLatin1Char(' ');
    }
    return search;
}

void SuggestionScanner::Reset() {
    rows_.clear();
    // The table is dropped with the counts and must be loaded again.
    rowsLoaded_ = false;
    ofCount_ = 0;
    caseLine_.clear();
    caseReportedFile_.clear();
    ifDepth_ = 0;
    firstIfLine_.clear();
    ifReportedFile_.clear();
}

bool SuggestionScanner::LoadRows(IndexedTable& suggest, QString* error) {
    rows_.clear();
    bool ok = suggest.MoveFirst();
    while (ok && !suggest.EndOfTable()) {
        // The correction stays a QVariant because null has a meaning here: a row without a
        // correction gives a note, any other a replacement.
        rows_.append({suggest.Field(words::kError).toString(), suggest.Field(words::kCorrection),
                      suggest.Field(words::kSuggestNotes).toString()});
        ok = suggest.MoveNext();
    }
    if (!ok) {
        if (error) *error = suggest.LastError();
        // Half a table is not kept; after a failure there are no rows.
        rows_.clear();
        return false;
    }
    rowsLoaded_ = true;
    return true;
}

void SuggestionScanner::SetRows(const QVector<SuggestionRow>& rows) {
    rows_ = rows;
    rowsLoaded_ = true;
}

void SuggestionScanner::ScanForSuggestions(const QString& fileName, const QString& line,
                                           bool ansBoard, QStringList& report) {
    // Patterns are looked for with a space on each side, and the padding lets them match the first
    // and last word of the line.
    const QString padded = QLatin1Char(' ') + line + QLatin1Char(' ');
    const QString search = SuggestionSearchCopy(padded, ansBoard);
    const QString file = ShortenName(fileName);
    if (IsDataLine(search)) {
        ValueCheck(file, line, padded, search, report);
        // Leaving here also keeps data lines out of the counts: an OF or IF on such a line changes
        // neither ofCount_ nor ifDepth_.
        return;
    }
    CaseCheck(fileName, file, line, search, report);
    IfCheck(fileName, file, line, search, report);
    TableScan(file, line, padded, search, report);
}

void SuggestionScanner::ValueCheck(const QString& file, const QString& line, const QString& padded,
                                   const QString& search, QStringList& report) const {
    if (!search.startsWith(QLatin1String(" VALUE "))) return;
    // The 7 characters dropped are the word VALUE with its two spaces, so a line VALUE X is
    // reported as 0 VALUE X. The text comes from padded, since search has its strings blanked.
    report << ReportRule() << QStringLiteral("This replacement is necessary in ") + file << line
           << TrimTrailingSpaces(QStringLiteral("0 VALUE ") + padded.mid(7));
}

void SuggestionScanner::CaseCheck(const QString& fileName, const QString& file, const QString& line,
                                  const QString& search, QStringList& report) {
    // Permits a new report once another definition starts or a fresh CASE has set the count to 0.
    if (line.startsWith(QLatin1String(": ")) || ofCount_ == 0) caseReportedFile_.clear();
    // Counts lines with an OF, not the words themselves: two on one line add one.
    if (search.contains(QLatin1String(" OF "))) ++ofCount_;
    if (search.contains(QLatin1String(" CASE "))) {
        ofCount_ = 0;
        caseLine_ = line;
    }
    // The boards' Forth ends a CASE with ENDCASE; END-CASE is kept too.
    const bool endCase =
        search.contains(QLatin1String(" END-CASE ")) || search.contains(QLatin1String(" ENDCASE "));
    // The thirteenth OF line is the first to pass the limit. The count is not cleared at the end
    // of a CASE, so the remembered file name is what stops a second ENDCASE from repeating the
    // report.
    if (endCase && ofCount_ > 12 && fileName != caseReportedFile_) {
        report << ReportRule()
               << QStringLiteral("Suggest vectored execution table instead of CASE in ") + file
               << QStringLiteral(
                      " Eg:  CREATE  ' AAA ,  ' BBB ,  ' CCC ,  where AAA BBB CCC etc "
                      "are Forth")
               << QStringLiteral(
                      " definitions corresponding to clauses inside OF ... ENDOF structures.")
               << caseLine_;
        caseReportedFile_ = fileName;
    }
}

void SuggestionScanner::IfCheck(const QString& fileName, const QString& file, const QString& line,
                                const QString& search, QStringList& report) {
    // A new definition starts from depth 0, so an IF left open in the one before does not add to
    // it.
    if (line.startsWith(QLatin1String(": ")) || ifDepth_ == 0) {
        ifReportedFile_.clear();
        ifDepth_ = 0;
    }
    if (search.contains(QLatin1String(" IF "))) {
        ++ifDepth_;
        // The outermost IF is kept, because the report shows where the nesting starts and not the
        // line that went too deep.
        if (ifDepth_ == 1) firstIfLine_ = line;
    }
    if (search.contains(QLatin1String(" THEN "))) --ifDepth_;
    // Reached at the seventh open level. An IF and a THEN on the same line cancel out, so a
    // one-line IF adds no depth.
    if (ifDepth_ > 6 && fileName != ifReportedFile_) {
        report << ReportRule() << QStringLiteral("Suggest factoring replace nested IFs in ") + file
               << firstIfLine_;
        ifReportedFile_ = fileName;
    }
}

void SuggestionScanner::TableScan(const QString& file, const QString& line, QString padded,
                                  QString search, QStringList& report) const {
    // Counts from 1, as p does; the search subtracts one again.
    int start = 1;
    // A line may collect any number of notes (a long line of a common
    // pattern holds many).
    QStringList notes;
    bool noted = false;
    int replacements = 0;
    int row = 0;
    while (row < rows_.size()) {
        const SuggestionRow& suggestion = rows_.at(row);
        const QString pattern = QLatin1Char(' ') + suggestion.error + QLatin1Char(' ');
        const qsizetype found = search.indexOf(pattern, start - 1);
        if (found < 0) {
            ++row;
            continue;
        }
        const int p = static_cast<int>(found) + 1;  // the leading space, 1-based
        if (!suggestion.correction.isNull()) {
            // A correction may contain its own pattern, or two rows may undo each other, and the
            // search would then never end. At the limit the replacements already made are still
            // reported.
            if (replacements == kMaxReplacementsPerLine) break;
            const QString correction = suggestion.correction.toString();
            const int after = p + static_cast<int>(suggestion.error.size());
            // In " A B " the pattern for A is found at 0, so p is 1 and after is 2: the space
            // before and the space after both stay, ready for the next match. The same places are
            // used in both strings, so padded and search must keep equal lengths.
            padded = padded.left(p) + correction + padded.mid(after);
            search = search.left(p) + correction + search.mid(after);
            ++replacements;
            // The new text can complete a pattern anywhere in the line, so the search begins again
            // at its start.
            start = 1;
        } else {
            notes << suggestion.notes;
            noted = true;
            // Moves past the space that opened this match, otherwise the same note would be found
            // forever.
            start = p + 1;
        }
        // After a hit the table is tried again from its first row, so earlier rows take precedence
        // over later ones.
        row = 0;
    }
    if (!noted && replacements == 0) return;
    report << ReportRule();
    for (const QString& note : notes) report << note + QStringLiteral(" in ") + file;
    // The original line is printed above the changed one only when something was replaced; a line
    // with notes alone appears once.
    if (replacements > 0) report << QStringLiteral("Suggest this replacement in ") + file << line;
    report << TrimSpaces(padded);
}

}  // namespace kel
