// Finding source files along the search path list, and the two editor
// commands that change and show the extra search paths.
#include "core/base/Program.h"
#include "core/compiler/SearchPathCommands.h"
#include "core/compiler/SourceFile.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Each test gets its own temporary folder and a Program wired to a recording prompter, so boxes
// the code would show can be counted and read afterwards. The default list, the top level folder
// and the files all sit below `root`, which is set only in SetUp because the paths are built from
// it.
struct LookupFixture : ::testing::Test {
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    QString root;

    void SetUp() override {
        root = dir.path();
        program.prompter = &prompter;
        program.derived.WindowsFolder = test::TestHome();
        program.derived.ProgramFolder = root + "/prog";
        // Each entry ends in a separator and then a semicolon, the form the lookup needs in order
        // to join an entry and a bare name by plain concatenation.
        program.derived.DefaultSearchPaths = root + "/prog/;" + root + "/prog/KEL4810/;" + root +
                                             "/prog/KEL7731/;" + root + "/KEL/;";
        program.run.TopLevelFolder = root + "/work";
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // and fails later at its own lookup.
    void Write(const QString& relative, const QByteArray& text) {
        ASSERT_TRUE(test::WriteFileBytes(root + "/" + relative, text));
    }
};

}  // namespace

TEST_F(LookupFixture, NameWithFolderOpensDirectlyAndStaysUnchanged) {
    Write("work/Main.kel", "LINE1\r\nLINE2\r\n");
    QString name = root + "/work/MAIN.KEL";
    // OpenSourceFile takes the name by reference and may rewrite it, so a copy is kept to show
    // that a name which opens directly is left alone, even though its case differs from
    // work/Main.kel on disk.
    const QString asGiven = name;
    SourceHandle file = OpenSourceFile(program, name);
    ASSERT_TRUE(file);
    EXPECT_EQ(name, asGiven);
    EXPECT_EQ(file->ReadLine(), QStringLiteral("LINE1"));
    EXPECT_EQ(file->ReadLine(), QStringLiteral("LINE2"));
    EXPECT_TRUE(file->AtEnd());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(LookupFixture, BareNameFoundAlongTheListGetsTheFullName) {
    Write("prog/kel4810/utils.kel", ": U ;\r\n");
    QString name = QStringLiteral("UTILS.KEL");
    SourceHandle file = OpenSourceFile(program, name);
    ASSERT_TRUE(file);
    // The new name is the list entry plus the bare name as asked for. It keeps KEL4810 and
    // UTILS.KEL in capitals although the disk holds kel4810/utils.kel, so the spelling on disk is
    // not copied back.
    EXPECT_EQ(name, root + "/prog/KEL4810/UTILS.KEL");
    EXPECT_EQ(file->ReadLine(), QStringLiteral(": U ;"));
}

TEST_F(LookupFixture, TopLevelFolderComesFirstThenExtraPathsInOrder) {
    Write("work/utils.kel", "top\n");
    Write("extra1/utils.kel", "extra1\n");
    Write("extra1/only.kel", "extra1-only\n");
    Write("extra2/only.kel", "extra2-only\n");
    Write("extra2/second.kel", "extra2-second\n");
    Write("prog/second.kel", "prog-second\n");
    // The second entry uses backslashes and must work like the first.
    program.settings.ExtraSearchPaths = root + "/extra1/;" + root + "\\extra2\\;";

    // Each name but the last exists in the two places being compared first: UTILS.KEL in work and
    // extra1, ONLY.KEL in extra1 and extra2. SECOND.KEL is in extra2 and prog, which shows that
    // extra paths come before the default ones. The text read tells which copy was opened.
    const std::pair<const char*, const char*> cases[] = {
        {"UTILS.KEL", "top"}, {"ONLY.KEL", "extra1-only"}, {"SECOND.KEL", "extra2-second"}};
    for (const auto& [bare, first] : cases) {
        QString name = QString::fromLatin1(bare);
        SourceHandle file = OpenSourceFile(program, name);
        ASSERT_TRUE(file) << bare;
        EXPECT_EQ(file->ReadLine(), QString::fromLatin1(first)) << bare;
    }
    // A name with a folder that does not exist there is still sought by its
    // bare name along the list.
    QString moved = root + "/nowhere/ONLY.KEL";
    ASSERT_TRUE(OpenSourceFile(program, moved));
    EXPECT_EQ(moved, root + "/extra1/ONLY.KEL");
}

TEST_F(LookupFixture, RelativeFolderIsTakenFromTheTopLevelFolder) {
    Write("work/lib/Utils.KEL", "lib\n");
    QString name = QStringLiteral("LIB\\UTILS.KEL");
    SourceHandle file = OpenSourceFile(program, name);
    ASSERT_TRUE(file);
    // The backslash has become a slash and the top level folder stands in front, while the letters
    // keep the case of the request and not that of lib/Utils.KEL.
    EXPECT_EQ(name, root + "/work/LIB/UTILS.KEL");
    EXPECT_EQ(file->ReadLine(), QStringLiteral("lib"));
}

TEST_F(LookupFixture, MissingFileShowsTheBoxAndFails) {
    program.settings.ExtraSearchPaths = root + "/unterminated;";
    Write("unterminated/x.kel", "never found: the entry has no separator\n");
    Write("unterminatedX.KEL", "not this one either\n");
    QString name = QStringLiteral("X.KEL");
    // The entry without a separator is used as a plain prefix: it finds a file
    // named by the prefix and the bare name, never the file inside the folder.
    SourceHandle prefixed = OpenSourceFile(program, name);
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(name, root + "/unterminatedX.KEL");

    QString missing = QStringLiteral("NOSUCH.KEL");
    EXPECT_FALSE(OpenSourceFile(program, missing));
    // A count of one also shows that the successful prefix lookup above raised no box.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Can't open file NOSUCH.KEL"));
    EXPECT_EQ(prompter.boxes[0].title, kProgramTitle);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
}

TEST_F(LookupFixture, FolderIsNotOpenedAsASourceFile) {
    // The folder has exactly the name sought and lies in the first place searched, so a test for
    // mere existence would accept it.
    ASSERT_TRUE(QDir().mkpath(root + "/work/DIR.KEL"));
    QString name = QStringLiteral("DIR.KEL");
    EXPECT_FALSE(OpenSourceFile(program, name));
}

TEST_F(LookupFixture, SearchPathListOrderAndTopLevelFolder) {
    program.settings.ExtraSearchPaths = QStringLiteral("/a/;/b/;");
    // Only the folder part of the file name is kept, and the list shows it with a closing
    // separator. Neither /proj nor MAIN.KEL is created here, so the path need not exist.
    SetTopLevelFolder(program, root + "/proj/MAIN.KEL");
    EXPECT_EQ(SearchPathList(program),
              (QStringList{root + "/proj/", "/a/", "/b/", root + "/prog/", root + "/prog/KEL4810/",
                           root + "/prog/KEL7731/", root + "/KEL/"}));
    // With no top level folder the list opens with the first default path, not with an empty
    // entry. It does not open with /a/ either, although the extra paths are still set.
    program.run.TopLevelFolder.clear();
    EXPECT_EQ(SearchPathList(program).first(), root + "/prog/");
}

TEST(AddSearchPath, EntriesEndInASeparatorAndASemicolon) {
    struct Case {
        const char* before;
        const char* answer;
        const char* after;
    };
    // The separator added follows the style of the answer: a backslash after d:\projects\old, a
    // slash after /home/ann/lib. One that is already there is not doubled, an answer that already
    // ends in a semicolon is taken as typed, and an empty answer leaves the list as it was.
    const Case cases[] = {
        {"", "d:\\projects\\old", "d:\\projects\\old\\;"},
        {"", "d:\\a\\", "d:\\a\\;"},
        {"x/;", "/home/ann/lib", "x/;/home/ann/lib/;"},
        {"", "/srv/kel/", "/srv/kel/;"},
        {"", "c:\\typed;", "c:\\typed;"},
        {"keep/;", "", "keep/;"},
    };
    for (const Case& c : cases) {
        QString paths = QString::fromLatin1(c.before);
        AddSearchPath(paths, QString::fromLatin1(c.answer));
        EXPECT_EQ(paths, QString::fromLatin1(c.after)) << c.answer;
    }
}

TEST_F(LookupFixture, DisplayListsEveryFolderAndWritesTheSettings) {
    SetDefaultPaths(program);
    ASSERT_EQ(prompter.boxes.size(), 1);
    // The top level folder appears as a fixed phrase, not as its path, even though the fixture has
    // set it. The default paths follow one to a line without their semicolons.
    const QString expected =
        "Source files are currently sought in these paths (in this order):\n\n"
        "PATH OF TOP LEVEL SOURCE FILE\n" +
        root + "/prog/\n" + root + "/prog/KEL4810/\n" + root + "/prog/KEL7731/\n" + root +
        "/KEL/\nPATHS SET WITH OPERATING SYSTEM APPEND COMMAND";
    EXPECT_EQ(prompter.boxes[0].text, expected);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);

    // The answer has no closing separator, so the stored entry gains both a slash and a semicolon.
    // In the box it then stands between the top level line and the defaults, which is its place in
    // the search order.
    AddOrDisplayPaths(program, root + "/mine");
    EXPECT_EQ(program.settings.ExtraSearchPaths, root + "/mine/;");
    EXPECT_TRUE(prompter.lastText().contains("PATH OF TOP LEVEL SOURCE FILE\n" + root + "/mine/\n" +
                                             root + "/prog/\n"));
    // The file is read back from disk because a change held only in memory would be lost at the
    // next start.
    const QByteArray written = test::ReadFileBytes(program.SettingsFilePath());
    EXPECT_TRUE(written.contains((root + "/mine/;").toLocal8Bit())) << written.constData();
}

TEST(AddPathsPrompt, TextOfTheInputBox) {
    EXPECT_EQ(AddPathsTitle(), QStringLiteral("Add or display paths"));
    EXPECT_EQ(AddPathsPrompt(),
              QStringLiteral("Enter the full drive and path to be searched for source files. The "
                             "path entered will be added to other paths already searched.\n"
                             "Example: d:\\projects\\old\\\n\nTo display paths press return"));
}
