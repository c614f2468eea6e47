/*
 * Runs the program's start-up, shutdown and argument handling inside a temporary folder and checks
 * both the files left behind and the calls made. The fixture points a HostEnvironment at that
 * folder, RecordingPrompter supplies the answers to message boxes, and RecordingServices logs
 * calls into the other subsystems. A test seeds settings, lock or legacy files, calls Start, then
 * compares the log, the in-memory Program and the settings read back from disk. A start leaves its
 * lock file in place, so a test that starts again removes the lock first. The tests at the end
 * check the title, the About box and the switches without the fixture.
 */
#include "core/app/About.h"
#include "core/app/CommandLine.h"
#include "core/app/DerivedPaths.h"
#include "core/app/LockFile.h"
#include "core/app/MainTitle.h"
#include "core/app/Startup.h"
#include "core/base/SettingsFile.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace kel;

namespace {

// Records the start-up's calls into the other subsystems, in order.
class RecordingServices : public StartupServices {
public:
    QStringList calls;
    // Not owned. SetUp points it at the fixture's Program, and CalibrateDelays writes through it,
    // so it must be set before a start.
    Program* program = nullptr;
    // Stands in for the real measurement by writing 7 and 9. No test seeds these as delays, so
    // finding them in the stored settings proves that this step ran and that its results were
    // saved.
    void CalibrateDelays() override {
        calls << "CalibrateDelays";
        program->settings.Delay4810 = "7";
        program->settings.Delay7731 = "9";
    }
    void SwitchCapsLockOn() override { calls << "SwitchCapsLockOn"; }
    void CreateEditorTable() override { calls << "CreateEditorTable"; }
    // The file name goes into the log after one space, so a test can look for an entry such as
    // "OpenFileInFirstEditor MYPROG.KEL".
    void OpenFileInFirstEditor(const QString& file) override {
        calls << "OpenFileInFirstEditor " + file;
    }
    void OpenNewSourceWindow() override { calls << "OpenNewSourceWindow"; }
    void PlaceReportWindow() override { calls << "PlaceReportWindow"; }
    void ShowComputerDialog() override { calls << "ShowComputerDialog"; }
    void InitialiseBoardAndFocusTerminal() override { calls << "InitialiseBoardAndFocusTerminal"; }
    void MainTitle() override { calls << "MainTitle"; }
    void ShowReflashCommand(bool visible) override {
        calls << QString("ShowReflashCommand ") + (visible ? "yes" : "no");
    }
};

// Each test gets a fresh folder, prompter and Program, but several starts within one test share
// them, including the call log and the in-memory settings.
class StartupTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the members that refer to paths inside it.
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    RecordingServices services;
    Program program;
    HostEnvironment host;
    // Taken before any start runs, because a start can change the process's current folder.
    // TearDown puts it back, which also moves the process out of the temporary folder before that
    // is deleted.
    QString oldCurrent = QDir::currentPath();

    void SetUp() override {
        // This path ends in a slash because SettingsPath and LockPath append the file name
        // directly. The program folder has none, so the expected paths below add their own.
        host.windowsFolder = dir.path() + "/home/";
        host.programFolder = dir.path() + "/program";
        host.legacyFolder = dir.path() + "/legacy/KEL/";
        host.defaultExternalEditor = "/usr/bin/xdg-open";
        QDir().mkpath(host.programFolder);
        program.prompter = &prompter;
        services.program = &program;
    }
    void TearDown() override { QDir::setCurrent(oldCurrent); }

    QString SettingsPath() const { return host.windowsFolder + "KEL-PC.INI"; }
    QString LockPath() const { return host.windowsFolder + "kel-pc.lck"; }

    // Writes a file whose only section is [Parameters]; callers pass complete "key=value" lines,
    // each ended by CR LF. It returns void because gtest's ASSERT macros need that.
    void WriteSettingsFile(const QByteArray& parameters) {
        ASSERT_TRUE(test::WriteFileBytes(SettingsPath(), "[Parameters]\r\n" + parameters));
    }

    // Builds a new Startup each time over the same Program, as a second launch would meet the
    // files of the first. False means that the start was given up.
    bool Start(const QString& commandLine = {}) {
        Startup startup(program, services, host);
        return startup.Run(commandLine);
    }

