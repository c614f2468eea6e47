/*
 * Checks that settings survive the trip between a Settings object and its INI file, and that the
 * INI layer leaves foreign content alone. Two key tables drive both directions: they tie the text
 * of each key to a member of Settings, and the helpers walk the same tables to flatten an object
 * into comparable lines. Reading fills in an object that already holds the defaults, so tests call
 * DefaultSettings before ReadSettings. The settings path is shared between tests, so a test that
 * reads it first writes or removes the file. The last tests use IniFile directly for key order,
 * encodings, line ends and failed loads.
 */
#include "core/base/IniFile.h"
#include "core/base/SettingsFile.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

// The file name is appended with no separator, so TestHome() has to end in one.
QString SettingsPath() {
    return test::TestHome() + "KEL-PC.INI";
}

// The default editor is passed in by the caller; a fixed value keeps the expected lists the same
// on every host.
const QString kEditor = QStringLiteral("/usr/bin/xdg-open");

// Every value of the settings state in file order, as "key=value".
QStringList AllValues(const Settings& s) {
    QStringList out;
    for (const ParameterKey& k : ParameterKeys()) out << QString(k.key) + "=" + s.*(k.member);
    // A colour takes two member pointers: the first picks the colour within Settings, the second
    // picks red, green or blue within that colour.
    for (const ColourKey& k : ColourKeys())
        out << QString(k.key) + "=" + (s.*(k.colour)).*(k.component);
    return out;
}

// Defaults go in first because a key absent from the file leaves its member untouched. The write
// is checked with EXPECT, since ASSERT cannot be used in a function that returns a value.
Settings ReadFrom(const QByteArray& fileText) {
    EXPECT_TRUE(test::WriteFileBytes(SettingsPath(), fileText));
    Settings s = DefaultSettings(kEditor);
    ReadSettings(s, SettingsPath());
    return s;
}

// The key lines of one section, in file order.
QStringList KeyLines(const QByteArray& file, const QString& section) {
    QStringList out;
    bool inside = false;
    for (const QByteArray& raw : file.split('\n')) {
        // Splitting at LF leaves the CR of a CR LF pair at the end of the line; it has to go
        // before the heading is compared.
        const QString line = QString::fromLatin1(raw).remove('\r');
        if (line.startsWith('[')) {
            // The heading must match exactly, case included. Any other heading ends the section,
            // so keys of a later section are not collected.
            inside = line == "[" + section + "]";
            continue;
        }
        // Blank lines are dropped, as are comments without an equals sign.
        if (inside && line.contains('=')) out << line;
    }
    return out;
}

}  // namespace

TEST(SettingsFile, KeyTablesHoldEveryKeyOnce) {
    EXPECT_EQ(ParameterKeys().size(), 30);
    ASSERT_EQ(ColourKeys().size(), 18);
    // Colour keys are padded with inner spaces to one width, as in "Editor     background  blue",
    // and those spaces are part of the key. A key typed with single spaces would be a different
    // key.
    for (const ColourKey& k : ColourKeys()) EXPECT_EQ(QString(k.key).size(), 27) << k.key;
    // Names are compared in capitals so that two keys differing only in case count as duplicates.
    // The 30 parameters and 18 colours must leave 48 distinct names.
    QStringList names;
    for (const ParameterKey& k : ParameterKeys()) names << QString(k.key).toUpper();
    for (const ColourKey& k : ColourKeys()) names << QString(k.key).toUpper();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 48);
}

