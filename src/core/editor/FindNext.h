#pragma once

#include "core/base/Prompter.h"
#include "core/editor/EditCommandsTextBox.h"
#include "core/editor/FindState.h"

#include <functional>
#include <optional>

namespace kel {

// The question asked when the search text is not found.
QString FindWrapQuestion(const QString& findString);

// 0-based position of pattern searched downward from 0-based position from;
// nothing when it is not found.
std::optional<int> FindDownFrom(const QString& text, const QString& pattern, int from);

// 0-based position of pattern at the highest 0-based position <= from;
// nothing when it is not found.
std::optional<int> FindUpFrom(const QString& text, const QString& pattern, int from);

// Searches the text box for FindString from its caret, in FindDirection,
// selecting the match. When there is none the user is asked whether to go on
// from the other end of the text; No calls closeDialog (the find dialog, when
// it is open). Updates FindPattern, FindLastPos and FindFirst.
void FindNext(FindState& state, EditTextBox& box, Prompter& prompter,
              const std::function<void()>& closeDialog = {});

}  // namespace kel
