#pragma once

#include <QString>

namespace kel {

class SuggestionsReport;
class WordsDatabase;

// The improvement-suggestion scanner the build runs over every cleaned line
// when the user asked for suggestions. Its state is kept from line to line,
// across files, for one build.
class SuggestionScanner {
public:
    virtual ~SuggestionScanner() = default;
    // A new build begins: the state kept between lines is cleared.
    virtual void Reset() = 0;
    // One cleaned line of fileName; findings are written to report. The
    // database is the build's, with tblSuggest open. False when the scan
    // fails (the build then ends with the error in errorText).
    virtual bool ScanForSuggestions(const QString& fileName, const QString& line,
                                    WordsDatabase& database, SuggestionsReport& report,
                                    QString* errorText) = 0;
};

}  // namespace kel
