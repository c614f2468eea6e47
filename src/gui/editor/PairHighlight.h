#pragma once

namespace kel::gui {

class EditorWorkspace;

// The matching words of the control word at the caret (":" and ";", IF ELSE
// THEN, BEGIN ... UNTIL or REPEAT, DO ... LOOP, CASE ... ENDCASE) marked in
// every editor window as the caret moves. Only the lines near the caret are
// read, so a caret move in a long file stays cheap.
void InstallPairHighlight(EditorWorkspace& workspace);

}  // namespace kel::gui
