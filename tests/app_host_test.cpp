/*
 * Tests how file names typed in any case, with either separator, are matched to real files, and
 * how the program's folders are chosen. The resolver tests build small trees in a temporary folder
 * and compare the path found with the spelling on disk. The folder tests set environment variables
 * and check the resulting paths, including whether they end in a separator. Several tests depend
 * on a file system that tells upper from lower case.
 */
#include "BuildPaths.h"
#include "TestBuildPaths.h"
#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "support/ScopedEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

using namespace kel;

namespace {

using test::ScopedEnv;

// Creates a small file and hands back its path, so a test can use the result as the expected
// value.
QString Touch(const QString& path) {
    EXPECT_TRUE(test::WriteFileBytes(path, "x\r\n")) << path.toStdString();
    return path;
}

class ResolverTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
};

}  // namespace

TEST_F(ResolverTest, FindsFilesAndFoldersWhateverTheirCase) {
    const QString utils = Touch(root() + "/lib/Sub/utils.kel");
    struct Case {
        const char* name;
        QString expected;
    } cases[] = {
        {"lib/Sub/utils.kel", utils},           // exact
        {"LIB\\SUB\\UTILS.KEL", utils},         // upper-cased, backslashes
        {"lib//sub\\\\Utils.Kel", utils},       // doubled separators
        {"./LIB/sub/../SUB/UTILS.KEL", utils},  // "." and ".." as usual
        {"LIB/SUB", root() + "/lib/Sub"},       // a folder
        {"LIB/SUB/MISSING.KEL", QString()},     // nothing there
        {"NOPE/UTILS.KEL", QString()},         {"", QString()},
    };
    for (const Case& c : cases) {
        const QString got = ResolvePath(c.name, root());
        // An empty expected path means that nothing matches; the resolver must then return an
        // empty string, not a guess.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(got.isEmpty()) << c.name << " gave " << got.toStdString();
        } else {
            // Paths through "." and ".." differ in spelling: compare canonical forms.
            EXPECT_EQ(QFileInfo(got).canonicalFilePath(), QFileInfo(c.expected).canonicalFilePath())
                << c.name;
            // The canonical comparison alone would not show a backslash left in the returned path.
            EXPECT_FALSE(got.contains('\\')) << c.name;
        }
    }
}

// Three files differ only in case. "uTiLs.KeL" matches none exactly, and UTILS.KEL comes first
// because capitals sort before small letters.
TEST_F(ResolverTest, ExactSpellingWinsOverOtherCases) {
    Touch(root() + "/UTILS.KEL");
    const QString lower = Touch(root() + "/utils.kel");
    Touch(root() + "/Utils.kel");
    EXPECT_EQ(ResolvePath("utils.kel", root()), lower);
    EXPECT_EQ(ResolvePath("Utils.kel", root()), root() + "/Utils.kel");
    // No exact spelling: the first in name order.
    EXPECT_EQ(ResolvePath("uTiLs.KeL", root()), root() + "/UTILS.KEL");
}

TEST_F(ResolverTest, AbsoluteUpperCasedCaptionSavesBackToTheFileOnDisk) {
    const QString main = Touch(root() + "/home/ann/main.kel");
    // Upper-cases the whole path, temporary folder included, so the resolver has to match every
    // folder on the way as well as the file.
    const QString caption = main.toUpper();
    // If upper-casing changed nothing, the checks below would pass without testing anything.
    ASSERT_NE(caption, main);
    EXPECT_EQ(ResolvePath(caption), main);
    EXPECT_EQ(ResolveForWrite(caption), main);
}

TEST_F(ResolverTest, NewFileKeepsItsNameInTheExistingFolder) {
    QDir().mkpath(root() + "/Project/src");
    // Existing folders take their spelling from disk, while the new file's name is kept as typed:
    // PROJECT\SRC becomes Project/src, but NEW.KEL stays.
    EXPECT_EQ(ResolveForWrite("PROJECT\\SRC\\NEW.KEL", root()), root() + "/Project/src/NEW.KEL");
    // Upper-cases the full path and then puts the file name back in small letters, so only the
    // folders need matching.
    EXPECT_EQ(
        ResolveForWrite((root() + "/PROJECT/new.kel").toUpper().replace("NEW.KEL", "new.kel")),
        root() + "/Project/new.kel");
    // A missing folder cannot be written into; a folder is not a file.
    EXPECT_TRUE(ResolveForWrite("PROJECT/MISSING/NEW.KEL", root()).isEmpty());
    EXPECT_TRUE(ResolveForWrite("PROJECT/SRC", root()).isEmpty());
    EXPECT_TRUE(ResolveForWrite("", root()).isEmpty());
}

