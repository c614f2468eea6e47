// The Options menu of the editor windows: Quiet and Use of TAB in step across
// windows, the editor colours, the display font and the external editor choice.
#include "core/app/Startup.h"
#include "core/base/SettingsFile.h"
#include "gui/editor/EditorOptionsCommands.h"
#include "gui/editor/EditorOptionsFontDialog.h"
#include "support/EditorFixture.h"
#include "support/MainWindowSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace kel;
using kel::gui::EditorOptionsCommands;
using kel::gui::EditorWindow;
using kel::gui::FontChoice;

namespace {

// Keeps three windows open, so that a choice made in one can be checked in the two others. The
// commands are installed before the windows are made.
class OptionsMenuTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        EditorOptionsCommands::Install(*workspace);
        for (int i = 0; i < 3; ++i) windows << NewWindow();
    }
    // Reads the settings file into a fresh Settings object, so a check on the result proves that
    // the value was written to disk and not just changed in memory.
    Settings Saved() {
        Settings s;
        ReadSettings(s, program().SettingsFilePath());
        return s;
    }
    QList<EditorWindow*> windows;
};

}  // namespace

TEST_F(OptionsMenuTest, QuietKeepsEveryWindowsCheckMarkInStep) {
    // The item toggles, so the expected ON and OFF values below depend on starting from OFF.
    ASSERT_EQ(program().settings.Quiet, "OFF");
    // Each click comes from a different window, while the check marks are compared in all three.
    RunMenuItem(windows[1], "mnuOQuiet");
    EXPECT_EQ(program().settings.Quiet, "ON");
    EXPECT_EQ(Saved().Quiet, "ON");
    for (EditorWindow* w : windows) EXPECT_TRUE(w->action("mnuOQuiet")->isChecked());
    RunMenuItem(windows[2], "mnuOQuiet");
    EXPECT_EQ(program().settings.Quiet, "OFF");
    EXPECT_EQ(Saved().Quiet, "OFF");
    for (EditorWindow* w : windows) EXPECT_FALSE(w->action("mnuOQuiet")->isChecked());
    // A window made later takes the mark from the setting.
    RunMenuItem(windows[0], "mnuOQuiet");
    EXPECT_TRUE(NewWindow()->action("mnuOQuiet")->isChecked());
}

TEST_F(OptionsMenuTest, UseOfTabChecksOneItemInEveryWindow) {
    // The values run 3, 2, 4, 0, so each pass has to clear the mark set by the pass before it.
    const struct {
        const char* item;
        int spaces;
    } choices[] = {{"mnuOTab3", 3}, {"mnuOTab2", 2}, {"mnuOTab4", 4}, {"mnuOTab0", 0}};
    for (const auto& c : choices) {
        // The remainder only varies the window that gives the command: 3 gives window 0, 2 gives
        // window 2, 4 gives window 1 and 0 gives window 0.
        RunMenuItem(windows[c.spaces % 3], c.item);
        EXPECT_EQ(program().settings.TabSpaces, QString::number(c.spaces));
        // The choice is kept twice, as text in the settings and as a number for the running
        // program; both have to change together.
        EXPECT_EQ(program().run.TabWidth, c.spaces);
        EXPECT_EQ(Saved().TabSpaces, QString::number(c.spaces));
        // Looks at all four items in each of the three windows, so a second item left checked
        // fails just as a missing mark does.
        for (EditorWindow* w : windows)
            for (int n : {0, 2, 3, 4})
                EXPECT_EQ(w->action("mnuOTab" + QString::number(n))->isChecked(), n == c.spaces)
                    << c.item << " window " << w->slot() << " item " << n;
    }
}

TEST_F(OptionsMenuTest, ColoursGoToEveryWindowAndAreStoredAsComponents) {
    QList<QPair<QColor, QString>> asked;
    // chooseColour takes the place of the colour dialog. The replacement notes the preset and
    // title it was given, then answers with a fixed colour whose three parts differ, so swapped
    // components would show.
    EditorOptionsCommands::Of(*workspace).chooseColour = [&](QWidget*, const QColor& preset,
                                                             const QString& title) {
        asked.append({preset, title});
        return QColor(16, 32, 48);
    };
    RunMenuItem(windows[0], "mnuOCBackground");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].second, "Source code background color");
    EXPECT_EQ(asked[0].first, QColor(255, 255, 0));  // the default yellow of the window
    // The command came from the first window, so the other two show whether the colour was passed
    // on.
    for (EditorWindow* w : windows)
        EXPECT_EQ(w->text()->palette().color(QPalette::Base), QColor(16, 32, 48));
    const Settings saved = Saved();
    EXPECT_EQ(saved.EditorBackground.red, "16");
    EXPECT_EQ(saved.EditorBackground.green, "32");
    EXPECT_EQ(saved.EditorBackground.blue, "48");

    // Cancelled: the preset comes back and is applied and saved unchanged.
    EditorOptionsCommands::Of(*workspace).chooseColour = [&](QWidget*, const QColor& preset,
                                                             const QString& title) {
        asked.append({preset, title});
        // Cancelling has no result of its own: the chooser returns its preset, and the command
        // handles that like any other choice.
        return preset;
    };
    RunMenuItem(windows[2], "mnuOCText");
    // The list keeps growing over both commands, so entry 1 belongs to the text colour.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].second, "Source code foreground color");
    EXPECT_EQ(asked[1].first, QColor(0, 0, 0));
    for (EditorWindow* w : windows)
        EXPECT_EQ(w->text()->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(Saved().EditorForeground.red, "0");
}

