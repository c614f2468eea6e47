#pragma once

namespace kel {
struct FindState;
}

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;
class FindDialog;

// The program's find state (one per editor workspace, kept between searches).
FindState& FindStateOf(EditorWorkspace& workspace);

// The open find dialog of the workspace's main window, or null.
FindDialog* OpenFindDialog(EditorWorkspace& workspace);

// "&Find": the dialog with the selection of window, or the last pattern.
void FindCommand(EditorWindow& window);
// "Find &next": the search again, or "&Find" before any search.
void FindNextCommand(EditorWindow& window);
// The search itself on the current editor's text box.
void FindNextInCurrentEditor(EditorWorkspace& workspace);

// Wires "&Find" and "Find &next" of every editor window.
void RegisterFindCommands(EditorWorkspace& workspace);

} // namespace kel::gui
