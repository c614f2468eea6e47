// Writes on a disk that is full: every save fails with the system's reason
// and leaves the old file byte for byte as it was. The full disk is made
// without root by a file size limit in a child process.
#include "core/base/CaptureToFile.h"
#include "core/base/Program.h"
#include "core/app/Startup.h"
#include "core/base/AtomicSave.h"
#include "core/compiler/CompileCommands.h"
#include "core/editor/SourceFileIO.h"
#include "core/editor/Unravel.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingPrompter.h"
#include "support/TestHost.h"
#include "support/TestPaths.h"

#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Each line carries the offset at which it starts: W0 is 14 bytes long, so W14 follows, then W29.
// No two lines are alike, so missing or misplaced bytes show in a comparison.
QByteArray Pattern(int size) {
    QByteArray bytes;
    while (bytes.size() < size) bytes += ": W" + QByteArray::number(bytes.size()) + " 1 2 + ;\r\n";
    // The loop may overshoot, so the last line is cut, possibly in its middle, to give exactly the
    // size asked for.
    return bytes.left(size);
}

// Serialises what a child found, so the parent can look at it.
QByteArray Pack(const QStringList& values) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << values;
    return out;
}
QStringList Unpack(const std::optional<QByteArray>& bytes) {
    QStringList values;
    // No bytes means that the child gave no result. The empty list then fails the caller's size
    // check before any element is read.
    if (!bytes) return values;
    QDataStream s(*bytes);
    s >> values;
    return values;
}

// Callers join these texts with a bar and split them again in the parent, which works only while
// no message contains a bar.
QStringList BoxTexts(const test::RecordingPrompter& prompter) {
    QStringList texts;
    for (const auto& box : prompter.boxes) texts << box.text;
    return texts;
}

}  // namespace

TEST(FilesFullDisk, SavesThatDoNotFitFailWithTheReasonAndKeepTheOldFile) {
    struct Case {
        int size;
        // The limit in bytes on the size of a file the child writes; rlim_t is the system's type
        // for such limits.
        rlim_t room;
    };
    // Nothing free; 8,192 bytes free for 9,000; 32 KiB free for 40,000.
    const Case cases[] = {{100, 0}, {9000, 8192}, {40000, 32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        const QString path = dir.path() + "/work/main.kel";
        const QByteArray old = "\\ the user's program\r\n: OLD 1 ;\r\n";
        ASSERT_TRUE(test::WriteFileBytes(path, old));
        const QString name = path.toUpper();
        const QByteArray fresh = Pattern(c.size);
        // The lambda runs in the child process, so changes it makes in memory do not reach the
        // parent. Only the returned bytes and the files on disk do, which is why the prompt texts
        // are packed too.
        const QStringList found = Unpack(test::RunWithFileSizeLimit(c.room, [&] {
            const WriteOutcome outcome = WriteSourceBytes(name, fresh);
            test::RecordingPrompter prompter;
            ReportWriteFailure(prompter, name, outcome);
            return Pack({QString::number(int(outcome.kind)), outcome.systemText,
                         BoxTexts(prompter).join("|")});
        }));
        ASSERT_EQ(found.size(), 3) << "the child did not finish";
        // The kind travels as its integer value, so it is compared as one.
        EXPECT_EQ(found[0].toInt(), int(WriteOutcome::Kind::WriteFailed));
        EXPECT_FALSE(found[1].isEmpty());
        // This is Qt's text for an error without a known cause; the user must get the system's
        // reason instead.
        EXPECT_NE(found[1], "Unknown error");
        EXPECT_EQ(found[2], "Can't write file " + name + ": " + found[1] +
                                ". The file on disk is as it was before.");
        EXPECT_EQ(test::ReadFileBytes(path), old);
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path() + "/work").entryList(QDir::Files), QStringList{"main.kel"});
    }
}

TEST(FilesFullDisk, TheSameSaveWithRoomWritesEveryByte) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/main.kel";
    ASSERT_TRUE(test::WriteFileBytes(path, "old\r\n"));
    const QByteArray fresh = Pattern(9000);
    // The limit equals the size of the data, 9,000 bytes, and a file may reach the limit exactly.
    // Success here shows that the failures above come from the limit and not from running in a
    // child.
    const QStringList found = Unpack(test::RunWithFileSizeLimit(
        9000, [&] { return Pack({QString::number(int(WriteSourceBytes(path, fresh).kind))}); }));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].toInt(), int(WriteOutcome::Kind::Written));
    EXPECT_EQ(test::ReadFileBytes(path), fresh);
}