TEST(SettingsFile, EmptyOrMissingFileGivesExactlyTheDefaults) {
    // The order matters as much as the values: it is the order of the tables, parameters first,
    // and WriteSettings puts the keys in the file in this same order.
    const QStringList expected = {
        "KEL-PC version=0.00",
        "Communications port=COM1",
        "KEL computer type=4810ANS",
        "External editor=" + kEditor,
        "Current .KEL file=Not Used",
        "Opening dialogue=ON",
        "Wizard question=ON",
        "Capture to disk=Not Used",
        "Quiet, ON or OFF=OFF",
        "Quick compile, ON or OFF=OFF",
        "No compile display, ON or OFF=OFF",
        "Current Forth words database=Not Used",
        "Baud rate=9600",
        "Intercharacter delay - KEL4810=-1",
        "Intercharacter delay - KEL7731=-1",
        "Timeout=10000",
        "Font Size=10",
        "Font Name=Courier New",
        "Font Bold, ON or OFF=OFF",
        "Caps Lock, ON or OFF=ON",
        "Source window TAB spaces=0",
        "Extra source file search paths=",
        "Remote KEL computer IP address=255.255.255.255",
        "Remote KEL computer IP port=4000",
        "Echo check, ON or OFF=ON",
        "Compile transcript, ON or OFF=OFF",
        "Intercharacter delay round time=",
        "Syntax colours, ON or OFF=ON",
        "Line numbers, ON or OFF=ON",
        "Restore session, ON or OFF=ON",
        "Emulator   background   red=0",
        "Emulator   background green=0",
        "Emulator   background  blue=0",
        "Emulator   foreground   red=255",
        "Emulator   foreground green=255",
        "Emulator   foreground  blue=255",
        "Editor     background   red=255",
        "Editor     background green=255",
        "Editor     background  blue=0",
        "Editor     foreground   red=0",
        "Editor     foreground green=0",
        "Editor     foreground  blue=0",
        "Status box background   red=0",
        "Status box background green=255",
        "Status box background  blue=255",
        "Status box foreground   red=0",
        "Status box foreground green=0",
        "Status box foreground  blue=0",
    };
    EXPECT_EQ(AllValues(ReadFrom("")), expected);
    // The empty file written just before has to be removed, or the second half would not test a
    // missing one.
    QFile::remove(SettingsPath());
    Settings s = DefaultSettings(kEditor);
    ReadSettings(s, SettingsPath());
    EXPECT_EQ(AllValues(s), expected);
}

TEST(SettingsFile, ValuesAreCutAtTheirMaximumLengthAndAtTheFirstNul) {
    // Values longer than their limit lose their tail, with a limit for each key: 20 characters for
    // the font name, 4 for the version, 5 for the port, 15 for the address. OFFF is thereby cut to
    // a valid OFF, and 300 letters of a file name come back as 254.
    struct Case {
        // Lines holding a NUL are built with an explicit length, because a QByteArray made from a
        // plain C string would stop at it. In the baud rate line the literal is split after the
        // NUL; joined, the two zeros behind it would be read as part of the octal escape.
        QByteArray line;
        QString Settings::*member;
        QString expected;
    } cases[] = {
        {"Font Name=ABCDEFGHIJKLMNOPQRSTUVWXY", &Settings::FontName, "ABCDEFGHIJKLMNOPQRST"},
        {"KEL-PC version=3.201", &Settings::ProgramVersion, "3.20"},
        {"Communications port=COM123", &Settings::CommPort, "COM12"},
        {"KEL computer type=TerminalXY", &Settings::ComputerType, "Terminal"},
        {"Quiet, ON or OFF=OFFF", &Settings::Quiet, "OFF"},
        {"Remote KEL computer IP address=192.168.100.100.5", &Settings::RemoteAddress,
         "192.168.100.100"},
        {"Timeout=12345678", &Settings::Timeout, "1234567"},
        {QByteArray("Baud rate=96\0"
                    "00",
                    15),
         &Settings::BaudRate, "96"},
        {QByteArray("Current .KEL file=A.KEL\0JUNK", 28), &Settings::CurrentFile, "A.KEL"},
        {"Current .KEL file=" + QByteArray(300, 'X'), &Settings::CurrentFile,
         QString(254, QChar('X'))},
        {"Timeout=abc", &Settings::Timeout, "abc"},  // not validated when read
    };
    // ReadFrom starts from fresh defaults each time, so no case can pass on a value left by the
    // one before.
    for (const Case& c : cases) {
        const Settings s = ReadFrom("[Parameters]\r\n" + c.line + "\r\n");
        EXPECT_EQ(s.*(c.member), c.expected) << c.line.toStdString();
    }
}

