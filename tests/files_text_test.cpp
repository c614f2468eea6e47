// Source file text rules: what loading makes of a file's bytes, what saving
// writes, the recent-file list in the settings file and the atomic writes.
#include "core/base/FileErrorText.h"
#include "core/base/IniFile.h"
#include "core/editor/EditorFileText.h"
#include "core/editor/RecentFiles.h"
#include "core/editor/SourceFileIO.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>

using namespace kel;

// A line's length is judged on the raw bytes, before trailing blanks go, so the reported line
// still holds all its blanks while the loaded text has lost them.
TEST(FilesText, LoadingWarnsBeforeTrimmingAndKeepsTheLongLineWhole) {
    // 79 letters and 6 blanks make 85 characters, which tells the two forms apart: the warning
    // must list 85 characters and the text must hold 79.
    const QByteArray line85 = QByteArray(79, 'a') + QByteArray(6, ' ');
    const QByteArray bytes = "short   \r\n" + line85 + "\r\nlast";
    const LoadedSource kel = ReadSourceText(bytes, true);
    ASSERT_EQ(kel.longLines.size(), 1);
    EXPECT_EQ(kel.longLines.first(), QString::fromLatin1(line85));
    // The last line had no line end in the bytes and gains CR LF here, so loaded text can be
    // longer than its file as well as shorter.
    EXPECT_EQ(kel.text, QStringLiteral("short\r\n") + QString(79, QLatin1Char('a')) +
                            QStringLiteral("\r\nlast\r\n"));
    // Other files load without the check.
    EXPECT_TRUE(ReadSourceText(bytes, false).longLines.isEmpty());
    // The two paths differ in nothing but the extension, so that alone decides the answer.
    EXPECT_TRUE(IsKelFileName(QStringLiteral("/a/main.kel")));
    EXPECT_FALSE(IsKelFileName(QStringLiteral("/a/main.txt")));
}

// The board takes 80 characters a line: a line of exactly 80 loads without
// a word, one more is warned of.
TEST(FilesText, OnlyALineOfMoreThan80CharactersIsWarnedOfAtLoading) {
    struct Case {
        int length;
        bool warned;
    };
    for (const Case c : {Case{79, false}, Case{80, false}, Case{81, true}}) {
        const QByteArray line(c.length, 'w');
        const LoadedSource loaded = ReadSourceText("first\r\n" + line + "\r\nlast\r\n", true);
        EXPECT_EQ(loaded.longLines,
                  c.warned ? QStringList{QString::fromLatin1(line)} : QStringList{})
            << c.length;
    }
}

// CR LF counts as one line end, and a lone CR or LF as one too, all becoming CR LF. The empty line
// at the end has to survive, so line ends must not be merged when they follow one another.
TEST(FilesText, LineEndsCrLfLoneCrAndLoneLf) {
    const LoadedSource loaded = ReadSourceText("a\r\nb\rc\nd\r\n\r\n", false);
    EXPECT_EQ(loaded.text, QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
    // Empty input stays empty: the closing CR LF is added to an unfinished line, not to a file
    // without lines. Saving differs, since an empty text is written as one CR LF.
    EXPECT_EQ(ReadSourceText("", false).text, QString());
}

TEST(FilesText, ALargeFileLoadsWhole) {
    // 68 letters and CR LF make 70 bytes a line, so the loop stops at exactly 1000 lines. The
    // bytes are ASCII, have no trailing blanks and end in CR LF, so loading has nothing to change
    // and sizes in characters and bytes can be compared.
    QByteArray bytes;
    while (bytes.size() < 70000) bytes += QByteArray(68, 'x') + "\r\n";
    const LoadedSource loaded = ReadSourceText(bytes, true);
    EXPECT_EQ(loaded.text.size(), bytes.size());
    EXPECT_EQ(ToSourceBytes(loaded.text), bytes);
}

TEST(FilesText, SavingEndsTheLastLineAndDropsTrailingBlanks) {
    EXPECT_EQ(SourceFileBytes(QStringLiteral("a  \r\nb")), QByteArray("a\r\nb\r\n"));
    // A line of nothing but blanks becomes an empty line and is not dropped, which keeps the line
    // count.
    EXPECT_EQ(SourceFileBytes(QStringLiteral("a\r\n  \r\n")), QByteArray("a\r\n\r\n"));
    EXPECT_EQ(SourceFileBytes(QString()), QByteArray("\r\n"));
    // Without an encoding argument, text that fits Latin-1 is written with one byte a letter; in
    // UTF-8 each accented letter would take two. The hex escapes end where they do because t is no
    // hex digit.
    EXPECT_EQ(SourceFileBytes(QString::fromLatin1("\xe9t\xe9 ")), QByteArray("\xe9t\xe9\r\n"));
}

TEST(FilesRecentList, NinthFileDropsTheOldestAndAListedFileIsNotMoved) {
    const QString ini = test::TestHome() + QStringLiteral("KEL-PC.INI");
    QStringList entries = ReadRecentFiles(ini);
    ASSERT_EQ(entries.size(), 8);
    for (const QString& e : entries) EXPECT_EQ(e, QStringLiteral("Not Used"));
    // The list is read from the file again on every turn, so each push builds on what the one
    // before saved. After eight pushes it runs from F8 down to F1; the ninth puts F9 on top and
    // pushes F1 out, leaving F2 last.
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("/W/F%1.KEL").arg(i);
        if (!IsRecentFile(ReadRecentFiles(ini), name)) {
            ASSERT_TRUE(PushRecentFile(ini, name));
        }
    }
    entries = ReadRecentFiles(ini);
    EXPECT_EQ(entries.first(), QStringLiteral("/W/F9.KEL"));
    EXPECT_EQ(entries.last(), QStringLiteral("/W/F2.KEL"));
    EXPECT_FALSE(IsRecentFile(entries, QStringLiteral("/W/F1.KEL")));
    EXPECT_TRUE(IsRecentFile(entries, QStringLiteral("/W/F5.KEL")));
    EXPECT_FALSE(IsRecentFile(entries, QStringLiteral("/w/f5.kel")));  // case-sensitive
}

