// Numbered backup naming and the existence probes, on real files.
#include "core/editor/BackupCommands.h"
#include "core/editor/BackupNames.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kel;

namespace {

// These tests run the backup helpers against real files in a fresh temporary folder. BackupFolder
// keeps two spellings of each name: path() prepares the disk, while caption() and upperFolder()
// give what a window passes in and what the helpers hand back. The tests climb from pure naming
// (StripExtension, BackupName) through ProbeBackup to SuggestBackup, ListBackups and
// ReadBackupText. Messages go to a RecordingPrompter, so a refusal is checked by its recorded box
// together with an empty result.
struct BackupFolder {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // Windows are captioned with the full path in upper case; the folder on
    // disk is not, so every lookup goes through the case-insensitive resolver.
    QString caption(const QString& name) const { return path(name).toUpper(); }
    QString upperFolder() const { return dir.path().toUpper(); }
    // ASSERT_TRUE needs a function returning void. A failed write leaves only Touch, not the
    // calling test, which then runs on without the file.
    void Touch(const QString& name) const {
        ASSERT_TRUE(test::WriteFileBytes(path(name), "X\r\n"));
    }
};

}  // namespace

// The cut looks at the whole path, not just the file name. "/WORK/MY.DIR/TEST" has its last dot
// inside the folder name, so the stem is "/WORK/MY"; a path with no dot comes back unchanged.
TEST(StripExtension, CutsAtTheLastDotAnywhere) {
    const struct {
        const char* path;
        const char* stem;
    } cases[] = {
        {"/WORK/DEMO.KEL", "/WORK/DEMO"}, {"/WORK/NOTES.TXT", "/WORK/NOTES"},
        {"/WORK/A.B.KEL", "/WORK/A.B"},   {"/WORK/MY.DIR/TEST", "/WORK/MY"},
        {"/WORK/TEST", "/WORK/TEST"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripExtension(c.path), c.stem) << c.path;
}

TEST(BackupName, ThreeDigitsAndKelExtension) {
    // The number is padded with zeros to three digits, so 1 gives 001 and 42 gives 042. 999 is the
    // largest number that fits this form.
    EXPECT_EQ(BackupName("/WORK/DEMO", 1), "/WORK/DEMO.001.KEL");
    EXPECT_EQ(BackupName("/WORK/DEMO", 42), "/WORK/DEMO.042.KEL");
    EXPECT_EQ(BackupName("/WORK/DEMO", 999), "/WORK/DEMO.999.KEL");
}

TEST(ProbeBackup, TellsMissingFromUnreadable) {
    BackupFolder f;
    f.Touch("THERE.001.KEL");
    // A folder with a backup's name: something is there, but it cannot serve as a backup file, so
    // the probe must report a failure, not "exists".
    ASSERT_TRUE(QDir().mkpath(f.path("FOLDER.001.KEL")));
    EXPECT_TRUE(ProbeBackup(f.path("THERE.001.KEL")).exists());
    f.Touch("lower.001.kel");
    // The whole path is upper case here, temporary folder included, so each part of it has to be
    // matched without regard to case.
    EXPECT_TRUE(ProbeBackup(f.caption("LOWER.001.KEL")).exists());
    EXPECT_EQ(ProbeBackup(f.path("MISSING.001.KEL")).outcome, BackupProbe::Outcome::NotFound);
    // A missing folder on the way is "not found" as well.
    EXPECT_EQ(ProbeBackup(f.path("NOFOLDER/X.001.KEL")).outcome, BackupProbe::Outcome::NotFound);
    // THERE.001.KEL is a file, so nothing can lie below it. That counts as missing, not as a
    // failed probe.
    EXPECT_EQ(ProbeBackup(f.path("THERE.001.KEL/X.001.KEL")).outcome,
              BackupProbe::Outcome::NotFound);
    const BackupProbe folder = ProbeBackup(f.path("FOLDER.001.KEL"));
    EXPECT_TRUE(folder.failed());
    EXPECT_FALSE(folder.errorText.isEmpty());
    // A link that loops is neither there nor missing.
    ASSERT_TRUE(QFile::link(f.path("LOOP.001.KEL"), f.path("LOOP.001.KEL")));
    // The link points to itself and never reaches a file. A plain yes-or-no existence check could
    // not tell this from a free name.
    EXPECT_TRUE(ProbeBackup(f.path("LOOP.001.KEL")).failed());
}

// The suggested name: one above the highest backup there (gaps stay), a
// .KEL backup whatever the file's own extension, the folder's stem when the
// only dot is in a folder name. Nothing is shown.
TEST(SuggestBackup, TheNextFreeNumberInTheFilesFolder) {
    const struct {
        const char* caption;
        QStringList files, folders;
        const char* text;
        const char* suggested;
    } cases[] = {
        {"DEMO.KEL", {"DEMO.KEL"}, {}, "X\r\n", "DEMO.001.KEL"},
        {"DEMO.KEL", {"demo.001.kel", "Demo.003.Kel"}, {}, "X", "DEMO.004.KEL"},
        {"NOTES.TXT", {}, {}, "X", "NOTES.001.KEL"},
        {"MY.DIR/TEST", {}, {"MY.DIR"}, "X", "MY.001.KEL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        // A new folder for each case, so backups left by one row cannot raise the number expected
        // in the next.
        BackupFolder f;
        for (const QString& file : c.files) f.Touch(file);
        for (const QString& folder : c.folders) ASSERT_TRUE(QDir().mkpath(f.path(folder)));
        test::RecordingPrompter prompter;
        // The source file need not be on disk: only the first row creates it. The name comes from
        // the caption and the backups found.
        const auto s = SuggestBackup(prompter, f.caption(c.caption), c.text);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->fileName, c.suggested);
        // This holds for MY.DIR/TEST too: its stem ends in "/MY", so the backup belongs beside
        // MY.DIR, not inside it.
        EXPECT_EQ(s->folder, f.upperFolder());
        EXPECT_TRUE(prompter.boxes.isEmpty());
    }
}

// No suggestion when number 999 is taken, even with lower numbers free, or
// when a name on the way cannot be looked at (the scan stops there and says
// why, not "already exists").
TEST(SuggestBackup, RefusedWhen999IsTakenOrAProbeFails) {
    // In the second row 100 is a good backup, yet 101 is not offered: the folder named
    // DEMO.500.KEL makes the highest number uncertain.
    const struct {
        QStringList files, folders;
        bool alreadyExists;
    } cases[] = {
        {{"DEMO.999.KEL"}, {}, true},
        {{"DEMO.100.KEL"}, {"DEMO.500.KEL"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alreadyExists ? "999 taken" : "probe fails");
        BackupFolder f;
        for (const QString& file : c.files) f.Touch(file);
        for (const QString& folder : c.folders) ASSERT_TRUE(QDir().mkpath(f.path(folder)));
        test::RecordingPrompter prompter;
        EXPECT_FALSE(SuggestBackup(prompter, f.caption("DEMO.KEL"), "X").has_value());
        // ASSERT, not EXPECT, because the lines below index boxes[0].
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.boxes[0].title, kProgramTitle);
        EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
        if (c.alreadyExists) {
            // The message names the full upper-case stem plus the number, whereas a successful
            // suggestion keeps folder and file name apart.
            EXPECT_EQ(prompter.lastText(),
                      "Can't make back-up file, " + f.caption("DEMO") + ".999.KEL already exists");
        } else {
            EXPECT_TRUE(prompter.lastText().startsWith("Can't make back-up file, "));
            EXPECT_FALSE(prompter.lastText().contains("already exists"));
        }
    }
}

TEST(SuggestBackup, UntitledOrEmptyWindowsAreRefused) {
    test::RecordingPrompter prompter;
    // The text is not empty here, so the refusal can only come from the name. The next call has a
    // full path and fails on its empty text.
    EXPECT_FALSE(SuggestBackup(prompter, "Source code 2", "X").has_value());
    EXPECT_FALSE(SuggestBackup(prompter, "/WORK/DEMO.KEL", "").has_value());
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].text, "Name the source file with 'Save As' before using 'Backup'");
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.boxes[1].text, "This source window has no text");
    EXPECT_EQ(prompter.boxes[1].icon, PromptIcon::Exclamation);
}