    // Reads the file instead of program.settings because the two can differ: after a first start
    // the file has "Not Used" as words database, while memory holds the default path.
    Settings StoredSettings() const {
        Settings s = DefaultSettings("unset");
        ReadSettings(s, SettingsPath());
        return s;
    }
};

// Lists the keys of one section in file order, repeats included, so comparing the result with a
// key table catches missing, doubled and misplaced keys. "Timeout=300" yields "Timeout".
QStringList KeysOf(const QByteArray& file, const QString& section) {
    QStringList out;
    bool inside = false;
    for (QByteArray line : file.split('\n')) {
        line.replace("\r", "");
        if (line.startsWith('[')) {
            // Any header line switches the flag, so the section ends at the next header. The whole
            // line must match, with the same case.
            inside = line == ("[" + section + "]").toLatin1();
            continue;
        }
        if (inside && line.contains('=')) out << QString::fromLatin1(line.left(line.indexOf('=')));
    }
    return out;
}

}  // namespace

// With neither lock nor settings present there is nothing to ask, so no box may appear. Both
// delays still need calibrating here, which puts CalibrateDelays at the head of the log.
TEST_F(StartupTest, FirstStartCreatesLockAndSettingsAndRunsEveryStepInOrder) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(test::ReadFileBytes(LockPath()),
              QByteArray("KEL-PC for Windows lock file: can be deleted.\r\n"));
    EXPECT_EQ(services.calls,
              (QStringList{"CalibrateDelays", "SwitchCapsLockOn", "CreateEditorTable",
                           "OpenNewSourceWindow", "PlaceReportWindow", "ShowComputerDialog",
                           "MainTitle", "ShowReflashCommand yes"}));
    const Settings stored = StoredSettings();
    EXPECT_EQ(stored.ProgramVersion, "3.20");
    // The calibrated values reach the file, so settings are written after calibration and not just
    // when the defaults are made.
    EXPECT_EQ(stored.Delay4810, "7");
    EXPECT_EQ(stored.Delay7731, "9");
    EXPECT_EQ(stored.ExternalEditor, "/usr/bin/xdg-open");
    EXPECT_EQ(stored.WordsDatabase, "Not Used");  // the default path is not written at start
    EXPECT_EQ(program.settings.WordsDatabase, host.programFolder + "/KEL4810/W4810ANS.MDB");
    EXPECT_EQ(program.derived.DefaultDatabasePath, host.programFolder + "/KEL4810/W4810ANS.MDB");
}

// The seeded file has [Colors] ahead of [Parameters] and only a few keys. The start must fill in
// the rest and reorder these two sections without losing existing values or sections it does not
// know, such as [Mine].
TEST_F(StartupTest, AfterAStartTheFileHoldsEveryKeyInTableOrderAndKeepsOtherSections) {
    ASSERT_TRUE(test::WriteFileBytes(SettingsPath(),
                                     "[Colors]\r\nEditor     background  blue=7\r\n"
                                     "[Parameters]\r\nTimeout=300\r\nKEL-PC version=3.20\r\n"
                                     "[Recent Files]\r\nRecentFile1=/x/A.KEL\r\n"
                                     "[Mine]\r\nkey=value\r\n"));
    ASSERT_TRUE(Start());
    const QByteArray file = test::ReadFileBytes(SettingsPath());
    QStringList parameters, colours;
    for (const ParameterKey& k : ParameterKeys()) parameters << k.key;
    for (const ColourKey& k : ColourKeys()) colours << k.key;
    // List equality covers order and completeness at once; a key written twice would fail too.
    EXPECT_EQ(KeysOf(file, "Parameters"), parameters);
    EXPECT_EQ(KeysOf(file, "Colors"), colours);
    EXPECT_LT(file.indexOf("[Parameters]"), file.indexOf("[Colors]"));
    EXPECT_TRUE(file.contains("[Recent Files]\r\nRecentFile1=/x/A.KEL\r\n"));
    EXPECT_TRUE(file.contains("[Mine]\r\nkey=value\r\n"));
    EXPECT_TRUE(file.contains("Timeout=300\r\n"));
    EXPECT_TRUE(file.contains("Editor     background  blue=7\r\n"));
}

