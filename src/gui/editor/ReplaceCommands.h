#pragma once

#include "core/editor/ReplaceText.h"

namespace kel {
struct FindState;
}

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// "&Replace" (Ctrl+H): the find dialog with its replace row. Replace takes
// the selection when it is a match and goes on to the next one; Replace all
// changes every match of the window's text as one step of the undo history.
// A line made longer than the board's 80 characters gets the editor's
// long-line warning; nothing is cut.
void RegisterReplaceCommands(EditorWorkspace& workspace);

// The rule the find state gives: Match Case and Whole words.
ReplaceRule ReplaceRuleOf(const FindState& state);

// One Replace in the window, then the next match selected; false when there
// was no match to go to.
bool ReplaceOnce(EditorWindow& window, const FindState& state);
// Replace all in the window; the number of replacements.
int ReplaceAll(EditorWindow& window, const FindState& state);

}  // namespace kel::gui
