#pragma once

#include "gui/editor/EditorOptionsFontDialog.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QFont;
class QWidget;

namespace kel::gui {

class EditorWindow;
class EditorWorkspace;

// The editor windows' Options menu: Quiet, the editor colours, the display
// font, the external editor program and the use of the Tab key. Every choice
// is saved at once and applies to every open editor window.
class EditorOptionsCommands : public QObject {
    Q_OBJECT
public:
    static EditorOptionsCommands& Install(EditorWorkspace& workspace);
    static EditorOptionsCommands& Of(EditorWorkspace& workspace);

    // The dialogs (tests replace them). Each returns the preset when cancelled.
    std::function<QColor(QWidget* parent, const QColor& preset, const QString& title)> chooseColour;
    std::function<FontChoice(QWidget* parent, const FontChoice& preset)> chooseFont;

    // itemChecked: whether "&Quiet" showed its check mark.
    static void ToggleQuiet(EditorWorkspace& workspace, bool itemChecked);
    // background: "&Background", else "&Text".
    static void ChooseEditorColour(EditorWindow& window, bool background);
    // "&Font" (also the main window's): the dialog, then ApplyChosenFont.
    static void ChooseDisplayFont(EditorWorkspace& workspace, QWidget* parent);
    static void ApplyChosenFont(EditorWorkspace& workspace, const FontChoice& choice);
    static void ChooseExternalEditor(EditorWorkspace& workspace);
    static void SetTabSpaces(EditorWorkspace& workspace, int spaces);

    // The check marks of every open editor window, from the settings.
    static void RefreshCheckMarks(EditorWorkspace& workspace);

private:
    explicit EditorOptionsCommands(EditorWorkspace& workspace);
};

// True when "i" and "M" have different widths in the font.
bool IsProportionalFont(const QFont& font);

}  // namespace kel::gui