// The answers run against habit: Ok accepts that the program is already running and ends the
// start, while Cancel carries on. A refused start must leave no trace, so the old lock keeps its
// text, no settings file appears and no subsystem is called.
TEST_F(StartupTest, LockPresentAsksAndOkEndsLeavingEverythingAsItWas) {
    ASSERT_TRUE(test::WriteFileBytes(LockPath(), "older lock"));
    prompter.answers = {PromptAnswer::Ok};
    EXPECT_FALSE(Start());
    ASSERT_EQ(prompter.boxes.size(), 1);
    const auto& box = prompter.boxes[0];
    EXPECT_EQ(box.title, "KEL-PC for Windows");
    EXPECT_EQ(box.icon, PromptIcon::Exclamation);
    EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
    EXPECT_EQ(box.text,
              "It appears that KEL-PC for Windows is already running.\n\n"
              "Click Cancel if you are sure that it is not.");
    EXPECT_EQ(test::ReadFileBytes(LockPath()), QByteArray("older lock"));
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    EXPECT_TRUE(services.calls.isEmpty());
}

// Cancel says that the other instance is not real, so the lock is rewritten with the standard line
// instead of keeping "older lock".
TEST_F(StartupTest, LockPresentAndCancelReplacesTheLockAndStarts) {
    ASSERT_TRUE(test::WriteFileBytes(LockPath(), "older lock"));
    prompter.answers = {PromptAnswer::Cancel};
    EXPECT_TRUE(Start());
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(test::ReadFileBytes(LockPath()), kLockFileLine);
    EXPECT_TRUE(QFile::exists(SettingsPath()));
    EXPECT_TRUE(services.calls.contains("MainTitle"));
}

// Every case stores Timeout 500 and both switches ON, so a different result comes from an upgrade
// rule. The pairs sit around the limits: 2.50 has its timeout raised to 10000 and 3.00 keeps 500;
// 1.62 has both switches turned OFF and 1.63 keeps them.
TEST_F(StartupTest, UpgradeRulesFollowTheStoredVersion) {
    struct Case {
        QByteArray version;
        QString timeout, quiet, quick;
    } cases[] = {
        {"2.50", "10000", "ON", "ON"},   {"1.5", "10000", "OFF", "OFF"},
        {"1.62", "10000", "OFF", "OFF"}, {"1.63", "10000", "ON", "ON"},
        {"3.00", "500", "ON", "ON"},     {"3.20", "500", "ON", "ON"},
    };
    for (const Case& c : cases) {
        WriteSettingsFile("KEL-PC version=" + c.version +
                          "\r\nTimeout=500\r\nQuiet, ON or OFF=ON\r\n"
                          "Quick compile, ON or OFF=ON\r\n");
        // The previous pass left its lock; without this the next start would ask whether the
        // program is already running.
        QFile::remove(LockPath());
        ASSERT_TRUE(Start());
        const Settings stored = StoredSettings();
        EXPECT_EQ(stored.Timeout, c.timeout) << c.version.toStdString();
        EXPECT_EQ(stored.Quiet, c.quiet) << c.version.toStdString();
        EXPECT_EQ(stored.QuickCompile, c.quick) << c.version.toStdString();
        // Whatever version was stored, the current one replaces it, so the next start no longer
        // sees the old number.
        EXPECT_EQ(stored.ProgramVersion, "3.20");
    }
}

// With no settings file there is no stored version, and the start takes its values from KEL.CFG,
// whose lines have no keys and are known by position alone.
TEST_F(StartupTest, NoVersionImportsTheLegacyConfiguration) {
    QByteArray legacy;
    for (int n = 1; n <= 20; ++n) {
        const QByteArray lines[] = {"",     "2.00", "COM2", "", "KEL7731", "",   "",
                                    "OMIT", "",     "4800", "", "",        "",   "",
                                    "",     "",     "",     "", "100",     "ON", "OFF"};
        legacy += lines[n] + "\r\n";
    }
    ASSERT_TRUE(test::WriteFileBytes(host.legacyFolder + "KEL.CFG", legacy));
    ASSERT_TRUE(Start());
    const Settings stored = StoredSettings();
    EXPECT_EQ(stored.ProgramVersion, "3.20");
    EXPECT_EQ(stored.CommPort, "COM2");
    EXPECT_EQ(stored.ComputerType, "7731Fig");
    EXPECT_EQ(stored.OpeningDialogue, "OFF");
    EXPECT_EQ(stored.BaudRate, "4800");
    // The recorder would have stored 7 and 9, so 2 and 510 show that an import leaves nothing to
    // calibrate.
    EXPECT_EQ(stored.Delay4810, "2");
    EXPECT_EQ(stored.Delay7731, "510");
    EXPECT_EQ(stored.Quiet, "OFF");
    // The imported board and opening choice steer the rest of the start.
    EXPECT_TRUE(services.calls.contains("InitialiseBoardAndFocusTerminal"));
    EXPECT_TRUE(services.calls.contains("ShowReflashCommand no"));
    EXPECT_EQ(program.settings.WordsDatabase, host.programFolder + "/KEL7731/W7731Fig.MDB");
}

