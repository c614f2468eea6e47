/*
 * Calls the install functions of the editor's features one after another, all on the same
 * workspace.
 */
#include "gui/editor/EditorOptionsInstall.h"

#include "gui/editor/BackupRestore.h"
#include "gui/editor/DefinitionCommands.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/editor/ReplaceCommands.h"
#include "gui/editor/SessionRestore.h"
#include "gui/editor/EditorOptionsCommands.h"
#include "gui/editor/OutlineDock.h"
#include "gui/editor/PairHighlight.h"
#include "gui/editor/ExternalProgramsCommands.h"
#include "gui/editor/SyntaxColouring.h"
#include "gui/editor/UnravelMenu.h"

namespace kel::gui {

// Run once per workspace. EditorNavigation::Install returns early when its object already exists,
// but EditorOptionsCommands::Install registers its commands again on each call.
void InstallEditorOptionsCommands(EditorWorkspace& workspace) {
    BackupCommands::Install(workspace);
    InstallUnravelCommand(workspace);
    EditorOptionsCommands::Install(workspace);
    ExternalProgramsCommands::Install(workspace);
    InstallSyntaxColouring(workspace);
    EditorNavigation::Install(workspace);
    RegisterReplaceCommands(workspace);
    DefinitionCommands::Install(workspace);
    InstallPairHighlight(workspace);
    OutlineDock::Install(workspace);
    InstallRestoreSessionItem(workspace);
}

}  // namespace kel::gui
