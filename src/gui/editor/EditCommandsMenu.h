#pragma once

#include "core/editor/DateTimeText.h"

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// The Edit menu's clipboard and text commands. Each finds its text box as the
// program always has: Cut, Copy, Paste and Invert case the active control of
// the main window's active child window, Delete the control with the focus,
// Select All Text1 of the active child window, Date and time the window whose
// menu was used. When the target is not a text box the window's own Text1 is
// used.
void CutMenuCommand(EditorWindow& window);
void CopyMenuCommand(EditorWindow& window);
void PasteMenuCommand(EditorWindow& window);
void DeleteMenuCommand(EditorWindow& window);
void SelectAllMenuCommand(EditorWindow& window);
void InvertCaseMenuCommand(EditorWindow& window);
void DateAndTimeMenuCommand(EditorWindow& window, const Clock& clock = {});

// Wires the items of every editor window; clock gives "Date and time " its
// time (the system clock when empty).
void RegisterEditCommands(EditorWorkspace& workspace, Clock clock = {});

} // namespace kel::gui
