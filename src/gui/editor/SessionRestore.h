#pragma once

#include "core/editor/EditorSession.h"

namespace kel::gui {

class EditorWorkspace;

// The editor windows that hold a file, back to front, with their caret
// lines and places: what the next start brings back.
QList<SessionWindow> CaptureSession(const EditorWorkspace& workspace);

// Brings a session back after the start-up: each file in a window of its own
// (the window that already shows it is used), at its place with its caret
// line, the front one last so it ends up current. A file that is gone is
// passed over without a word; an empty untitled window the start-up opened
// gives way when a file came back.
void RestoreSession(EditorWorkspace& workspace, const QList<SessionWindow>& windows);

// Whether the outline dock is shown, with its dock area and width.
SessionOutline CaptureOutline(const EditorWorkspace& workspace);
// Shows the outline dock again in its area at its width when it was shown;
// a hidden one stays as the start-up left it.
void RestoreOutline(EditorWorkspace& workspace, const SessionOutline& outline);

// "&Restore session" in the editor's Options menu: the setting Restore
// session, ON or OFF, with its check mark.
void InstallRestoreSessionItem(EditorWorkspace& workspace);

}  // namespace kel::gui
