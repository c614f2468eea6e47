/*
 * Carries out the option items of the editor windows' menus. Install registers commands by item
 * name; these call static methods that change the settings in the workspace's Program and then
 * bring the open windows into line with them. The object itself only holds the two replaceable
 * dialogs, and the static methods reach it through Of, which makes it on first use. Colour, font
 * and external editor choices end in WriteSettings here, while Quiet and the tab width are handed
 * to kel::ToggleQuiet and kel::SetTabSpaces.
 */
#include "gui/editor/EditorOptionsCommands.h"

#include "core/base/Program.h"
#include "core/editor/EditorOptions.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "gui/common/DisplayFont.h"
#include "gui/common/SettingsColour.h"
#include "gui/link/TerminalWindow.h"

#include <QAction>
#include <QColorDialog>
#include <QFontMetricsF>

#include <cmath>

namespace kel::gui {

namespace {

// The Qt dialog returns an invalid colour when cancelled; giving back the preset instead spares
// the caller a separate case for that.
QColor AskColour(QWidget* parent, const QColor& preset, const QString& title) {
    const QColor chosen = QColorDialog::getColor(preset, parent, title);
    return chosen.isValid() ? chosen : preset;
}

// The font the terminal draws with (its own, not the widget's), or the one
// it will draw with when it is not open.
QFont DrawingFont(const EditorWorkspace& workspace) {
    // The cast gives null both for no window and for a window of another type, so either way the
    // font comes from the settings.
    if (auto* terminal = qobject_cast<TerminalWindow*>(workspace.TerminalWindow()))
        return terminal->displayFont();
    return DisplayFont(workspace.program().settings);
}

}  // namespace

// One narrow and one wide letter stand for the whole font. The widths are compared exactly, so
// even a fraction of a pixel counts as proportional.
bool IsProportionalFont(const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) !=
           metrics.horizontalAdvance(QLatin1Char('M'));
}

EditorOptionsCommands::EditorOptionsCommands(EditorWorkspace& workspace) : QObject(&workspace) {
    setObjectName(QStringLiteral("EditorOptionsCommands"));
    chooseColour = AskColour;
    chooseFont = &EditorOptionsFontDialog::Ask;
}

