#include "core/app/LegacyConfig.h"
#include "core/base/SettingsFile.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

const QString kWindows = QStringLiteral("/win/");

// A legacy file of 20 lines; `lines` (numbered from 1) replace the blanks.
QByteArray LegacyFile(const QMap<int, QByteArray>& lines, int count = 20) {
    // Line numbers absent from the map give empty lines, so the lines that are present keep their
    // position. A lower count makes a file that ends early.
    QByteArray out;
    for (int n = 1; n <= count; ++n) out += lines.value(n) + "\r\n";
    return out;
}

class LegacyImport : public ::testing::Test {
protected:
    // Must stay declared before `folder`, which is built from its path; members are initialised in
    // order of declaration.
    QTemporaryDir home;  // this test's own legacy folder
    QString folder = home.path() + "/KEL/";
    Settings settings = DefaultSettings("/usr/bin/xdg-open");

    // Returns the importer's own result. The settings are not reset between calls, so a test can
    // see what a second import changes.
    bool Import(const QByteArray& file, const QString& name = "KEL.CFG") {
        EXPECT_TRUE(test::WriteFileBytes(folder + name, file));
        return ImportLegacyConfig(settings, folder, kWindows);
    }
};

}  // namespace

TEST_F(LegacyImport, BoardLine) {
    struct Case {
        QByteArray line;
        QString type;
    } cases[] = {
        {"KEL7731", "7731Fig"}, {"kel7731 board", "7731Fig"},
        {"7731", "7731Fig"},    {"ANY", "Terminal"},
        {"any", "Terminal"},    {"4810", "4810ANS"},
        {"KEL4810", "4810ANS"}, {"", "4810ANS"},
        {"7731Fig", "7731Fig"},
    };
    for (const Case& c : cases) {
        // A marker that no import produces shows that each result comes from the current line,
        // above all for the empty line, which gives 4810ANS.
        settings.ComputerType = "unset";
        EXPECT_TRUE(Import(LegacyFile({{4, c.line}})));
        EXPECT_EQ(settings.ComputerType, c.type) << c.line.toStdString();
    }
}

TEST_F(LegacyImport, DelayLine) {
    // One line sets both delays. Small values end at a floor of 0 and 494: 0, 80 and 91 all give
    // that pair, as does the non-number abc. Above it both rise, 100 giving 2 and 510, 200 giving
    // 27 and 723.
    struct Case {
        QByteArray line;
        QString delay4810, delay7731;
    } cases[] = {
        {"100", "2", "510"}, {"80", "0", "494"},  {"91", "0", "494"},
        {"0", "0", "494"},   {"abc", "0", "494"}, {"200", "27", "723"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Import(LegacyFile({{18, c.line}})));
        EXPECT_EQ(settings.Delay4810, c.delay4810) << c.line.toStdString();
        EXPECT_EQ(settings.Delay7731, c.delay7731) << c.line.toStdString();
    }
}

