// The PROMs dialogs frmPROMUp, frmPROMDown and frmReFlash: their controls,
// defaults and states, driven as a user drives them, against a scripted
// board behind the fake channel and against kelsim.
#include "TestBuildPaths.h"
#include "core/app/DerivedPaths.h"
#include "core/link/Connection.h"
#include "gui/prom/PromCommands.h"
#include "sim/SimProcess.h"
#include "support/EngineOnFakeChannel.h"
#include "support/LinkTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Echoes every line with " ok"; the upload command gets two records and
// the end character.
QByteArray RecordsBoard(QByteArray& partial, const QByteArray& bytes) {
    QByteArray out;
    // The caller keeps partial between calls, so a line that arrives in several writes can still
    // be answered as one line.
    for (const QByteArray& line : test::TakeSentLines(partial, bytes)) {
        // Matches the end of the line only, because the addresses in front of the word vary. The
        // reply starts with the echo, as a real answer would, so the receiver has to separate the
        // echo from the first record on the same line.
        if (line.endsWith("RECORD"))
            out += line +
                   " S1134000000102030405060708090A0B0C0D0E0FAC\r\n"
                   ":00000001FF\r\n\x1a ok\r\n";
        else if (line == test::kHereQuery.toLatin1())
            out += line + " 9A2C  ok\r\n";
        else
            out += line + "  ok\r\n";
    }
    return out;
}

// Connects the dialogs to the engine on the fake channel. They are looked up as children of main,
// which is also the parent handed over in Context(). Being a member of the derived struct, main is
// destroyed before the base's members, so dialogs still open go before the link and engine they
// refer to.
struct DialogFixture : test::EngineOnFakeChannel {
    QByteArray partial;
    QWidget main;
    QStringList helpTopics;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        // The dialogs run on the event loop and its timers: the real clock.
        link->ticks = nullptr;
        // While the engine waits for the board, it calls this to keep the dialogs' events and
        // timers running.
        program.yield = [] { QCoreApplication::processEvents(); };
        SetDerivedPaths(program.derived, QStringLiteral(KELPC_SOURCE_DATA), dir.path() + "/legacy");
        program.settings.Delay7731 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("300");
        program.run.TopLevelFolder = dir.path();
        // The responder captures this and answers each write straight from the script, so no board
        // or thread is needed. Tests that want a silent line set it to null.
        channel.responder = [this](const QByteArray& b) { return RecordsBoard(partial, b); };
        main.resize(800, 600);
        main.show();
    }
    // Makes a new context for each call, holding references to the fixture's objects. The help
    // callback only notes the topic, so tests can check which page would have been opened.
    gui::PromContext Context() {
        return gui::PromContext{program, *link,
                                *engine, report,
                                &main,   [this](const QString& topic) { helpTopics << topic; }};
    }
    // Gives null when no such dialog exists, which is also how the tests check that none was
    // opened.
    QDialog* Dialog(const char* name) const { return main.findChild<QDialog*>(name); }
    template <typename T>
    T* Control(QDialog* dialog, const QString& name) const {
        // Passes a null dialog on as a null control. The tests assert on the dialog first and then
        // use the controls without further checks.
        return dialog ? dialog->template findChild<T*>(name) : nullptr;
    }
};

}  // namespace

