#pragma once

namespace kel::gui {

class EditorWorkspace;

// Wires "&Unravel INCLUDEs" of the editor windows.
void InstallUnravelCommand(EditorWorkspace& workspace);

}  // namespace kel::gui
