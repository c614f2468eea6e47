/*
 * Tests the main window's menu commands without a window: each test calls a command on a Program
 * whose settings file lies in a temporary folder. A recording prompter supplies scripted dialog
 * results and keeps the requests and boxes for checking. Most checks read the settings back from
 * disk, so they prove that a command stored its value and did not merely change it in memory. The
 * dictionary test replaces the board with a fake channel and the clock with a counter.
 */
#include "core/app/MainCommands.h"
#include "core/base/SettingsFile.h"
#include "core/editor/RecentFiles.h"
#include "support/FakeChannel.h"
#include "core/link/Link.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

class CommandsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;

    void SetUp() override {
        program.derived.WindowsFolder = dir.path() + "/";
        program.prompter = &prompter;
    }
    // Reads the file afresh on every call, so a value that was changed only in program.settings
    // does not pass.
    Settings Stored() const {
        Settings s = DefaultSettings("unset");
        ReadSettings(s, program.SettingsFilePath());
        return s;
    }
    QString SettingsPath() const { return program.SettingsFilePath(); }
};

}  // namespace

TEST_F(CommandsTest, TimeoutAndBaudItemsStoreTheirValues) {
    const QString timeouts[] = {"20000", "10000", "5000", "2000", "1000"};
    // The position in the menu selects the value: 0 stores 20000 and 4 stores 1000, so the order
    // of the array is part of the check.
    for (int i = 0; i < 5; ++i) {
        SelectTimeout(program, i);
        EXPECT_EQ(Stored().Timeout, timeouts[i]);
    }
    const QString bauds[] = {"38400", "19200", "9600", "4800", "2400", "1200", "600", "300"};
    QStringList applied;
    for (int i = 0; i < 8; ++i) {
        SelectBaudRate(program, i, [&](const QString& b) { applied << b; });
        EXPECT_EQ(Stored().BaudRate, bauds[i]);
    }
    EXPECT_EQ(applied, (QStringList{bauds, bauds + 8}));
    // Index 8 is one past the last rate: the callback must not run, so the list stays at eight
    // entries.
    SelectBaudRate(program, 8, [&](const QString& b) { applied << b; });
    EXPECT_EQ(applied.size(), 8);
}

TEST_F(CommandsTest, CapsLockFlipsAndIsWritten) {
    EXPECT_EQ(program.settings.CapsLock, "ON");
    EXPECT_FALSE(ToggleCapsLock(program));
    EXPECT_EQ(Stored().CapsLock, "OFF");
    EXPECT_TRUE(ToggleCapsLock(program));
    EXPECT_EQ(Stored().CapsLock, "ON");
    // A damaged value reads as the default (on), so the click turns it off.
    program.settings.CapsLock = "odd";
    EXPECT_FALSE(ToggleCapsLock(program));
    EXPECT_EQ(Stored().CapsLock, "OFF");
    // The stored word is compared without regard to case: "off" counts as off, so the click turns
    // it on.
    program.settings.CapsLock = "off";
    EXPECT_TRUE(ToggleCapsLock(program));
    EXPECT_EQ(Stored().CapsLock, "ON");
}

TEST_F(CommandsTest, CancelledCaptureDialogChangesNothing) {
    // No file has been scripted in the prompter, which stands for a cancelled dialog.
    EXPECT_FALSE(CaptureCommand(program, {}));
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    const FileChoice& c = prompter.fileRequests[0];
    EXPECT_EQ(c.kind, FileChoice::Kind::Save);
    EXPECT_EQ(c.title, "Capture to file");
    EXPECT_EQ(c.fileName, "TEMP.CAP");
    EXPECT_EQ(c.filters, (QStringList{"Capture files (*.cap)", "All files (*.*)"}));
    EXPECT_FALSE(program.capture.IsCapturing());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // Not even the settings file may be created by a cancelled command.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    EXPECT_EQ(program.settings.CaptureFile, "Not Used");
}