TEST_F(DialogFixture, UploadDialogOffersTheDefaultsAndRenamesByFormat) {
    program.settings.ComputerType = QStringLiteral("4810ANS");
    // LastHere, set above, becomes the proposed end address, while the proposed start goes with
    // the board type: 8800 here, 0800 for the 7731Fig in the next test.
    program.run.LastHere = QStringLiteral("9A2C");
    gui::ShowPromUploadDialog(Context());
    QDialog* up = Dialog("frmPROMUp");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->windowTitle(), "PROM file upload");
    EXPECT_EQ(Control<QLineEdit>(up, "txtInput(0)")->text(), "8800");
    EXPECT_EQ(Control<QLineEdit>(up, "txtInput(1)")->text(), "9A2C");
    QLineEdit* name = Control<QLineEdit>(up, "txtInput(2)");
    EXPECT_EQ(name->text(), "PROM.MOT");
    EXPECT_TRUE(Control<QRadioButton>(up, "optFormat(0)")->isChecked());
    EXPECT_EQ(Control<QLabel>(up, "lblInstructions")->text(), "Enter addresses and file required");
    for (const char* hidden : {"lblWait", "lblComplete"})
        EXPECT_FALSE(Control<QLabel>(up, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(Control<QPushButton>(up, "CmdComplete")->isVisible());

    // Changing the format swaps only the extension of the proposed name, and changing back
    // restores it: PROM.MOT, PROM.INT, PROM.MOT.
    QTest::mouseClick(Control<QRadioButton>(up, "optFormat(1)"), Qt::LeftButton);
    EXPECT_EQ(name->text(), "PROM.INT");
    EXPECT_FALSE(Control<QRadioButton>(up, "optFormat(0)")->isChecked());
    QTest::mouseClick(Control<QRadioButton>(up, "optFormat(0)"), Qt::LeftButton);
    EXPECT_EQ(name->text(), "PROM.MOT");

    // F1 in an address box opens the dialog's help topic.
    QTest::keyClick(Control<QLineEdit>(up, "txtInput(0)"), Qt::Key_F1);
    EXPECT_EQ(helpTopics, QStringList{"promfileupload"});

    // End not above start: OK does nothing.
    Control<QLineEdit>(up, "txtInput(1)")->setText("8800");
    QTest::mouseClick(Control<QPushButton>(up, "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(Control<QPushButton>(up, "cmdOK")->isVisible());
    EXPECT_TRUE(channel.writes.isEmpty());

    // The dialog deletes itself after closing, and that may take further turns of the event loop.
    // The QPointer turns null when it happens; up must not be used after that.
    QPointer<QDialog> gone(up);
    QTest::mouseClick(Control<QPushButton>(up, "cmdCancel"), Qt::LeftButton);
    test::RunUntil([&] { return gone.isNull(); });
    EXPECT_TRUE(gone.isNull());
}

TEST_F(DialogFixture, UploadDialogRunsToTheCompleteState) {
    program.settings.ComputerType = QStringLiteral("7731Fig");
    gui::ShowPromUploadDialog(Context());
    QDialog* up = Dialog("frmPROMUp");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(Control<QLineEdit>(up, "txtInput(0)")->text(), "0800");
    EXPECT_EQ(Control<QLineEdit>(up, "txtInput(1)")->text(), "8000");
    Control<QLineEdit>(up, "txtInput(0)")->setText("4000");
    Control<QLineEdit>(up, "txtInput(1)")->setText("4010");
    Control<QLineEdit>(up, "txtInput(2)")->setText("IMAGE");
    // The whole transfer runs inside this click, with yield keeping the window alive, so the final
    // state can be checked on the next line without waiting.
    QTest::mouseClick(Control<QPushButton>(up, "cmdOK"), Qt::LeftButton);

    // The name was entered without an extension; the one that belongs to the chosen format is
    // added and shown in the box.
    EXPECT_EQ(Control<QLineEdit>(up, "txtInput(2)")->text(), "IMAGE.MOT");
    // The file holds the records without the echo, the space after it, the end character or the
    // ok. Two empty lines follow the last record.
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/IMAGE.MOT"),
              "S1134000000102030405060708090A0B0C0D0E0FAC\r\n:00000001FF\r\n\r\n\r\n");
    EXPECT_TRUE(Control<QPushButton>(up, "CmdComplete")->isVisible());
    EXPECT_TRUE(Control<QLabel>(up, "lblComplete")->isVisible());
    EXPECT_EQ(Control<QLabel>(up, "lblComplete")->text(), "Transfer complete");
    for (const char* hidden : {"cmdOK", "cmdCancel"})
        EXPECT_FALSE(Control<QPushButton>(up, hidden)->isVisible()) << hidden;
    for (const char* hidden : {"lblWait", "lblProgress", "lblInstructions"})
        EXPECT_FALSE(Control<QLabel>(up, hidden)->isVisible()) << hidden;
    // The hexadecimal addresses go to the board as a decimal start and length: 4000 is 16384, and
    // 4010 less 4000 is 16. The end address itself is therefore not part of the range.
    EXPECT_TRUE(channel.Written().contains(" 16384 16 S-RECORD\r"));
    QPointer<QDialog> gone(up);
    QTest::mouseClick(Control<QPushButton>(up, "CmdComplete"), Qt::LeftButton);
    test::RunUntil([&] { return gone.isNull(); });
    EXPECT_TRUE(gone.isNull());
}

TEST_F(DialogFixture, DownloadDialogEndsNamingTheFile) {
    const QString file = dir.path() + "/Prog.mot";
    ASSERT_TRUE(test::WriteFileBytes(file, "S00600004B454C1D\r\nS9030000FC\r\n"));
    // From here on nothing answers, so the download has to get by without replies from the other
    // side.
    channel.responder = nullptr;
    // Cancel in the file dialog: nothing happens.
    gui::RunPromDownload(Context());
    EXPECT_EQ(Dialog("frmPROMDown"), nullptr);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, "PROM file to download");

    // Scripts the answer to the next file dialog; the call above found none and so was cancelled.
    prompter.files.push_back(file);
    gui::RunPromDownload(Context());
    QDialog* down = Dialog("frmPROMDown");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->windowTitle(), "PROM file download");
    // Written() covers everything since the start of the test, so this also shows that the
    // cancelled attempt sent nothing.
    EXPECT_EQ(channel.Written(), "S00600004B454C1D\r\nS9030000FC\r\n");
    EXPECT_EQ(Control<QLabel>(down, "lblComplete")->text(),
              "PROM programmer now contains data from file Prog.mot");
    EXPECT_TRUE(Control<QLabel>(down, "lblComplete")->isVisible());
    // In the final state OK is left as the only way out, since there is nothing more to cancel.
    EXPECT_TRUE(Control<QPushButton>(down, "cmdOK")->isVisible());
    EXPECT_FALSE(Control<QPushButton>(down, "cmdCancel")->isVisible());
    EXPECT_EQ(program.settings.ComputerType, "4810ANS");

    // Terminal mode refuses before the file dialog.
    program.settings.ComputerType = QStringLiteral("Terminal");
    // Drops the requests noted so far, so that the counts below belong to the Terminal attempt
    // alone.
    prompter.Clear();
    gui::RunPromDownload(Context());
    EXPECT_TRUE(prompter.fileRequests.isEmpty());
    EXPECT_EQ(prompter.boxes.size(), 1);
}

