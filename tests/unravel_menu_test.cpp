// "&Unravel INCLUDEs" from an editor window's menu.
#include "core/base/IniFile.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/UnravelMenu.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QTemporaryDir>

using namespace kel;
using kel::gui::EditorWindow;

using UnravelMenuTest = test::EditorFixture;

// Triggers the menu command of an editor window and checks that the saved file is unravelled, not
// the text in the window. The prompter supplies the strip answer and the output name. The result
// must neither open in an editor nor enter the recent files.
TEST_F(UnravelMenuTest, UnravelsTheFocusedFileFromDiskWithoutOpeningTheResult) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/main.kel", "M1\r\nINCLUDE part\r\nM2\r\n"));
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/part.kel", "P1\r\n"));
    gui::InstallUnravelCommand(*workspace);
    QString name = (dir.path() + "/MAIN.KEL").toUpper();
    EditorWindow* w = gui::LoadSourceFile(*workspace, name);
    ASSERT_NE(w, nullptr);
    // The file of the editor window that last had the focus.
    program().settings.CurrentFile = name;
    // Unsaved changes in the window are not what is unravelled.
    w->SetText("changed but not saved\r\n");

    prompter.answers = {PromptAnswer::No};
    prompter.files = {dir.path() + "/flat.kel"};
    QAction* item = w->action("mnuFUnravel");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();

    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/flat.kel"), "M1\r\nP1\r\nM2\r\n");
    ASSERT_EQ(prompter.boxes.size(), 1);  // only the strip question
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Question);
    EXPECT_EQ(workspace->OpenEditors().size(), 1);
    // Reads the settings file back from disk, so the eight recent entries checked are the saved
    // ones.
    IniFile ini;
    ini.Load(program().SettingsFilePath());
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(ini.Value("Recent Files", "RecentFile" + QString::number(i), "Not Used")
                         .contains("FLAT"));
    // An override cursor applies to the whole application until it is restored, so one left over
    // from the command would stay after it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