TEST_F(ResolverTest, RelativeNamesStartInTheCurrentFolderWithoutBase) {
    const QString file = Touch(root() + "/Here.kel");
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root()));
    // The three calls run while the temporary folder is current; their results are checked after
    // the old folder is back, so a failed check cannot leave later tests in the wrong place.
    const QString got = ResolvePath("HERE.KEL");
    const bool exists = FileExists("here.KEL");
    const bool folderIsNoFile = FileExists(".");
    QDir::setCurrent(old);
    // Canonical forms are compared because the current folder may be reported through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(got).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_TRUE(exists);
    EXPECT_FALSE(folderIsNoFile);
}

TEST(HostFolders, WindowsFolderFollowsKelpcHomeAndEndsInASeparator) {
    {
        ScopedEnv env("KELPC_HOME", "/some/where");
        EXPECT_EQ(WindowsFolder(), "/some/where/");
    }
    {
        ScopedEnv env("KELPC_HOME", "/some/where/");
        EXPECT_EQ(WindowsFolder(), "/some/where/");
    }
    {
        ScopedEnv env("KELPC_HOME", "");
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        // In test mode QStandardPaths ignores XDG_CONFIG_HOME, so it is switched off for this one
        // call and on again before the check.
        QStandardPaths::setTestModeEnabled(false);
        const QString folder = WindowsFolder();
        QStandardPaths::setTestModeEnabled(true);
        EXPECT_EQ(folder, "/cfg/KEL-PC/");
    }
}

TEST(HostFolders, RelativeFoldersAreTakenFromTheFolderCurrentAtStart) {
    ScopedEnv home("KELPC_HOME", "demo");
    ScopedEnv program("KELPC_PROGRAM_FOLDER", "data/");
    // The two folders follow opposite rules: WindowsFolder ends in a separator, added here to
    // "demo", and ProgramFolder does not, so "data/" loses its slash.
    EXPECT_EQ(WindowsFolder(), QDir::currentPath() + "/demo/");
    EXPECT_EQ(ProgramFolder(), QDir::currentPath() + "/data");
}

TEST(HostFolders, ProgramFolderFollowsItsVariableWithoutTrailingSeparator) {
    {
        // A trailing backslash counts as a separator too and is removed.
        ScopedEnv env("KELPC_PROGRAM_FOLDER", "/opt/kel\\");
        EXPECT_EQ(ProgramFolder(), "/opt/kel");
    }
    ScopedEnv env("KELPC_PROGRAM_FOLDER", "");
    const QString folder = ProgramFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.endsWith('/'));
    // A build that is not installed uses the source tree's data folder.
    if (!QFileInfo(QStringLiteral(KELPC_INSTALL_DATA_DIR)).isDir()) {
        EXPECT_EQ(folder, QStringLiteral(KELPC_SOURCE_DATA_DIR));
    }
}

TEST(HostFolders, LegacyFolderIsKelInTheHomeFolder) {
    ScopedEnv env("HOME", "/home/ann");
    EXPECT_EQ(LegacyFolder(), "/home/ann/KEL/");
}

TEST(HostFolders, ScratchFilesGoToTheSettingsFolderWhenTheProgramFolderIsNotWritable) {
    QTemporaryDir program, home;
    // A writable program folder is preferred, and the result gains a separator.
    EXPECT_EQ(ScratchFolder(program.path(), home.path()), program.path() + "/");
    // A folder that does not exist counts as not writable. The settings folder is passed with a
    // separator here and without one below; both give exactly one.
    EXPECT_EQ(ScratchFolder(program.path() + "/missing", home.path() + "/"), home.path() + "/");
    if (geteuid() != 0) {  // root may write anywhere
        // Leaves read and search rights but no write right, so the choice must fall on the
        // settings folder.
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(ScratchFolder(program.path(), home.path()), home.path() + "/");
        QFile::setPermissions(program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST(HostFolders, SeparatorsAndJoining) {
    EXPECT_EQ(ToHostSeparators("A\\B/C\\"), "A/B/C/");
    EXPECT_EQ(JoinPath("/a", "b.kel"), "/a/b.kel");
    EXPECT_EQ(JoinPath("/a/", "b.kel"), "/a/b.kel");
    EXPECT_EQ(JoinPath("", "b.kel"), "b.kel");
    EXPECT_EQ(WithTrailingSeparator("x"), "x/");
    // A backslash already counts as a trailing separator, so nothing is added, and it is not
    // converted either.
    EXPECT_EQ(WithTrailingSeparator("x\\"), "x\\");
    // Both missing levels are created by one call.
    EXPECT_TRUE(EnsureFolder(test::TestHome() + "deep/er/"));
    EXPECT_TRUE(QFileInfo(test::TestHome() + "deep/er").isDir());
}
