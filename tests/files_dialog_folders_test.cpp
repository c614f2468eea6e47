// Where the file dialogs start: in the real folder of a suggested name or of
// the current file (captions are upper-cased and name no folder on this
// file system), or where the last file of that dialog was chosen.
#include "core/base/Program.h"
#include "core/editor/FileDialogs.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace kel;

namespace {

struct DialogFolders : ::testing::Test {
    QTemporaryDir root;
    test::RecordingPrompter prompter;
    Program program;
    QString twin;    // the current file's real folder, mixed case
    QString other;   // another folder with a file
    QString source;  // the current file

    void SetUp() override {
        program.prompter = &prompter;
        twin = root.path() + "/Twin/Src";
        other = root.path() + "/other";
        ASSERT_TRUE(QDir().mkpath(twin));
        ASSERT_TRUE(QDir().mkpath(other));
        source = twin + "/main.kel";
        ASSERT_TRUE(test::WriteFileBytes(source, "1 .\r\n"));
        ASSERT_TRUE(test::WriteFileBytes(other + "/lib.kel", "2 .\r\n"));
        // As an editor window records it: the caption upper-cased, the real path.
        program.SetCurrentFile(source.toUpper(), source);
    }
    FileChoice Last() const { return prompter.fileRequests.last(); }
};

}  // namespace

TEST_F(DialogFolders, SaveAsStartsInTheRealFolderOfTheCaption) {
    SaveAsDialogChoice(program, source.toUpper());
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(Last().folder, twin);
    EXPECT_EQ(Last().fileName, "main.kel");
    // A caption of a file not saved yet in an existing folder: that folder,
    // the name as the caption gives it.
    SaveAsDialogChoice(program, (twin + "/NEW.KEL").toUpper());
    EXPECT_EQ(Last().folder, twin);
    EXPECT_EQ(Last().fileName, "NEW.KEL");
}

TEST_F(DialogFolders, OpenDialogsStartInTheCurrentFilesFolderThenWhereTheLastChoiceWas) {
    const QStringList filters = SourceFileFilter();
    ChooseExistingFile(program, "Source file", filters);
    EXPECT_EQ(Last().folder, twin);

    prompter.files.push_back(other + "/lib.kel");
    EXPECT_EQ(ChooseExistingFile(program, "Source file", filters), other + "/lib.kel");
    // The same dialog again: where its last file was chosen.
    ChooseExistingFile(program, "Source file", filters);
    EXPECT_EQ(Last().folder, other);
    // Another dialog has its own memory: still the current file's folder.
    ChooseExistingFile(program, "File to delete", filters);
    EXPECT_EQ(Last().folder, twin);
    // A cancelled dialog forgets nothing.
    ChooseExistingFile(program, "Source file", filters);
    EXPECT_EQ(Last().folder, other);
}

TEST_F(DialogFolders, AnUntitledSaveAsStartsWhereTheLastSaveAsChoseAndElseAtTheCurrentFile) {
    SaveAsDialogChoice(program, "Source code 1");
    EXPECT_EQ(Last().folder, twin);
    EXPECT_TRUE(Last().fileName.isEmpty());
    prompter.files.push_back(other + "/saved.kel");
    SaveAsDialogChoice(program, "Source code 2");
    SaveAsDialogChoice(program, "Source code 3");
    EXPECT_EQ(Last().folder, other);
    // With no current file and no history: no folder is invented.
    Program fresh;
    fresh.prompter = &prompter;
    ChooseExistingFile(fresh, "Source file", SourceFileFilter());
    EXPECT_TRUE(Last().folder.isEmpty());
}

TEST_F(DialogFolders, ANameTypedWithoutAnExtensionGetsKelAndAnyExtensionIsKept) {
    const struct {
        QString typed;
        QString path;  // what the new file is created under
    } cases[] = {
        {other + "/FLAT", other + "/FLAT.KEL"},
        {other + "/flat", other + "/flat.KEL"},
        {other + "/FLAT.TXT", other + "/FLAT.TXT"},
        {other + "/flat.kel", other + "/flat.kel"},
        {other + "/FLAT.", other + "/FLAT."},
        // A dot in a folder's name is no extension of the file.
        {root.path() + "/v1.2/FLAT", root.path() + "/v1.2/FLAT.KEL"},
        {QString(), QString()},  // cancelled
    };
    for (const auto& c : cases) {
        prompter.files.push_back(c.typed);
        const SaveAsChoice choice = SaveAsDialogChoice(program, "Source code 1");
        EXPECT_EQ(choice.chosenPath, c.path) << c.typed.toStdString();
        EXPECT_EQ(choice.name, c.path.toUpper()) << c.typed.toStdString();
    }
}