// A new object becomes a child of the workspace, so the next call finds it and there is one per
// workspace. Making it registers no commands; that is left to Install.
EditorOptionsCommands& EditorOptionsCommands::Of(EditorWorkspace& workspace) {
    if (auto* existing =
            workspace.findChild<EditorOptionsCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new EditorOptionsCommands(workspace);
}

// Call once per workspace: the commands are registered on each call, even when Of returns an
// existing object.
EditorOptionsCommands& EditorOptionsCommands::Install(EditorWorkspace& workspace) {
    EditorOptionsCommands& commands = Of(workspace);
    EditorWorkspace* editors = &workspace;
    workspace.RegisterCommand(QStringLiteral("mnuOQuiet"), [editors](EditorWindow&) {
        // The item's mark has already flipped when a click reaches here; the
        // mark it showed is the setting's state, which every window follows.
        ToggleQuiet(*editors, editors->program().settings.QuietOn());
    });
    workspace.RegisterCommand(QStringLiteral("mnuOCBackground"),
                              [](EditorWindow& window) { ChooseEditorColour(window, true); });
    workspace.RegisterCommand(QStringLiteral("mnuOCText"),
                              [](EditorWindow& window) { ChooseEditorColour(window, false); });
    workspace.RegisterCommand(QStringLiteral("mnuOFont"), [editors](EditorWindow& window) {
        ChooseDisplayFont(*editors, &window);
    });
    workspace.RegisterCommand(QStringLiteral("mnuOExternal"),
                              [editors](EditorWindow&) { ChooseExternalEditor(*editors); });
    // Each lambda keeps its own copy of n. The item names built here must match those in
    // EditorWindow::ApplyCheckMarks, which puts together the same prefix and number.
    for (int n : kTabChoices) {
        workspace.RegisterCommand(QStringLiteral("mnuOTab") + QString::number(n),
                                  [editors, n](EditorWindow&) { SetTabSpaces(*editors, n); });
    }
    return commands;
}

// More than a matter of display: ApplyCheckMarks also copies the tab width into program.run, where
// the Tab key reads it. The settings must therefore be changed before this is called.
void EditorOptionsCommands::RefreshCheckMarks(EditorWorkspace& workspace) {
    for (EditorWindow* window : workspace.OpenEditors()) window->ApplyCheckMarks();
}

void EditorOptionsCommands::ToggleQuiet(EditorWorkspace& workspace, bool itemChecked) {
    // The kel:: prefix is needed, as the bare name would find this member and not the function
    // outside the class.
    kel::ToggleQuiet(workspace.program(), itemChecked);
    RefreshCheckMarks(workspace);
}

void EditorOptionsCommands::SetTabSpaces(EditorWorkspace& workspace, int spaces) {
    kel::SetTabSpaces(workspace.program(), spaces);
    RefreshCheckMarks(workspace);
}

void EditorOptionsCommands::ChooseEditorColour(EditorWindow& window, bool background) {
    EditorWorkspace& workspace = window.workspace();
    Program& program = workspace.program();
    // A reference into the settings, so the assignment after the dialog changes the setting
    // itself.
    ColourTriple& stored =
        background ? program.settings.EditorBackground : program.settings.EditorForeground;
    const QPalette palette = window.text()->palette();
    const QColor preset = palette.color(background ? QPalette::Base : QPalette::Text);
    const QString title = background ? QStringLiteral("Source code background color")
                                     : QStringLiteral("Source code foreground color");
    // A cancelled dialog returns the preset, which then takes the same path as a new choice:
    // stored, applied and written.
    const QColor chosen = Of(workspace).chooseColour(&window, preset, title);
    stored = TripleOf(chosen);
    for (EditorWindow* each : workspace.OpenEditors()) each->ApplyColours();
    program.WriteSettings();
}

void EditorOptionsCommands::ChooseDisplayFont(EditorWorkspace& workspace, QWidget* parent) {
    const Settings& s = workspace.program().settings;
    // The dialog works in whole points, so the stored size is rounded to the nearest: 9.5 is
    // offered as 10.
    const FontChoice preset{s.FontName, s.FontBoldOn(), int(std::lround(NumericValue(s.FontSize)))};
    ApplyChosenFont(workspace, Of(workspace).chooseFont(parent, preset));
}

// The order matters: DrawingFont reads the terminal's font or the settings, so both must have the
// new font before its widths are tested. A proportional font only brings a message; it is kept and
// saved all the same.
void EditorOptionsCommands::ApplyChosenFont(EditorWorkspace& workspace, const FontChoice& choice) {
    Program& program = workspace.program();
    StoreDisplayFont(program.settings, choice.name, choice.bold, choice.size);
    workspace.ApplyDisplayFont();
    if (IsProportionalFont(DrawingFont(workspace)))
        program.Prompt().Inform(PromptIcon::Information,
                                ProportionalFontMessage(program.settings.FontName));
    program.WriteSettings();
}

void EditorOptionsCommands::ChooseExternalEditor(EditorWorkspace& workspace) {
    Program& program = workspace.program();
    FileChoice choice;
    choice.kind = FileChoice::Kind::Open;
    choice.title = QStringLiteral("External editor");
    choice.fileName = program.settings.ExternalEditor;
    // Programs here have no extension of their own to filter by.
    choice.filters = QStringList{QStringLiteral("Programs (*)")};
    const QString chosen = program.ChooseFile(choice);
    // Without a chosen file the earlier setting stays and nothing is written.
    if (chosen.isEmpty()) return;
    program.settings.ExternalEditor = chosen;
    program.WriteSettings();
}

}  // namespace kel::gui
