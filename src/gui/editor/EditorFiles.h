#pragma once

#include <QString>

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// File services of the editor windows: opening, loading, saving, Save As,
// saving before a compile, inserting, saving the selection, deleting, and the
// recent-file menus. Names are the program's upper-case names; every access
// to disk goes through the case-insensitive resolver.

// "&Open...": the Open dialog, then OpenSourceWindow.
void OpenCommand(EditorWorkspace& workspace);
// Shows the window already holding the file, or loads it into a new one.
void OpenSourceWindow(EditorWorkspace& workspace, const QString& name);
// Loads a file (found along the search paths) into a new window; `name`
// becomes the full name found. Null when the file is nowhere.
EditorWindow* LoadSourceFile(EditorWorkspace& workspace, QString& name);
// Writes the window in `slot` to `name`; true on success. With `copy` set
// (backups) the window is left as it was. `chosenPath` is the spelling a new
// file is created under (the Save As dialog's choice).
bool SaveSourceFile(EditorWorkspace& workspace, const QString& name, int slot, bool copy,
                    const QString& chosenPath = {});
// Asks for a name and saves the window in `slot` under it; `name` receives
// the chosen name (also when the overwrite question was answered Cancel).
// True when the window was written.
bool SaveAsFlow(EditorWorkspace& workspace, QString& name, int slot);
void SaveCommand(EditorWindow& window);
void SaveAsCommand(EditorWindow& window);
// Saves every changed window and `window`; true when `window` now holds a
// named file on disk and the compile may go on (CurrentFile names it).
bool SaveBeforeCompile(EditorWindow& window);
void InsertCommand(EditorWindow& window);
void SaveSelectedCommand(EditorWindow& window);
void KillCommand(EditorWorkspace& workspace);

void AddRecentFile(EditorWorkspace& workspace, const QString& name);
void RefreshRecentMenus(EditorWorkspace& workspace);
// A recent-file item of a File menu was chosen.
void OpenRecentFile(EditorWorkspace& workspace, const QString& entry);

}  // namespace kel::gui