TEST_F(DialogFixture, ReflashDialogWarnsAndClosesWhenTheFileChoiceIsCancelled) {
    gui::ShowReflashDialog(Context());
    QDialog* flash = Dialog("frmReFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->windowTitle(), "Re-Flash KEL4810F");
    EXPECT_EQ(Control<QLabel>(flash, "lblWarning")->text(),
              "If you continue, the application in a connected KEL4810F may be erased and "
              "replaced with a new one.");
    QTest::mouseClick(Control<QPushButton>(flash, "cmdHelp"), Qt::LeftButton);
    EXPECT_EQ(helpTopics, QStringList{"reflashkel4810f"});
    QPointer<QDialog> gone(flash);
    // No file is scripted, so the file dialog that opens on this click is cancelled. The re-flash
    // dialog then closes by itself, and nothing may have been sent to the board.
    QTest::mouseClick(Control<QPushButton>(flash, "cmdProceed"), Qt::LeftButton);
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, "PROM programmer file to download to KEL4810F");
    test::RunUntil([&] { return gone.isNull(); });
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(channel.writes.isEmpty());
}

// The upload dialog against kelsim over a pseudo-terminal: the files pass
// srecord's checks and hold the board's memory.
TEST(PromDialogKelsim, UploadInTheDialogAsSRecordsAndIntelHex) {
    // srec_cmp stands for the whole srecord package here; srec_info, used further down, comes with
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("srec_cmp")).isEmpty())
        GTEST_SKIP() << "srecord is not installed";
    QTemporaryDir dir;
    sim::SimProcess sim;
    // The simulator is told where to put its memory dump. The file is used only after Stop(), at
    // the end of the test, as the reference for the uploaded files.
    ASSERT_TRUE(sim.Start(
        QStringLiteral(KELSIM_EXE),
        {QStringLiteral("--pty"), QStringLiteral("--memory-dump"), dir.path() + "/memory.bin"}))
        << sim.Problem().toStdString();
    test::RecordingPrompter prompter;
    Program program;
    program.prompter = &prompter;
    program.yield = [] { QCoreApplication::processEvents(); };
    program.derived.WindowsFolder = test::TestHome();
    SetDerivedPaths(program.derived, QStringLiteral(KELPC_SOURCE_DATA), dir.path() + "/legacy");
    program.settings.Delay4810 = QStringLiteral("0");
    program.settings.Timeout = QStringLiteral("3000");
    // The order of these objects matters: each one refers to those above it, and destruction runs
    // the other way, so the window and its dialogs go before the engine, link and connection.
    Connection connection(program);
    connection.serial().Configure(sim.PtyPath(), QStringLiteral("9600"));
    ASSERT_TRUE(connection.serial().Open());
    TerminalScreen screen;
    Link link(program, &connection, &screen);
    CompileReport report;
    CompileEngine engine(program, link, report);
    QWidget main;
    main.show();

    // Puts known code and data on the board, so that there is something to upload between 8800 and
    // HERE.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/MAIN.KEL",
                                     ": SQUARE DUP * ;\r\nCREATE DATA 10 , 20 , 30 ,\r\n"));
    engine.CompileFile(dir.path() + "/MAIN.KEL");
    // Four digits are needed because the text is used unchanged, both as the expected end address
    // in the dialog and, with 0x in front, as a limit for srec_cmp.
    ASSERT_EQ(program.run.LastHere.size(), 4) << report.Lines().join('\n').toStdString();
    const QString here = program.run.LastHere;

    // Uploads the same range twice, first as S-records and then as Intel hex. Both use the name
    // BOARD, and the format's extension keeps the files apart.
    for (bool intel : {false, true}) {
        gui::ShowPromUploadDialog(gui::PromContext{program, link, engine, report, &main, {}});
        QDialog* up = main.findChild<QDialog*>("frmPROMUp");
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->findChild<QLineEdit*>("txtInput(0)")->text(), "8800");
        EXPECT_EQ(up->findChild<QLineEdit*>("txtInput(1)")->text(), here);
        up->findChild<QLineEdit*>("txtInput(2)")->setText("BOARD");
        if (intel) QTest::mouseClick(up->findChild<QRadioButton*>("optFormat(1)"), Qt::LeftButton);
        QTest::mouseClick(up->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(up->findChild<QLabel*>("lblComplete")->isVisible());
        EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.lastText().toStdString();
        // The last line of the report names the source that was compiled for this upload, which
        // shows that each format uses a program of its own.
        EXPECT_TRUE(report.Lines().last().contains(intel ? "PROGINT.KEL - FINISHED at "
                                                         : "PROGMOT.KEL - FINISHED at "))
            << report.Lines().join('\n').toStdString();
        QPointer<QDialog> gone(up);
        QTest::mouseClick(up->findChild<QPushButton*>("CmdComplete"), Qt::LeftButton);
        test::RunUntil([&] { return gone.isNull(); });
    }
    // The forget line left HERE where the program ended.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/CHECK.KEL", "2 SQUARE DROP\r\n"));
    engine.CompileFile(dir.path() + "/CHECK.KEL");
    EXPECT_EQ(program.run.LastHere, here) << report.Lines().join('\n').toStdString();
    connection.CloseChannel();
    sim.Stop();
    // Runs a tool in the test folder and returns its exit code: the first entry is the program,
    // the rest are its arguments. The srecord tools give 0 when a file is valid or, for srec_cmp,
    // when both inputs hold the same data.
    auto run = [&dir](const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(args.first(), args.mid(1));
        p.waitForFinished(30000);
        return p.exitCode();
    };
    EXPECT_EQ(run({"srec_info", dir.path() + "/BOARD.MOT"}), 0);
    // srecord takes its input as Motorola S-records unless told otherwise, so the .INT file needs
    // -intel and the .MOT file no option.
    EXPECT_EQ(run({"srec_info", dir.path() + "/BOARD.INT", "-intel"}), 0);
    EXPECT_EQ(run({"srec_cmp", dir.path() + "/BOARD.MOT", dir.path() + "/BOARD.INT", "-intel"}), 0);
    // A binary file carries no addresses, so srecord counts its bytes from 0 and the offset in the
    // dump serves as the board address. The crop keeps the uploaded range, without its upper
    // limit: with HERE at 8850 it would compare 8800 to 884F.
    EXPECT_EQ(run({"srec_cmp", dir.path() + "/BOARD.MOT", dir.path() + "/memory.bin", "-binary",
                   "-crop", "0x8800", "0x" + here}),
              0);
}