// The name is trimmed, put in upper case and given .KEL when it has no extension. In "dir.x/name"
// the dot belongs to the folder, so the result is "DIR.X/NAME.KEL".
TEST_F(StartupTest, CommandLineBecomesTheCurrentFile) {
    struct Case {
        QString commandLine, currentFile;
    } cases[] = {
        {"myprog", "MYPROG.KEL"},
        {"TEST.F", "TEST.F"},
        {" a.b.c ", "A.B.C"},
        {"prog.kel", "PROG.KEL"},
        {"dir.x/name", "DIR.X/NAME.KEL"},
    };
    for (const Case& c : cases) {
        QFile::remove(LockPath());
        // The log grows across starts; clearing it keeps an entry of an earlier pass from
        // satisfying this one.
        services.calls.clear();
        ASSERT_TRUE(Start(c.commandLine));
        EXPECT_EQ(StoredSettings().CurrentFile, c.currentFile) << c.commandLine.toStdString();
        EXPECT_TRUE(services.calls.contains("OpenFileInFirstEditor " + c.currentFile));
    }
    // No command line keeps the stored file.
    QFile::remove(LockPath());
    // Blanks alone count as no command line, so the name stored by the last case above stays.
    ASSERT_TRUE(Start("   "));
    EXPECT_EQ(StoredSettings().CurrentFile, "DIR.X/NAME.KEL");
}

TEST_F(StartupTest, CommandLineNormalisation) {
    EXPECT_EQ(NormaliseCommandLine("myprog"), "MYPROG.KEL");
    EXPECT_EQ(NormaliseCommandLine("TEST.F"), "TEST.F");
    EXPECT_EQ(NormaliseCommandLine(" a.b.c "), "A.B.C");
    // A long ending is not taken for an extension: .KEL is added after it, whereas the one-letter
    // ".F" above is left alone.
    EXPECT_EQ(NormaliseCommandLine("x.longext"), "X.LONGEXT.KEL");
    // Blank input stays empty and does not become a bare ".KEL", so the caller can tell that no
    // file was named.
    EXPECT_EQ(NormaliseCommandLine("  "), "");
    EXPECT_EQ(JoinCommandLine({"my", "prog"}), "my prog");
}

// An unreachable drive is a warning and not a reason to stop: after one box the current file
// becomes "Not Used", and an empty source window opens in place of the file.
TEST_F(StartupTest, DriveLetterIsUnavailableHereAndTheStartGoesOnWithoutAFile) {
    WriteSettingsFile("KEL-PC version=3.20\r\nCurrent .KEL file=C:\\KEL\\PROG.KEL\r\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "Drive C is unavailable");
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(program.settings.CurrentFile, "Not Used");
    EXPECT_TRUE(services.calls.contains("OpenNewSourceWindow"));
}

TEST_F(StartupTest, TheCurrentFilesFolderBecomesTheCurrentFolder) {
    const QString folder = dir.path() + "/Work/Src";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(test::WriteFileBytes(folder + "/prog.kel", "\r\n"));
    // The path is passed in upper case while the folder on disk is "Work/Src", so the start has to
    // find it regardless of case.
    ASSERT_TRUE(Start((folder + "/prog.kel").toUpper()));
    // Both sides are made canonical, since the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(folder).canonicalPath());
    // A bare name, or one with only a leading backslash, gives the current folder ".". Both slash
    // kinds separate, and the cut is made at the last one.
    EXPECT_EQ(FolderOfFile("PROG.KEL"), ".");
    EXPECT_EQ(FolderOfFile("\\PROG.KEL"), ".");
    EXPECT_EQ(FolderOfFile("A\\B/PROG.KEL"), "A\\B");
}

// -1 marks a delay as not calibrated. One such value is enough to replace both: 12 and -1 end as 7
// and 9, so the 12 is lost, while 12 and 34 stay and no calibration runs.
TEST_F(StartupTest, EitherDelayNotYetCalibratedCalibratesBoth) {
    struct Case {
        const char *delay4810, *delay7731;
        bool calibrated;
    } cases[] = {{"-1", "-1", true}, {"12", "-1", true}, {"-1", "34", true}, {"12", "34", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.delay4810) + " " + c.delay7731);
        QFile::remove(LockPath());
        services.calls.clear();
        WriteSettingsFile(QByteArray("KEL-PC version=3.20\r\nIntercharacter delay - KEL4810=") +
                          c.delay4810 + "\r\nIntercharacter delay - KEL7731=" + c.delay7731 +
                          "\r\n");
        ASSERT_TRUE(Start());
        EXPECT_EQ(services.calls.contains("CalibrateDelays"), c.calibrated);
        const Settings stored = StoredSettings();
        EXPECT_EQ(stored.Delay4810, c.calibrated ? "7" : c.delay4810);
        EXPECT_EQ(stored.Delay7731, c.calibrated ? "9" : c.delay7731);
    }
}

