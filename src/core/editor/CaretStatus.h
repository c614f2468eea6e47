#pragma once

#include "core/base/TextLines.h"

#include <QString>

#include <optional>

namespace kel {

// The texts of an editor window's status bar. Lines and columns are counted
// from 1 for the user, from 0 in the text model.
QString CaretPositionText(int line, int column);
// How much of the board's 80 columns the caret's line uses.
QString LineWidthText(int length);
QString LineEndsText(LineEndKind kind);

// The line "Go to line" goes to for what the user typed: a whole number from
// 1, a number past the last line meaning the last line. Returns the 0-based
// line, or nothing for text that is no line number.
std::optional<int> GoToLineTarget(const QString& typed, int lineCount);

}  // namespace kel