TEST_F(CommandsTest, CaptureAppendsEveryByteThenStopsAndOffersTheFile) {
    const QString path = dir.path() + "/logs/board.cap";
    ASSERT_TRUE(test::WriteFileBytes(path, "before\r\n"));
    // Messages, settings and hooks get the upper-cased path, while the bytes must still reach the
    // file under its real spelling.
    const QString upper = path.toUpper();
    prompter.files = {path};
    QStringList events;
    CaptureHooks hooks;
    hooks.focusTerminal = [&] { events << "focus"; };
    hooks.addRecentFile = [&](const QString& f) { events << "recent " + f; };
    hooks.closeEditorsShowing = [&](const QString& f) {
        // Notes how many boxes had been shown when the hook ran. One means only the opening
        // message, so editors are closed before the question whether to display the file.
        events << "close " + f + " after " + QString::number(prompter.boxes.size()) + " boxes";
    };
    hooks.openInEditor = [&](const QString& f) { events << "open " + f; };

    EXPECT_TRUE(CaptureCommand(program, hooks));
    EXPECT_TRUE(program.capture.IsCapturing());
    EXPECT_EQ(program.settings.CaptureFile, upper);
    EXPECT_EQ(Stored().CaptureFile, upper);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.boxes[0].text,
              "Now capturing input and appending it to end of file " + upper);

    // The length is given because the data holds a zero byte, at which a plain literal would be
    // cut. The twelve bytes also cover 0x7f, 0x80 and 0xff, which must be stored unchanged.
    const QByteArray bytes("ok\r\n\0\x7f\x80\xff end", 12);
    program.capture.Append(bytes);
    program.capture.Append("more");
    EXPECT_EQ(test::ReadFileBytes(path), "before\r\n" + bytes + "more");  // there while capturing

    prompter.answers = {PromptAnswer::Yes};
    // The same command ends a running capture and then returns false; the Yes scripted above makes
    // it open the file.
    EXPECT_FALSE(CaptureCommand(program, hooks));
    EXPECT_FALSE(program.capture.IsCapturing());
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[1].icon, PromptIcon::Question);
    EXPECT_EQ(prompter.boxes[1].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompter.boxes[1].text,
              "Stopped capturing to file " + upper + ".\nDo you want to display it?");
    EXPECT_EQ(events, (QStringList{"recent " + upper, "focus", "close " + upper + " after 1 boxes",
                                   "open " + upper}));
    // Bytes that arrive after the stop are ignored, so the file stays as it was.
    program.capture.Append("after stop");
    EXPECT_EQ(test::ReadFileBytes(path), "before\r\n" + bytes + "more");
}

TEST_F(CommandsTest, CaptureAddsTheFileToTheRecentFilesWithoutAHook) {
    const QString path = dir.path() + "/new.cap";
    prompter.files = {path};
    // Two answers are needed: Ok for the message that capturing has begun, No for the offer to
    // display the file.
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::No};
    EXPECT_TRUE(CaptureCommand(program, {}));
    EXPECT_TRUE(QFile::exists(path));  // created, under the chosen spelling
    // With no hook the command writes the recent file list into the settings file itself, newest
    // first.
    EXPECT_EQ(ReadRecentFiles(SettingsPath()).first(), path.toUpper());
    EXPECT_FALSE(CaptureCommand(program, {}));
}

TEST_F(CommandsTest, CaptureFileThatCannotBeOpenedIsReported) {
    // The parent folder does not exist, so opening must fail, and neither the capture state nor
    // the settings file may change.
    const QString path = dir.path() + "/missing/folder/x.cap";
    prompter.files = {path};
    EXPECT_FALSE(CaptureCommand(program, {}));
    EXPECT_FALSE(program.capture.IsCapturing());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "Can't open file " + path.toUpper());
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(CommandsTest, TerminalColourStoresItsComponents) {
    // Red is the lowest byte: 0x00302010 gives red 0x10 = 16, green 0x20 = 32 and blue 0x30 = 48,
    // each stored as decimal text.
    StoreTerminalColour(program, &Settings::TerminalBackground, 0x00302010);
    EXPECT_EQ(Stored().TerminalBackground.red, "16");
    EXPECT_EQ(Stored().TerminalBackground.green, "32");
    EXPECT_EQ(Stored().TerminalBackground.blue, "48");
    StoreTerminalColour(program, &Settings::TerminalForeground, 0x00FFFFFF);
    EXPECT_EQ(Stored().TerminalForeground.blue, "255");
}

TEST_F(CommandsTest, ZapSendsTheHaltThenCarriageReturnThenColdAndWaitsForNothing) {
    FakeChannel channel;
    channel.responder = [](const QByteArray&) { return QByteArray(); };  // a silent board
    Link link(program, &channel);
    qint64 now = 0;
    // Each look at the clock moves it on by 10, so a wait measured with it can run out without
    // real time passing.
    link.ticks = [&] { return now += 10; };
    program.derived.HaltChars = QByteArray("\x03\x11\x1b\x20\x3b", 5);
    program.settings.Delay4810 = "0";
    int discards = 0;
    // Overwritten at every write, so at the end it holds the number of discards made before the
    // last one.
    channel.onWrite = [&](const QByteArray&) { discards = channel.discardCount; };
    ZapDictionary(program, link);
    // Five halt characters, two carriage returns, the four letters of COLD and a final carriage
    // return make the 12 bytes.
    EXPECT_EQ(channel.Written(), QByteArray("\x03\x11\x1b\x20\x3b\r\rCOLD\r", 12));
    EXPECT_EQ(channel.discardCount, 2);
    EXPECT_EQ(discards, 2);  // both discards come before COLD is sent
    EXPECT_TRUE(prompter.boxes.isEmpty());
}