// The counterpart of the first start: Caps Lock OFF and two known delays each drop a step, and
// Opening dialogue OFF replaces the computer dialog with direct board initialisation. The board
// type 4810Fig turns the reflash command off.
TEST_F(StartupTest, StoredChoicesSteerTheOptionalSteps) {
    WriteSettingsFile(
        "KEL-PC version=3.20\r\nKEL computer type=4810Fig\r\nOpening dialogue=OFF\r\n"
        "Caps Lock, ON or OFF=OFF\r\nIntercharacter delay - KEL4810=12\r\n"
        "Intercharacter delay - KEL7731=34\r\nNo compile display, ON or OFF=ON\r\n"
        "Source window TAB spaces=4\r\nCurrent Forth words database=/db/MINE.MDB\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(services.calls, (QStringList{"CreateEditorTable", "OpenNewSourceWindow",
                                           "PlaceReportWindow", "InitialiseBoardAndFocusTerminal",
                                           "MainTitle", "ShowReflashCommand no"}));
    EXPECT_TRUE(program.run.NoCompileDisplay);
    EXPECT_EQ(program.run.TabWidth, 4);
    // A stored database path wins over the default, but the default for the board is still worked
    // out and kept in the derived paths.
    EXPECT_EQ(program.settings.WordsDatabase, "/db/MINE.MDB");
    EXPECT_EQ(program.derived.DefaultDatabasePath, host.programFolder + "/KEL4810/W4810Fig.MDB");
}

TEST_F(StartupTest, DerivedPathsAndHaltCharacters) {
    ASSERT_TRUE(Start());
    const QString p = host.programFolder;
    // Each folder ends in a slash and then a semicolon, the last one included. The legacy folder
    // brings its own slash, so none is added here.
    EXPECT_EQ(program.derived.DefaultSearchPaths,
              p + "/;" + p + "/KEL4810/;" + p + "/KEL7731/;" + host.legacyFolder + ";");
    EXPECT_EQ(program.derived.HaltChars, QByteArray("\x03\x11\x1b\x20\x3b", 5));
    EXPECT_EQ(program.derived.HarvestWizardPath, p + "/harvest wizard/harvestwizard.exe");
    EXPECT_EQ(program.derived.ForthExplorerPath, p + "/Fexplore/Fexplorer.exe");
    EXPECT_EQ(program.derived.ProgramFolder, p);
    EXPECT_EQ(program.derived.WindowsFolder, host.windowsFolder);
    // Board types take their folder from the number, as 4810Fig does with KEL4810; "Terminal" has
    // the folder KELTerm instead.
    EXPECT_EQ(DefaultDatabasePathFor(p, "Terminal"), p + "/KELTerm/WTerminal.MDB");
}

// Shutdown has two stages. CloseGoesAhead frees the lock but must leave the scratch file, which
// FinalCleanUp removes afterwards.
TEST_F(StartupTest, ShutDownRemovesTheLockThenTheSelectionScratchFile) {
    ASSERT_TRUE(Start());
    const QString selected = program.ScratchFolder() + "SELECTED.KEL";
    ASSERT_TRUE(test::WriteFileBytes(selected, "1 2 +\r\n"));
    CloseGoesAhead(program);
    EXPECT_FALSE(QFile::exists(LockPath()));
    EXPECT_TRUE(QFile::exists(selected));
    FinalCleanUp(program);
    EXPECT_FALSE(QFile::exists(selected));
    FinalCleanUp(program);  // nothing left to remove: no failure either
}