TEST_F(LegacyImport, EveryOtherLine) {
    const QString longName(45, QChar('p'));
    EXPECT_TRUE(Import(LegacyFile({{1, "1.9xyz"},
                                   {2, "com22"},
                                   {3, "ignored"},
                                   {5, "edit   "},
                                   {6, "c:\\kel\\prog.kel   "},
                                   {7, "omit "},
                                   {8, "  cap.txt  "},
                                   {9, "19200  "},
                                   {19, "ON"},
                                   {20, "on "}})));
    EXPECT_EQ(settings.ProgramVersion, "1.9X");
    EXPECT_EQ(settings.CommPort, "COM2");
    EXPECT_EQ(settings.ExternalEditor, "/win/EDIT.COM");
    EXPECT_EQ(settings.CurrentFile, "C:\\KEL\\PROG.KEL");
    EXPECT_EQ(settings.OpeningDialogue, "OFF");
    EXPECT_EQ(settings.CaptureFile, "CAP.TXT");
    EXPECT_EQ(settings.BaudRate, "19200");
    EXPECT_EQ(settings.Quiet, "OFF");  // the old sound flag was on
    EXPECT_EQ(settings.QuickCompile, "ON");
    EXPECT_EQ(settings.NoCompileDisplay, "ON");

    EXPECT_TRUE(Import(LegacyFile({{1, "2.00"},
                                   {5, "ed.exe" + longName.toLatin1()},
                                   {7, "show"},
                                   {19, "OFF"},
                                   {20, "OFF"}})));
    // The editor name is cut to 40 characters before the Windows folder goes in front: 6 for
    // ED.EXE and 34 of the 45 letters.
    EXPECT_EQ(settings.ExternalEditor, "/win/ED.EXE" + longName.left(34).toUpper());
    EXPECT_EQ(settings.CurrentFile, "Not Used");
    EXPECT_EQ(settings.CaptureFile, "Not Used");
    EXPECT_EQ(settings.OpeningDialogue, "ON");
    EXPECT_EQ(settings.Quiet, "ON");
    EXPECT_EQ(settings.QuickCompile, "OFF");
}

TEST_F(LegacyImport, VersionRulesAfterTheLines) {
    // Only the version differs between the files, so a changed result is due to the version rules.
    const auto file = [](const QByteArray& version) {
        return LegacyFile({{1, version}, {8, "capture.def"}, {19, "OFF"}, {20, "ON"}});
    };
    EXPECT_TRUE(Import(file("1.62")));
    EXPECT_EQ(settings.Quiet, "OFF");
    EXPECT_EQ(settings.QuickCompile, "OFF");
    EXPECT_EQ(settings.NoCompileDisplay, "ON");  // not touched by the rule
    EXPECT_EQ(settings.CaptureFile, "Not Used");

    // At this version the two flags keep what the lines say, but the capture name capture.def is
    // still discarded; by 1.85 it is kept.
    EXPECT_TRUE(Import(file("1.70")));
    EXPECT_EQ(settings.Quiet, "ON");
    EXPECT_EQ(settings.QuickCompile, "ON");
    EXPECT_EQ(settings.CaptureFile, "Not Used");

    EXPECT_TRUE(Import(file("1.85")));
    EXPECT_EQ(settings.CaptureFile, "CAPTURE.DEF");
}

TEST_F(LegacyImport, ShortFileStopsWhereItEndsKeepingWhatWasSet) {
    EXPECT_FALSE(Import(LegacyFile({{1, "1.00"}, {2, "COM3"}, {4, "ANY"}}, 10)));
    EXPECT_EQ(settings.CommPort, "COM3");
    EXPECT_EQ(settings.ComputerType, "Terminal");
    EXPECT_EQ(settings.ProgramVersion, "1.00");
    // Lines 18 to 20 and the version rules never ran.
    EXPECT_EQ(settings.Delay4810, "-1");
    // The version rule would turn Quiet off for 1.00 as it does for 1.62, so an ON that survives
    // shows that 19 lines are not enough to reach it.
    settings.Quiet = "ON";
    EXPECT_FALSE(Import(LegacyFile({{1, "1.00"}}, 19)));
    EXPECT_EQ(settings.Quiet, "ON");
}

TEST_F(LegacyImport, MissingFileChangesNothingAndNameIsFoundWhateverItsCase) {
    const Settings before = settings;
    EXPECT_FALSE(ImportLegacyConfig(settings, folder, kWindows));
    EXPECT_EQ(settings.CommPort, before.CommPort);
    EXPECT_EQ(settings.ProgramVersion, before.ProgramVersion);
    // A last line without its line end still counts.
    QByteArray file = LegacyFile({{2, "COM4"}, {20, "OFF"}});
    file.chop(2);
    EXPECT_TRUE(Import(file, "kel.cfg"));
    EXPECT_EQ(settings.CommPort, "COM4");
}