// A push moves entries down one place, but an entry that is "Not Used" is not copied over the one
// below. Here /C.KEL goes from 3 to 4, the unused 2 leaves 3 as it was, /A.KEL goes from 1 to 2
// and /N.KEL takes 1. That is why /C.KEL stands in the list twice.
TEST(FilesRecentList, UnsetEntriesLeaveTheKeyBelowUntouched) {
    const QString ini = test::TestHome() + QStringLiteral("KEL-PC.INI");
    IniFile file;
    file.SetValue(kRecentFilesSection, RecentFileKey(1), QStringLiteral("/A.KEL"));
    file.SetValue(kRecentFilesSection, RecentFileKey(2), QStringLiteral("Not Used"));
    file.SetValue(kRecentFilesSection, RecentFileKey(3), QStringLiteral("/C.KEL"));
    ASSERT_TRUE(file.Save(ini));
    ASSERT_TRUE(PushRecentFile(ini, QStringLiteral("/N.KEL")));
    const QStringList entries = ReadRecentFiles(ini);
    EXPECT_EQ(entries.mid(0, 5), QStringList({"/N.KEL", "/A.KEL", "/C.KEL", "/C.KEL", "Not Used"}));
}

TEST(FilesWrite, AFailedWriteLeavesNoFileAndNamesTheFile) {
    const QString home = test::TestHome();
    ASSERT_TRUE(test::WriteFileBytes(home + QStringLiteral("plain"), "not a folder"));
    // The parent is a regular file: nothing can be created below it (this
    // holds for root too, unlike a folder without write permission).
    const QString name = (home + QStringLiteral("plain/NEW.KEL")).toUpper();
    // Writing takes no prompter and just returns its outcome; telling the user is the separate
    // step below, which must raise exactly one box.
    const WriteOutcome outcome = WriteSourceBytes(name, "x\r\n");
    EXPECT_EQ(outcome.kind, WriteOutcome::Kind::CannotCreate);
    test::RecordingPrompter prompter;
    ReportWriteFailure(prompter, name, outcome);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes.first().text,
              QStringLiteral("Can't write file ") + name +
                  QStringLiteral(", it may be write-protected or not a legal file name."));
    EXPECT_EQ(prompter.boxes.first().icon, PromptIcon::Information);
    // The file standing where a folder was needed must come through the failed write unchanged.
    EXPECT_EQ(test::ReadFileBytes(home + QStringLiteral("plain")), QByteArray("not a folder"));
}