TEST(MainTitle, BoardNamesAndBothConnectionForms) {
    // The port COM0 stands for a network connection: the title then shows address, port and
    // connection state. For the other ports the connected flag changes nothing, as the COM12 case
    // shows. An unknown type such as 4810XYZ leaves the name empty, hence the two spaces in a row.
    struct Case {
        QString type, port;
        bool connected;
        QString title;
    } cases[] = {
        {"4810ANS", "COM1", false, "KEL-PC for Windows - KEL4810 ANS Forth - COM1"},
        {"4810Fig", "COM12", true, "KEL-PC for Windows - KEL4810 Fig-Forth - COM12"},
        {"7731Fig", "COM2", false, "KEL-PC for Windows - KEL7731 Fig-Forth - COM2"},
        {"Terminal", "COM3", false, "KEL-PC for Windows - terminal emulator - COM3"},
        {"4810XYZ", "COM1", false, "KEL-PC for Windows -  - COM1"},
        {"4810ANS", "COM0", false,
         "KEL-PC for Windows - KEL4810 ANS Forth - IP addresss 10.0.0.5 port 4001 - no "
         "connection"},
        {"7731Fig", "COM0", true,
         "KEL-PC for Windows - KEL7731 Fig-Forth - IP addresss 10.0.0.5 port 4001 - connected"},
    };
    for (const Case& c : cases) {
        Settings s;
        s.ComputerType = c.type;
        s.CommPort = c.port;
        // Set in every case, so the serial titles also prove that the address is left out when it
        // does not apply.
        s.RemoteAddress = "10.0.0.5";
        s.RemotePort = "4001";
        EXPECT_EQ(MainTitleText(s, c.connected), c.title);
    }
}

TEST(About, InformationBoxWithTheVersionLine) {
    test::RecordingPrompter prompter;
    ShowAbout(prompter);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].title, "KEL-PC for Windows");
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::Ok);
    // The box must have exactly three lines: some heading text, a blank line and the version line,
    // whose spacing is compared exactly.
    const QStringList lines = prompter.boxes[0].text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines[0].isEmpty());
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "         Version 3.20      10 October 2004");
}

// kel-pc's switches: a word that begins with "--" is never a file to open.
TEST(ProgramArgumentsTest, SwitchesAreNeverFilesAndUnknownOnesAreRefused) {
    struct Case {
        QStringList args;
        bool help, version, title, close;
        QStringList files;
        bool refused;
    };
    // Switches and file words may be mixed, and words keep their order. An unknown switch refuses
    // the whole line, yet the file words before it are still reported, as with "a.kel". A single
    // dash makes a switch too, so "-x" is refused unless it follows "--".
    const Case cases[] = {
        {{}, false, false, false, false, {}, false},
        {{"my", "prog"}, false, false, false, false, {"my", "prog"}, false},
        {{"--help"}, true, false, false, false, {}, false},
        {{"-h"}, true, false, false, false, {}, false},
        {{"--version", "x.kel"}, false, true, false, false, {"x.kel"}, false},
        {{"--close-after-start", "prog"}, false, false, false, true, {"prog"}, false},
        {{"--print-title-and-quit"}, false, false, true, false, {}, false},
        {{"--prog.kel"}, false, false, false, false, {}, true},
        {{"a.kel", "--frobnicate"}, false, false, false, false, {"a.kel"}, true},
        {{"-x"}, false, false, false, false, {}, true},
        {{"--port=COM2"}, false, false, false, false, {}, true},
        // After "--" a word is no switch, yet a name starting with "--" is refused.
        {{"--", "-prog.kel"}, false, false, false, false, {"-prog.kel"}, false},
        {{"--", "--prog.kel"}, false, false, false, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramArguments a = ParseProgramArguments(c.args);
        EXPECT_EQ(a.help, c.help);
        EXPECT_EQ(a.version, c.version);
        EXPECT_EQ(a.printTitleAndQuit, c.title);
        EXPECT_EQ(a.closeAfterStart, c.close);
        EXPECT_EQ(a.fileWords, c.files);
        // A refusal is signalled by a non-empty error text; its wording is left open here.
        EXPECT_EQ(!a.error.isEmpty(), c.refused);
    }
    EXPECT_TRUE(ProgramHelpText().contains(QLatin1String("--version")));
}