TEST(FilesFullDisk, AStartOnAFullDiskKeepsTheSettingsFileAndSaysSoOnce) {
    QTemporaryDir dir;
    const HostEnvironment host = test::TestHost(dir.path());
    const QString ini = host.windowsFolder + "KEL-PC.INI";
    // The blanks around some equals signs and the extra section would reveal any rewriting, since
    // the file is compared byte for byte at the end.
    const QByteArray old =
        "[Parameters]\r\nKEL-PC version=3.20\r\nTimeout = 500\r\n"
        "Intercharacter delay - KEL4810=5\r\nIntercharacter delay - KEL7731=50\r\n"
        "[My tools]\r\nlast run = yesterday\r\n";
    ASSERT_TRUE(test::WriteFileBytes(ini, old));
    // With a limit of 0 a file cannot take even one byte.
    const QStringList found = Unpack(test::RunWithFileSizeLimit(0, [&] {
        Program program;
        test::RecordingPrompter prompter;
        program.prompter = &prompter;
        StartupServices services;
        Startup(program, services, host).Run(QString());
        // Later changes fail the same way and are not told again.
        program.settings.Timeout = "2000";
        // The failure must still be returned to the caller although no second box is shown.
        const bool written = program.WriteSettings();
        return Pack({BoxTexts(prompter).join("|"), written ? "written" : "refused"});
    }));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[1], "refused");
    // Splitting an empty text would give one empty part; skipping it makes "no box at all" count
    // as 0 and not as 1.
    const QStringList boxes = found[0].split('|', Qt::SkipEmptyParts);
    // One box for both attempts, the one during startup and the one after the timeout changed.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Can't write the settings file " + ini + ": "))
        << boxes[0].toStdString();
    EXPECT_FALSE(boxes[0].contains("Unknown error"));
    EXPECT_EQ(test::ReadFileBytes(ini), old);
}

TEST(FilesFullDisk, SelectedTextAndUnravelOutputKeepTheirOldFiles) {
    QTemporaryDir dir;
    const HostEnvironment host = test::TestHost(dir.path());
    const QString selected = host.programFolder + "/SELECTED.KEL";
    const QString source = dir.path() + "/work/MAIN.KEL";
    const QString flat = dir.path() + "/work/flat.kel";
    ASSERT_TRUE(test::WriteFileBytes(selected, "old selection\r\n\r\n"));
    // Written before the limit applies. Its 3,000 bytes can still be read in the child, because
    // the limit concerns writing only.
    ASSERT_TRUE(test::WriteFileBytes(source, Pattern(3000)));
    ASSERT_TRUE(test::WriteFileBytes(flat, "old flat\r\n"));
    // Both outputs are larger than 1,000 bytes: the selection has 2,000 characters and the
    // unravelled source starts from 3,000.
    const QStringList found = Unpack(test::RunWithFileSizeLimit(1000, [&] {
        Program program;
        test::RecordingPrompter prompter;
        program.prompter = &prompter;
        program.derived.ProgramFolder = host.programFolder;
        program.derived.WindowsFolder = host.windowsFolder;
        const QString written = WriteSelectedFile(program, QString(2000, QLatin1Char('x')));
        const UnravelResult unravelled = UnravelIncludes(program, source, flat, false);
        return Pack({written, QString::number(int(unravelled)), BoxTexts(prompter).join("|")});
    }));
    ASSERT_EQ(found.size(), 3);
    // An empty name is how WriteSelectedFile tells that nothing was written.
    EXPECT_TRUE(found[0].isEmpty());
    EXPECT_EQ(found[1].toInt(), int(UnravelResult::OutputFailed));
    const QStringList boxes = found[2].split('|');
    ASSERT_EQ(boxes.size(), 2);
    // The boxes come in the order of the calls. This message gives the upper-case name, while the
    // one for the unravelled file gives the path as it was passed.
    EXPECT_TRUE(boxes[0].startsWith("Can't write file " + selected.toUpper() + ": "))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith("Can't write file " + flat + ": ")) << boxes[1].toStdString();
    EXPECT_EQ(test::ReadFileBytes(selected), "old selection\r\n\r\n");
    EXPECT_EQ(test::ReadFileBytes(flat), "old flat\r\n");
}

TEST(FilesFullDisk, CaptureStopsAtTheLastWholeAppend) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/TEMP.CAP";
    ASSERT_TRUE(test::WriteFileBytes(path, "earlier\r\n"));
    const QByteArray answer = Pattern(100);
    // The file starts with 9 bytes and each append adds 100: 109, then 209, both within 250. The
    // third would need 309, so it fails although 41 of its bytes would still fit.
    const QStringList found = Unpack(test::RunWithFileSizeLimit(250, [&] {
        CaptureToFile capture;
        QStringList results;
        // A single value here fails the parent's check for five.
        if (!capture.Open(path)) return Pack({"not opened"});
        for (int i = 0; i < 3; ++i) results << (capture.Append(answer) ? "kept" : "failed");
        results << (capture.IsCapturing() ? "capturing" : "stopped") << capture.FailureReason();
        return Pack(results);
    }));
    ASSERT_EQ(found.size(), 5);
    // The failed append also ends the capture; it does not stay open for later data.
    EXPECT_EQ(found.mid(0, 4), (QStringList{"kept", "kept", "failed", "stopped"}));
    EXPECT_FALSE(found[4].isEmpty());
    // None of the 41 bytes that would have fitted may remain: an append is kept whole or not at
    // all.
    EXPECT_EQ(test::ReadFileBytes(path), "earlier\r\n" + answer + answer);
}
