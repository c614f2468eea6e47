#include "gui/editor/UnravelMenu.h"

#include "core/editor/Unravel.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"

#include <QApplication>

namespace kel::gui {

void InstallUnravelCommand(EditorWorkspace& workspace) {
    workspace.RegisterCommand(QStringLiteral("mnuFUnravel"), [](EditorWindow& window) {
        // The file unravelled is CurrentFile, read from disk: the window whose
        // menu was used matters only as the parent of the dialogs.
        UnravelCommand(window.workspace().program(), [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        });
    });
}

}  // namespace kel::gui