TEST(SettingsFile, TheLastLineCountsWithoutALineEnd) {
    // The lone CR matters here: it must end the line and not become part of the value, which would
    // then be "1234" plus an unseen character. The hex form in the message makes such ends
    // visible.
    for (const char* end : {"", "\r\n", "\n", "\r"}) {
        const Settings s =
            ReadFrom(QByteArray("[Parameters]\r\nBaud rate=4800\r\nTimeout=1234") + end);
        EXPECT_EQ(s.BaudRate, "4800") << end;
        EXPECT_EQ(s.Timeout, "1234") << QByteArray(end).toHex().constData();
    }
}

TEST(SettingsFile, ColoursAreTakenThroughTheirNumericValue) {
    // Leading digits count and the rest is dropped, so 12abc gives 12, while xyz has none and
    // gives 0. 2550 comes out as 255, the space before 42 is skipped, and the NULs after 7 end the
    // number. The member then holds the cleaned number as text.
    const Settings s = ReadFrom(
        "[Colors]\r\n"
        "Emulator   background   red=12abc\r\n"
        "Emulator   background green=xyz\r\n"
        "Emulator   background  blue=2550\r\n" +
        QByteArray("Editor     background   red=7\0\0", 32) +
        "\r\n"
        "Editor     background green= 42\r\n");
    EXPECT_EQ(s.TerminalBackground.red, "12");
    EXPECT_EQ(s.TerminalBackground.green, "0");
    EXPECT_EQ(s.TerminalBackground.blue, "255");
    EXPECT_EQ(s.EditorBackground.red, "7");
    EXPECT_EQ(s.EditorBackground.green, "42");
    EXPECT_EQ(s.EditorBackground.blue, "0");  // missing: the default
}

TEST(SettingsFile, WriteGivesTableOrderAndKeepsEverythingElse) {
    // The sample has its sections and keys in the wrong order, a key the program does not know
    // between two it does, and foreign sections before and after, so a write has to reorder and
    // preserve at once.
    const QByteArray before =
        "; written by hand\r\n"
        "[Recent Files]\r\n"
        "RecentFile2=/b.kel\r\n"
        "RecentFile1=/a.kel\r\n"
        "\r\n"
        "[Colors]\r\n"
        "Editor     foreground  blue=9\r\n"
        "Emulator   background   red=1\r\n"
        "[Parameters]\r\n"
        "Timeout=500\r\n"
        "My own key=kept\r\n"
        "KEL-PC version=3.20\r\n"
        "[Extra]\r\n"
        "x=1\r\n";
    ASSERT_TRUE(test::WriteFileBytes(SettingsPath(), before));
    Settings s = DefaultSettings(kEditor);
    // Reading before writing is what carries the file's own values over. Writing bare defaults
    // would replace the 500 and the blue value 9.
    ReadSettings(s, SettingsPath());
    EXPECT_EQ(s.Timeout, "500");
    s.CommPort = "COM7";
    ASSERT_TRUE(WriteSettings(s, SettingsPath()));

    const QByteArray after = test::ReadFileBytes(SettingsPath());
    // Once each CR LF pair is removed, an LF that remains must have stood without its CR.
    EXPECT_FALSE(QByteArray(after).replace("\r\n", "").contains('\n'))
        << "every line ends in CR LF";
    const QByteArray file = test::ReadFileBytes(SettingsPath());

    QStringList expectedParameters;
    for (const ParameterKey& k : ParameterKeys())
        expectedParameters << QString(k.key) + "=" + s.*(k.member);
    // The unknown key stood between Timeout and the version; it now follows the 30 known keys.
    expectedParameters << "My own key=kept";
    EXPECT_EQ(KeyLines(file, "Parameters"), expectedParameters);
    EXPECT_TRUE(KeyLines(file, "Parameters").contains("Communications port=COM7"));

    // The file held two colour keys, but the written section has all 18, the missing ones with the
    // values held in `s`.
    QStringList expectedColours;
    for (const ColourKey& k : ColourKeys())
        expectedColours << QString(k.key) + "=" + (s.*(k.colour)).*(k.component);
    EXPECT_EQ(KeyLines(file, "Colors"), expectedColours);
    EXPECT_TRUE(expectedColours.contains("Editor     foreground  blue=9"));

    // Other sections are left exactly as they were.
    EXPECT_TRUE(
        file.startsWith("; written by hand\r\n[Recent Files]\r\nRecentFile2=/b.kel\r\n"
                        "RecentFile1=/a.kel\r\n\r\n"));
    // Moving the program's own sections must not push text behind this one or disturb its end.
    EXPECT_TRUE(file.endsWith("[Extra]\r\nx=1\r\n"));
    // "Parameters" comes before "Colors".
    EXPECT_LT(file.indexOf("[Parameters]"), file.indexOf("[Colors]"));
}