TEST(FilesWrite, AnExistingFileIsWrittenBackUnderItsOwnSpelling) {
    const QString home = test::TestHome();
    ASSERT_TRUE(test::WriteFileBytes(home + QStringLiteral("src/main.kel"), "old\r\n"));
    // The folders are upper-cased along with the name, so every part of the path has to be matched
    // to its spelling on disk.
    const QString upper = (home + QStringLiteral("src/MAIN.KEL")).toUpper();
    ASSERT_TRUE(WriteSourceBytes(upper, "new\r\n").ok());
    EXPECT_EQ(test::ReadFileBytes(home + QStringLiteral("src/main.kel")), QByteArray("new\r\n"));
    // Reading back main.kel would not reveal a second file MAIN.KEL beside it; the folder listing
    // rules that out.
    EXPECT_EQ(QDir(home + QStringLiteral("src")).entryList(QDir::Files), QStringList({"main.kel"}));
    // A new file keeps the spelling the user chose.
    ASSERT_TRUE(WriteSourceBytes(upper.left(upper.size() - 8) + QStringLiteral("NEW.KEL"), "n\r\n",
                                 home + QStringLiteral("src/new.kel"))
                    .ok());
    // MAIN.KEL has 8 characters, so cutting 8 leaves the upper-cased folder with its slash. The
    // name passed first ends in NEW.KEL, and the last argument supplies the lower-case spelling
    // the file is created with.
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("src/new.kel")));
}

TEST(FilesWrite, AFileIsChangedOnDiskWhenItsContentIsNoLongerTheOneKept) {
    const QString home = test::TestHome();
    const QString path = home + QStringLiteral("kept.kel");
    ASSERT_TRUE(test::WriteFileBytes(path, "one\r\n"));
    const QByteArray kept = ContentDigest("one\r\n");
    struct Case {
        QByteArray onDisk;
        bool changed;
    } cases[] = {
        {"one\r\n", false},
        {"one\n", true},  // line ends alone are a change: the bytes differ
        {"two\r\n", true},
        {"", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::WriteFileBytes(path, c.onDisk));
        EXPECT_EQ(ChangedOnDisk(path, kept), c.changed) << c.onDisk.constData();
    }
    // A file that cannot be read is no other program's newer text.
    EXPECT_FALSE(ChangedOnDisk(home + QStringLiteral("gone.kel"), kept));
    EXPECT_FALSE(ChangedOnDisk(QString(), kept));
}

TEST(FilesText, UnicodeTextRoundTripsInTheEncodingItWasReadIn) {
    // UTF-8 when valid, else Latin-1; a save writes the text back the same way.
    const QByteArray utf8 = QString::fromUtf8(".\" grün\"\r\n").toUtf8();
    // The byte fc followed by n is not valid UTF-8, which is what sends this input to Latin-1.
    const QByteArray latin1 = ".\" gr\xfcn\"\r\n";
    for (const QByteArray& bytes : {utf8, latin1}) {
        const LoadedSource loaded = ReadSourceText(bytes, true);
        EXPECT_EQ(loaded.text, QString::fromUtf8(".\" grün\"\r\n"));
        // Both inputs load as the same text, so the text cannot tell how to save it; the encoding
        // has to be carried from load to save.
        EXPECT_EQ(SourceFileBytes(loaded.text, loaded.encoding), bytes);
    }
    // Text that Latin-1 cannot hold is written in UTF-8, never as "?".
    const QString cyrillic = QString::fromUtf8("анна\r\n");
    EXPECT_EQ(SourceFileBytes(cyrillic), cyrillic.toUtf8());
}

// The reason a file failed, in one place for every writer: Qt's own text,
// the system's where Qt knows none, never an empty one; and which failures
// are access errors (told as "write-protected or not a legal file name").
TEST(FilesErrorText, QtsTextElseTheSystemsAndTheAccessErrors) {
    QFile missing(test::TestHome() + QStringLiteral("no/such/folder/file.kel"));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(FileErrorText(missing, ENOSPC), missing.errorString());
    QFile untouched;  // Qt says "Unknown error"
    EXPECT_EQ(FileErrorText(untouched, ENOSPC), SystemErrorText(ENOSPC));
    EXPECT_FALSE(SystemErrorText(ENOSPC).isEmpty());
    EXPECT_EQ(FileErrorText(untouched, 0), QStringLiteral("Unknown error"));

    struct Case {
        QFileDevice::FileError error;
        bool access;
    };
    for (const Case c : {Case{QFileDevice::OpenError, true}, Case{QFileDevice::PermissionsError, true},
                         Case{QFileDevice::RenameError, true}, Case{QFileDevice::RemoveError, true},
                         Case{QFileDevice::WriteError, false}, Case{QFileDevice::ResourceError, false},
                         Case{QFileDevice::NoError, false}})
        EXPECT_EQ(IsAccessError(c.error), c.access) << c.error;
}
