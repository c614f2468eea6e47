#pragma once

#include <QString>

namespace kel {

// The find state, kept between searches and between openings of the find
// dialog; "Find next" works from it after the dialog has gone.
struct FindState {
    QString FindString;      // the search text as last taken from the dialog
    QString FindPattern;     // what the last search looked for (upper case without Match Case)
    int FindCase = 0;        // Match Case: 1 on, 0 off
    int FindDirection = 1;   // 1 down (forward), 0 up (backward)
    int FindLastPos = 0;     // caret position after the last search
    bool FindFirst = false;  // set when the dialog is opened from "&Find"
    QString ReplaceString;   // the replace text as last taken from the dialog
    bool WholeWords = false; // Replace matches whole words only
};

}  // namespace kel
