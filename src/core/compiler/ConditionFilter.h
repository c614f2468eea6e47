#pragma once

#include <QString>

namespace kel {

// Conditional compilation: one named condition chosen by a "#CONDITION" line
// selects blocks of lines between #IF, #ELSEIF, #ELSE and #ENDIF. Blocks do
// not nest; the state carries over from file to file, so a block may open in
// one file and close in a file it includes.
class ConditionFilter {
public:
    enum class Result { Send, Skip, Error };

    // States: 0 outside a block; 1 #IF matched; 2 #ELSEIF matched; 3 #ELSE
    // with no earlier branch taken (lines sent). 4 #IF not matched; 5 #ELSEIF
    // after a taken branch; 6 #ELSE after a taken branch; 7 #ELSEIF not
    // matched, none taken yet (lines skipped).
    QString ConditionName;
    int ConditionState = 0;

    void Reset() {
        ConditionName.clear();
        ConditionState = 0;
    }

    // Decides one line; a directive that opens a taken branch empties the
    // line. An error leaves the state as it was.
    Result Filter(QString& line);
};

// A "#CONDITION NAME" line (any case, from column 1). Returns true for such
// a line and sets name to the condition in upper case (up to the next space).
bool ParseConditionLine(const QString& line, QString* name);

// Whether a line is a directive of conditional compilation as the filter and
// the compile engine see it: #IF, #ELSEIF, #ELSE, #ENDIF or #CONDITION, any
// case, from column 1.
bool IsConditionalLine(const QString& line);

}  // namespace kel