TEST(SettingsFile, WriteCreatesTheFileWithEveryKey) {
    QFile::remove(SettingsPath());
    Settings s = DefaultSettings(kEditor);
    ASSERT_TRUE(WriteSettings(s, SettingsPath()));
    const QByteArray file = test::ReadFileBytes(SettingsPath());
    EXPECT_TRUE(file.startsWith("[Parameters]\r\nKEL-PC version=0.00\r\n"));
    EXPECT_EQ(KeyLines(file, "Parameters").size(), 30);
    EXPECT_EQ(KeyLines(file, "Colors").size(), 18);
    // A different default editor is used on purpose: the two objects can agree only if the editor
    // was really read from the file.
    Settings back = DefaultSettings("other");
    ReadSettings(back, SettingsPath());
    EXPECT_EQ(AllValues(back), AllValues(s));
}

TEST(SettingsFile, WriteFailureIsReportedToTheCallerOnly) {
    Settings s = DefaultSettings(kEditor);
    // The parent folders do not exist and are not created, so the write fails and the caller
    // learns of it from the return value.
    EXPECT_FALSE(WriteSettings(s, test::TestHome() + "no/such/folder/KEL-PC.INI"));
}

TEST(IniFile, OrderKeysMovesKnownKeysFirstAndKeepsTheRest) {
    IniFile ini;
    ini.Parse("[S]\r\nc=3\r\n; note\r\na=1\r\nb=2\r\n");
    // Section and keys are matched whatever their case and keep their own spelling. A listed key
    // that is not present is skipped, not created. The comment line is not a known key, so it
    // moves behind them: c, note, a, b becomes a, b, c, note.
    ini.OrderKeys("s", {"A", "B", "missing", "C"});
    EXPECT_EQ(ini.Serialize(), QByteArray("[S]\r\na=1\r\nb=2\r\nc=3\r\n; note\r\n"));
}

TEST(IniFile, HostFileNamesSurviveAndWindowsFilesStillRead) {
    // A folder name outside Latin-1 comes back as it was written.
    const QString path = test::TestHome() + "names.ini";
    IniFile ini;
    // These letters have no Latin-1 form, so saving in that encoding would lose them.
    ini.SetValue("Parameters", "Current .KEL file", QString::fromUtf8("/home/анна/prog.kel"));
    ASSERT_TRUE(ini.Save(path));
    IniFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.Value("Parameters", "Current .KEL file"),
              QString::fromUtf8("/home/анна/prog.kel"));
    // A file written in Latin-1 reads its accented letters.
    IniFile latin;
    // Byte C9 followed by a full stop is not valid UTF-8, so the text has to be read as Latin-1,
    // where C9 is É.
    latin.Parse("[Parameters]\r\nCurrent .KEL file=C:\\CAF\xc9.KEL\r\n");
    EXPECT_EQ(latin.Value("Parameters", "Current .KEL file"), QString::fromUtf8("C:\\CAFÉ.KEL"));
}