TEST_F(OptionsMenuTest, MonospacedFontGivesNoMessageProportionalOneIsAppliedWithIt) {
    QList<FontChoice> presets;
    // The chooser below captures next by reference, so assigning a new value to it later changes
    // the answer to the second command without installing another chooser.
    FontChoice next{"Courier New", false, 12};
    EditorOptionsCommands::Of(*workspace).chooseFont = [&](QWidget*, const FontChoice& preset) {
        presets.append(preset);
        return next;
    };
    RunMenuItem(windows[0], "mnuOFont");
    ASSERT_EQ(presets.size(), 1);
    EXPECT_EQ(presets[0].name, "Courier New");  // from the settings
    // The preset is the size in force before the choice, 10; the 12 that the chooser returns is
    // what ends up in the settings file.
    EXPECT_EQ(presets[0].size, 10);
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(Saved().FontSize, "12");

    next = FontChoice{"Arial", true, 11};
    RunMenuItem(windows[1], "mnuOFont");
    // The message only informs. The proportional font is still saved and applied to all windows,
    // as the checks after it show.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.lastText(),
              "The font 'Arial' is proportional so maximum line lengths will be different "
              "depending on content. Monospaced fonts are usually preferable for source code.");
    const Settings saved = Saved();
    EXPECT_EQ(saved.FontName, "Arial");
    EXPECT_EQ(saved.FontBold, "ON");
    EXPECT_EQ(saved.FontSize, "11");
    for (EditorWindow* w : windows) {
        EXPECT_EQ(w->text()->font().family(), "Arial");
        EXPECT_TRUE(w->text()->font().bold());
    }
}

TEST(FontDialog, SizesAreLimitedToEightToSixteenAndCancelKeepsThePreset) {
    // The preset size of 20 is above the range. QSpinBox limits any value it is given, so the box
    // starts at 16; in the same way 4 becomes 8 and 30 becomes 16 below.
    gui::EditorOptionsFontDialog dialog(FontChoice{"Courier New", true, 20});
    EXPECT_EQ(dialog.objectName(), "frmFonts");
    QSpinBox* size = dialog.sizeBox();
    EXPECT_EQ(size->minimum(), 8);
    EXPECT_EQ(size->maximum(), 16);
    EXPECT_EQ(size->value(), 16);
    size->setValue(4);
    EXPECT_EQ(dialog.Choice().size, 8);
    size->setValue(30);
    EXPECT_EQ(dialog.Choice().size, 16);
    // Limiting the size leaves the name and the bold choice of the preset as they were.
    EXPECT_EQ(dialog.Choice().name, "Courier New");
    EXPECT_TRUE(dialog.Choice().bold);
    dialog.boldBox()->setChecked(false);
    // The name is set as typed text and not picked from the list, and Choice() has to take it from
    // there.
    dialog.nameBox()->setEditText("Arial");
    size->setValue(9);
    const FontChoice chosen = dialog.Choice();
    EXPECT_EQ(chosen.name, "Arial");
    EXPECT_FALSE(chosen.bold);
    EXPECT_EQ(chosen.size, 9);
}

TEST_F(OptionsMenuTest, ChoosingTheExternalEditorIsSavedCancelKeepsIt) {
    program().settings.ExternalEditor = "/usr/bin/xdg-open";
    // One answer is scripted for two file dialogs. The first takes it; the second finds none,
    // which counts as cancelled, so the setting keeps the first choice.
    prompter.files = {"/opt/editors/myedit"};
    RunMenuItem(windows[0], "mnuOExternal");
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].kind, FileChoice::Kind::Open);
    EXPECT_EQ(prompter.fileRequests[0].title, "External editor");
    // The dialog starts in the program's folder with its name chosen.
    EXPECT_EQ(prompter.fileRequests[0].folder, "/usr/bin");
    // The old setting is split at its last slash: /usr/bin/xdg-open gives the folder /usr/bin and
    // the name xdg-open.
    EXPECT_EQ(prompter.fileRequests[0].fileName, "xdg-open");
    EXPECT_EQ(program().settings.ExternalEditor, "/opt/editors/myedit");
    EXPECT_EQ(Saved().ExternalEditor, "/opt/editors/myedit");
    RunMenuItem(windows[1], "mnuOExternal");  // cancelled
    EXPECT_EQ(program().settings.ExternalEditor, "/opt/editors/myedit");
}

TEST(OptionsStartup, TheProgramsStartUpWiresEveryItemOfTheseCommands) {
    // No Install call is made in this test, unlike in the fixture above. The items can only be
    // there because the program's own start-up put them in.
    test::TestStartup start;
    start.WriteCalibrated();
    const auto window = start.StartHidden();
    gui::MainWindow& main = *window;
    gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(main);
    // first() must not be called on an empty list, so the test stops here if no window was opened.
    ASSERT_FALSE(editors.OpenEditors().isEmpty());
    EditorWindow* w = editors.OpenEditors().first();
    for (const char* item :
         {"mnuFBackup", "mnuFRestore", "mnuFUnravel", "mnuFExternal", "mnuFDos", "mnuOQuiet",
          "mnuOCBackground", "mnuOCText", "mnuOFont", "mnuOExternal", "mnuOTab0", "mnuOTab2",
          "mnuOTab3", "mnuOTab4", "mnuMRomUpdates"}) {
        // A missing action has to end the test at this point, since the next line dereferences it.
        ASSERT_NE(w->action(item), nullptr) << item;
        EXPECT_TRUE(w->action(item)->isEnabled()) << item;
    }
    EXPECT_NE(w->findChild<QWidget*>("fraBackups"), nullptr);
    // Clears the changed marks, so that closing down at the end of the test meets no window with
    // unsaved text.
    for (EditorWindow* each : editors.OpenEditors()) each->setChanged(false);
}