TEST(ListBackups, ListsExistingNumbersInOrder) {
    BackupFolder f;
    f.Touch("demo.003.kel");
    f.Touch("DEMO.001.KEL");
    f.Touch("OTHER.002.KEL");
    test::RecordingPrompter prompter;
    const auto list = ListBackups(prompter, f.caption("DEMO.KEL"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->folder, f.upperFolder());
    // The order follows the numbers, although 003 was created first. The gap at 002 does not end
    // the list, OTHER's backup is left out, and demo.003.kel appears in the caption's upper case.
    EXPECT_EQ(list->fileNames, (QStringList{"DEMO.001.KEL", "DEMO.003.KEL"}));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST(ListBackups, NoneGivesTheNoBackupsMessage) {
    BackupFolder f;
    test::RecordingPrompter prompter;
    const QString caption = f.caption("DEMO.KEL");
    // Having no backups gives no value at all, not an empty list.
    EXPECT_FALSE(ListBackups(prompter, caption).has_value());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompter.lastText(), "No backups have been made of " + caption);
}

TEST(ListBackups, FailureBeforeAnyBackupShowsTheError) {
    BackupFolder f;
    // The folder makes the probe of 002 fail before any backup is found. The good file at 005 does
    // not rescue the list.
    ASSERT_TRUE(QDir().mkpath(f.path("DEMO.002.KEL")));
    f.Touch("DEMO.005.KEL");
    test::RecordingPrompter prompter;
    EXPECT_FALSE(ListBackups(prompter, f.caption("DEMO.KEL")).has_value());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.lastText().startsWith("Error: "));
    // "Error: " alone is not enough; a reason has to follow it.
    EXPECT_GT(prompter.lastText().size(), QString("Error: ").size());
}

TEST(ListBackups, UntitledWindowIsRefused) {
    test::RecordingPrompter prompter;
    EXPECT_FALSE(ListBackups(prompter, "Source code 1").has_value());
    EXPECT_EQ(prompter.lastText(), "Name the source file with 'Save As' before using 'Restore'");
}

TEST(ReadBackupText, ContentComesBackUnprocessed) {
    BackupFolder f;
    // The 24 bytes hold trailing blanks, a CR without LF and a last line with no line end, all of
    // which line-by-line reading could alter.
    const QByteArray bytes("A  \r\nlong line kept   \rB", 24);
    ASSERT_TRUE(test::WriteFileBytes(f.path("demo.001.kel"), bytes));
    const auto text = ReadBackupText(f.upperFolder(), "DEMO.001.KEL");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->toLatin1(), bytes);
    // A missing backup gives no value, which callers can tell from an empty file.
    EXPECT_FALSE(ReadBackupText(f.dir.path(), "DEMO.002.KEL").has_value());
}
