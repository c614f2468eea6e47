#pragma once

class QAction;

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;
class ForthHighlighter;

// The "&Syntax colours" option of the editor windows: the Forth colouring
// of every window's text while the setting SyntaxColours is ON, in colours
// derived from the window's own (they follow a colour change at once).
void InstallSyntaxColouring(EditorWorkspace& workspace);

// The window's highlighter, null while colouring is off.
ForthHighlighter* HighlighterOf(const EditorWindow& window);

}  // namespace kel::gui
