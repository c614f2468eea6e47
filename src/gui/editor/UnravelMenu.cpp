#include "gui/editor/UnravelMenu.h"
#include "gui/common/BusyPointer.h"

#include "core/editor/Unravel.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"

#include <QApplication>

namespace kel::gui {

void InstallUnravelCommand(EditorWorkspace& workspace) {
    workspace.RegisterCommand(QStringLiteral("mnuFUnravel"), [](EditorWindow& window) {
        // The file unravelled is CurrentFile, read from disk: the window whose
        // menu was used matters only as the parent of the dialogs.
        UnravelCommand(window.workspace().program(), SetBusyPointer);
    });
}

}  // namespace kel::gui
