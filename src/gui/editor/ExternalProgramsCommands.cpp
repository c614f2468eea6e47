/*
 * Connects three editor menu items to the functions that start an external editor or a command
 * shell and show the ROM updates. One object per workspace, created on demand by Of as its child,
 * holds the hand-over folder; the actions themselves are static and take what they need from the
 * workspace.
 */
#include "gui/editor/ExternalProgramsCommands.h"

#include "core/base/Program.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"

namespace kel::gui {

ExternalProgramsCommands::ExternalProgramsCommands(EditorWorkspace& workspace)
    : QObject(&workspace) {
    setObjectName(QStringLiteral("ExternalProgramsCommands"));
}

// The constructor parents the object to the workspace, so this search finds it on later calls and
// it is destroyed with the workspace.
ExternalProgramsCommands& ExternalProgramsCommands::Of(EditorWorkspace& workspace) {
    if (auto* existing =
            workspace.findChild<ExternalProgramsCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ExternalProgramsCommands(workspace);
}

ExternalProgramsCommands& ExternalProgramsCommands::Install(EditorWorkspace& workspace) {
    ExternalProgramsCommands& commands = Of(workspace);
    EditorWorkspace* editors = &workspace;
    workspace.RegisterCommand(QStringLiteral("mnuFExternal"),
                              [editors](EditorWindow&) { OpenExternalEditor(*editors); });
    workspace.RegisterCommand(QStringLiteral("mnuFDos"),
                              [editors](EditorWindow&) { OpenCommandShell(*editors); });
    workspace.RegisterCommand(QStringLiteral("mnuMRomUpdates"),
                              [editors](EditorWindow&) { ShowRomUpdates(*editors); });
    return commands;
}

// The editor is located first, so when none is found no window is closed.
void ExternalProgramsCommands::OpenExternalEditor(EditorWorkspace& workspace) {
    Program& program = workspace.program();
    const QString editor = LocateExternalEditor(program);
    if (editor.isEmpty()) return;
    // The window holding the very file goes, not a look-alike's.
    const QString disk = program.CurrentDiskFile();
    EditorWindow* shown = nullptr;
    // Windows without a disk path are skipped, since an empty path would match an empty current
    // file. Only if no path matches does the caption decide.
    for (EditorWindow* w : workspace.OpenEditors())
        if (!shown && !w->diskPath().isEmpty() && w->diskPath() == disk) shown = w;
    if (!shown) shown = workspace.EditorCaptioned(program.settings.CurrentFile);
    if (shown) shown->close();
    OpenInExternalEditor(program, editor);
}

void ExternalProgramsCommands::OpenCommandShell(EditorWorkspace& workspace) {
    StartCommandShell(workspace.program());
}

void ExternalProgramsCommands::ShowRomUpdates(EditorWorkspace& workspace) {
    // The kel:: prefix reaches the free function; without it the name would mean this member. Of
    // supplies the folder even if Install has not run.
    kel::ShowRomUpdates(workspace.program(), Of(workspace).handOver());
}

}  // namespace kel::gui
