#pragma once

namespace kel::gui {

class EditorWorkspace;

// Wires the editor windows' back-up and restore, unravel, Options menu,
// external editor, command shell and ROM updates items. Called once at
// start-up when the editor table is made.
void InstallEditorOptionsCommands(EditorWorkspace& workspace);

}  // namespace kel::gui