TEST(IniFile, LinesTheProgramDoesNotSetAreWrittenBackByteForByte) {
    // Each file holds only lines the program does not own; a write of the
    // settings adds its own sections after them and leaves them as they were.
    const QByteArray files[] = {
        "[Mine]\r\nx=1\r\n[]\r\ny=2\r\n",                          // a nameless section
        "[Mine]\r\n  odd key  =  spaced value  \r\n;  note \r\n",  // spaces kept
        "[Mine]\r\nname=caf\xe9 cr\xe8me\r\n",                     // Latin-1 stays Latin-1
        "[Mine]\rkey=v\r[Other]\rk=2\r",                           // lone CR line ends
        "[Mine]\nk=1\r\n[Other]\rlast=x",                          // mixed, no final end
    };
    for (const QByteArray& before : files) {
        SCOPED_TRACE(before.toStdString());
        ASSERT_TRUE(test::WriteFileBytes(SettingsPath(), before));
        Settings s = DefaultSettings(kEditor);
        ReadSettings(s, SettingsPath());
        // A value other than the default makes it visible that the new settings were really added
        // to the file.
        s.Timeout = "700";
        ASSERT_TRUE(WriteSettings(s, SettingsPath()));
        const QByteArray after = test::ReadFileBytes(SettingsPath());
        EXPECT_TRUE(after.startsWith(before));
        EXPECT_TRUE(after.contains("Timeout=700"));
        Settings back = DefaultSettings(kEditor);
        ReadSettings(back, SettingsPath());
        // This also covers the last sample, which ends in "last=x" without a line end. Unless one
        // is added first, the new heading would run on from that value, and the settings would not
        // be found again.
        EXPECT_EQ(AllValues(back), AllValues(s));
    }
}

TEST(IniFile, LineEndsAndNamelessSectionsAreReadAsWritten) {
    IniFile ini;
    ini.Parse("[A]\rx=1\r[B]\ry=2\r");
    EXPECT_EQ(ini.Value("A", "x"), "1");
    EXPECT_EQ(ini.Value("B", "y"), "2");
    // The keys under "[]" belong to no named section, not to the one above.
    ini.Parse("[A]\r\nx=1\r\n[]\r\ny=2\r\n");
    // The third argument is what Value returns when the key is absent, which tells a missing key
    // from an empty one. Parse has also replaced the earlier document, since section B no longer
    // appears among the names below.
    EXPECT_EQ(ini.Value("A", "y", "missing"), "missing");
    EXPECT_EQ(ini.SectionNames(), QList<QString>({"A", ""}));
    // Nothing set: the document is its bytes.
    const QByteArray odd = "x = 1\n\n[S] \r\n a=b \r; c\r\n\xff\xfe";
    ini.Parse(odd);
    // The sample ends in two bytes that are not valid UTF-8 and has stray spaces and mixed line
    // ends. Rebuilding it from decoded keys and values would change it, so untouched lines must
    // keep their original bytes.
    EXPECT_EQ(ini.Serialize(), odd);
    // A value set in a Latin-1 file is written in Latin-1 while it fits,
    // in UTF-8 when it does not, and both read back.
    ini.Parse("[P]\r\nold=caf\xe9\r\n");
    ini.SetValue("P", "a", QString::fromUtf8("crème"));
    ini.SetValue("P", "b", QString::fromUtf8("анна"));
    // One file now mixes both encodings: è is the single byte E8, while the Cyrillic name is in
    // UTF-8. The encoding therefore cannot be settled once for the whole file when it is read
    // back.
    const QByteArray written = ini.Serialize();
    EXPECT_TRUE(
        written.contains("old=caf\xe9\r\na=cr\xe8me\r\nb=" + QString::fromUtf8("анна").toUtf8()));
    IniFile back;
    back.Parse(written);
    EXPECT_EQ(back.Value("P", "old"), QString::fromUtf8("café"));
    EXPECT_EQ(back.Value("P", "a"), QString::fromUtf8("crème"));
    EXPECT_EQ(back.Value("P", "b"), QString::fromUtf8("анна"));
}

TEST(IniFile, AFileThatCannotBeReadIsNeverReplaced) {
    // A folder in the file's place cannot be read as a file; writing the
    // settings must not replace it with a file of the program's keys alone.
    const QString folder = test::TestHome() + "folder.ini";
    QDir().mkpath(folder);
    IniFile ini;
    EXPECT_FALSE(ini.Load(folder));
    ini.SetValue("Parameters", "Timeout", "1");
    QString reason;
    // The failed Load has to be remembered by the object, as Save must refuse here and give a
    // reason. The reason argument is optional; other callers leave it out.
    EXPECT_FALSE(ini.Save(folder, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}
