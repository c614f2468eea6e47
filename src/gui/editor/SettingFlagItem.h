#pragma once

#include "core/base/Settings.h"

#include <QString>

#include <functional>

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// An ON/OFF setting behind a checkable item of the editor windows' menus.
struct SettingFlagItem {
    QString item;                               // the item's name ("mnuOSyntax")
    std::function<bool(const Settings&)> isOn;  // the setting's accessor
    std::function<void(Settings&, bool)> set;   // its setter
    // What the state means for one window; the item's check mark is set
    // beside it. May be empty.
    std::function<void(EditorWindow&, bool)> apply;
};

// The item flips the setting, writes the settings at once and applies the new
// state to every open window; each window created later gets the state too.
void RegisterSettingFlagItem(EditorWorkspace& workspace, SettingFlagItem flag);

}  // namespace kel::gui
