/*
 * Runs a small state machine over the source lines, one call of Filter a line. Directives move
 * ConditionState, and its value after the move decides whether the line is sent or skipped.
 * ConditionName must already be in upper case, as ParseConditionLine delivers it, because Filter
 * compares it with names cut from an upper-cased line.
 */
#include "core/compiler/ConditionFilter.h"

namespace kel {

namespace {

// The name after a directive: from the given 0-based index up to the next
// space, or to the end of the line.
QString NameFrom(const QString& upper, int index) {
    const QString rest = upper.mid(index);
    const int space = rest.indexOf(QLatin1Char(' '));
    return space >= 0 ? rest.left(space) : rest;
}

// State 5 belongs here so that several #ELSEIF lines after a taken branch keep being skipped.
// States 3 and 6 are in neither group, which makes a second #ELSE or an #ELSEIF after #ELSE an
// error.
bool InTakenBranch(int state) {
    return state == 1 || state == 2 || state == 5;
}
bool StillSearching(int state) {
    return state == 4 || state == 7;
}

}  // namespace

// With the name B, the lines #IF A, #ELSEIF B, #ELSEIF C, #ELSE, #ENDIF take the state through 4,
// 2, 5, 6 and 0.
ConditionFilter::Result ConditionFilter::Filter(QString& line) {
    const QString upper = line.toUpper();

    if (upper.startsWith(QLatin1String("#IF "))) {
        // Refuses an #IF inside an open block, even in a branch being skipped.
        if (ConditionState != 0) return Result::Error;
        if (NameFrom(upper, 4) == ConditionName) {
            ConditionState = 1;
            line.clear();
        } else {
            ConditionState = 4;
        }
    }
    if (upper.startsWith(QLatin1String("#ELSE")) && !upper.startsWith(QLatin1String("#ELSEIF "))) {
        if (InTakenBranch(ConditionState)) {
            ConditionState = 6;
        } else if (StillSearching(ConditionState)) {
            ConditionState = 3;
            line.clear();
        } else {
            return Result::Error;
        }
    }
    if (upper.startsWith(QLatin1String("#ELSEIF "))) {
        if (InTakenBranch(ConditionState)) {
            ConditionState = 5;
        } else if (StillSearching(ConditionState)) {
            if (NameFrom(upper, 8) == ConditionName) {
                ConditionState = 2;
                line.clear();
            } else {
                ConditionState = 7;
            }
        } else {
            return Result::Error;
        }
    }
    if (upper.startsWith(QLatin1String("#ENDIF"))) {
        if (ConditionState == 0) return Result::Error;
        ConditionState = 0;
        line.clear();
    }
    // A directive emptied above still returns Send, so the caller gets an empty line for it.
    return ConditionState <= 3 ? Result::Send : Result::Skip;
}

bool ParseConditionLine(const QString& line, QString* name) {
    const QString upper = line.left(11).toUpper();
    // The space is part of the match, so "#CONDITION" alone is not accepted.
    if (upper != QLatin1String("#CONDITION ")) return false;
    if (name) *name = NameFrom(line.toUpper(), 11);
    return true;
}

bool IsConditionalLine(const QString& line) {
    if (!line.startsWith(QLatin1Char('#'))) return false;
    if (ParseConditionLine(line, nullptr)) return true;
    // The prefixes Filter acts on; "#ELSE" also covers "#ELSEIF ".
    const QString upper = line.left(6).toUpper();
    return upper.startsWith(QLatin1String("#IF ")) || upper.startsWith(QLatin1String("#ELSE")) ||
           upper.startsWith(QLatin1String("#ENDIF"));
}

}  // namespace kel
