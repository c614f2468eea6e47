/*
 * Keeps an ON/OFF setting and its menu item's check mark in step across the editor windows. The
 * program's settings hold the only state: the command and the window-created hook both read it
 * through isOn and push it out through show.
 */
#include "gui/editor/SettingFlagItem.h"

#include "core/base/Program.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"

#include <QAction>

#include <memory>

namespace kel::gui {

void RegisterSettingFlagItem(EditorWorkspace& workspace, SettingFlagItem flag) {
    // The callbacks outlive this call, so they share ownership of one constant copy.
    auto shared = std::make_shared<const SettingFlagItem>(std::move(flag));
    auto show = [shared](EditorWindow& window, bool on) {
        if (shared->apply) shared->apply(window, on);
        if (QAction* item = window.action(shared->item)) item->setChecked(on);
    };
    EditorWorkspace* editors = &workspace;
    workspace.RegisterCommand(shared->item, [editors, shared, show](EditorWindow&) {
        Program& program = editors->program();
        shared->set(program.settings, !shared->isOn(program.settings));
        program.WriteSettings();
        const bool on = shared->isOn(program.settings);
        for (EditorWindow* each : editors->OpenEditors()) show(*each, on);
    });
    workspace.OnEditorCreated([editors, shared, show](EditorWindow& window) {
        show(window, shared->isOn(editors->program().settings));
    });
}

}  // namespace kel::gui
