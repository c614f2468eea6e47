// Names that differ only in letter case: the resolver's choice among them,
// and editor windows that open, show and save the very file the user chose.
#include "core/base/FileResolver.h"
#include "core/editor/BackupCommands.h"
#include "core/editor/ExternalPrograms.h"
#include "core/editor/RecentFiles.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/UnravelMenu.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kel;
using kel::gui::EditorWindow;

TEST(FilesLookAlike, ExactSpellingThenUpperCaseThenCodePointOrder) {
    struct Case {
        QStringList entries;
        QString name;
        QString taken;
    };
    const Case cases[] = {
        {{"Main.kel", "MAIN.KEL", "main.kel"}, "main.kel", "main.kel"},  // as written
        {{"Main.kel", "MAIN.KEL", "main.kel"}, "mAIN.kel", "MAIN.KEL"},  // upper-cased
        {{"main.kel", "Main.kel"}, "MAIN.KEL", "Main.kel"},              // first in order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir dir;
        for (const QString& e : c.entries)
            ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/" + e, e.toLatin1()));
        const Resolution found = ResolveNamed(c.name, dir.path());
        EXPECT_EQ(found.path, dir.path() + "/" + c.taken);
        QStringList all;
        for (QString e : c.entries) all << dir.path() + "/" + e;
        std::sort(all.begin(), all.end());
        EXPECT_EQ(found.lookAlikes, all);
    }
    // A plain name has no look-alikes; folders are chosen the same way.
    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/Twin/main.kel", "T"));
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/twin/main.kel", "t"));
    EXPECT_EQ(ResolvePath(dir.path() + "/twin/main.kel"), dir.path() + "/twin/main.kel");
    EXPECT_EQ(ResolvePath(dir.path() + "/Twin/MAIN.KEL"), dir.path() + "/Twin/main.kel");
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/solo/only.kel", "o"));
    EXPECT_TRUE(ResolveNamed(dir.path() + "/SOLO/ONLY.KEL").lookAlikes.isEmpty());
    // A base folder given upper-cased is found like any name.
    EXPECT_EQ(ResolvePath("twin/main.kel", (dir.path() + "/").toUpper()),
              dir.path() + "/twin/main.kel");
}

namespace {

class FilesLookAlikeEditor : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        root = program().derived.WindowsFolder + "work/";
        ASSERT_TRUE(test::WriteFileBytes(root + "Twin/main.kel", ": UPPER ;\r\n"));
        ASSERT_TRUE(test::WriteFileBytes(root + "twin/main.kel", ": LOWER ;\r\n"));
    }
    EditorWindow* Open(const QString& path) {
        gui::OpenSourceWindow(*workspace, path);
        return workspace->CurrentEditorWindow();
    }
    QString root;
};

}  // namespace

TEST_F(FilesLookAlikeEditor, EachWindowShowsAndSavesItsOwnFile) {
    EditorWindow* upper = Open(root + "Twin/main.kel");
    ASSERT_NE(upper, nullptr);
    EditorWindow* lower = Open(root + "twin/main.kel");
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(lower, upper);
    EXPECT_EQ(workspace->OpenEditors().size(), 2);
    EXPECT_EQ(upper->Text(), ": UPPER ;\r\n");
    EXPECT_EQ(lower->Text(), ": LOWER ;\r\n");
    // Both show the same upper-cased caption; each saves into its own file.
    EXPECT_EQ(upper->caption(), lower->caption());
    lower->SetText(": LOWER CHANGED ;\r\n");
    gui::SaveCommand(*lower);
    EXPECT_EQ(test::ReadFileBytes(root + "twin/main.kel"), ": LOWER CHANGED ;\r\n");
    EXPECT_EQ(test::ReadFileBytes(root + "Twin/main.kel"), ": UPPER ;\r\n");
    // Opening the file again shows its own window, not its look-alike's.
    Open(root + "Twin/main.kel");
    EXPECT_EQ(workspace->CurrentEditorWindow(), upper);
    Open(root + "twin/main.kel");
    EXPECT_EQ(workspace->CurrentEditorWindow(), lower);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

// Unravel, backups, the external editor and the recent files all act on "the
// current file": each must take the file of the window the user was in, not
// the look-alike the upper-cased caption would also match.
TEST_F(FilesLookAlikeEditor, CommandsOnTheCurrentFileTakeTheWindowsOwnFile) {
    gui::InstallUnravelCommand(*workspace);
    EditorWindow* upper = Open(root + "Twin/main.kel");
    ASSERT_NE(upper, nullptr);
    EditorWindow* lower = Open(root + "twin/main.kel");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(program().CurrentDiskFile(), root + "twin/main.kel");
    EXPECT_EQ(ExternalEditorArguments(program().settings.CurrentFile, program().CurrentDiskFile()),
              QStringList{root + "twin/main.kel"});

    const auto unravel = [&](EditorWindow* w, const QString& output) {
        prompter.answers = {PromptAnswer::No};
        prompter.files = {root + output};
        w->action("mnuFUnravel")->trigger();
        QApplication::processEvents();
        return test::ReadFileBytes(root + output);
    };
    EXPECT_EQ(unravel(lower, "flat-lower.kel"), ": LOWER ;\r\n");
    Open(root + "Twin/main.kel");  // back to the first window
    EXPECT_EQ(workspace->CurrentEditorWindow(), upper);
    EXPECT_EQ(unravel(upper, "flat-upper.kel"), ": UPPER ;\r\n");

    // A backup of the lower window goes beside its own file, and only that
    // window's Restore lists it.
    const auto suggestion =
        SuggestBackup(prompter, lower->caption(), lower->Text(), lower->diskPath());
    ASSERT_TRUE(suggestion);
    ASSERT_TRUE(gui::SaveSourceFile(*workspace, BackupTarget(suggestion->folder,
                                                             suggestion->fileName),
                                    lower->slot(), /*copy=*/true));
    EXPECT_TRUE(QFile::exists(root + "twin/MAIN.001.KEL"));
    EXPECT_FALSE(QFile::exists(root + "Twin/MAIN.001.KEL"));
    const auto lowerBackups = ListBackups(prompter, lower->caption(), lower->diskPath());
    ASSERT_TRUE(lowerBackups);
    EXPECT_EQ(lowerBackups->fileNames, QStringList{"MAIN.001.KEL"});
    prompter.boxes.clear();
    EXPECT_FALSE(ListBackups(prompter, upper->caption(), upper->diskPath()));
    EXPECT_EQ(prompter.boxes.size(), 1);  // "No backups have been made of ..."

    // The recent files keep the real paths, and reopening one after its
    // window closed shows that very file.
    const QStringList recent = ReadRecentFiles(program().SettingsFilePath());
    EXPECT_TRUE(recent.contains(root + "twin/main.kel"));
    EXPECT_TRUE(recent.contains(root + "Twin/main.kel"));
    ASSERT_TRUE(lower->close());
    QApplication::processEvents();
    gui::OpenRecentFile(*workspace, root + "twin/main.kel");
    EditorWindow* again = workspace->CurrentEditorWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, upper);
    EXPECT_EQ(again->Text(), ": LOWER ;\r\n");
    EXPECT_EQ(program().CurrentDiskFile(), root + "twin/main.kel");
}
