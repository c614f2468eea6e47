/*
 * Checks the rule by which an ON/OFF setting kept as free text is read as a bool. A table of
 * flags, each with member pointers to its text, reader and setter, is crossed with a table of odd
 * texts, so all listed flags must obey the same rule. Text that is neither ON nor OFF falls back
 * to the flag's own default. The last test sends such texts through a file to show that they are
 * stored as typed and interpreted only when asked for.
 */
#include "core/base/IniFile.h"
#include "core/base/Settings.h"
#include "core/base/SettingsFile.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

// One ON/OFF setting: its text, its accessor and its setter.
struct Flag {
    // Used only in failure messages, to tell which flag of the loop went wrong.
    const char* name;
    QString Settings::*text;
    bool (Settings::*isOn)() const;
    void (Settings::*set)(bool);
    // Decides the result for unreadable text, so it must agree with the value a new Settings
    // object holds.
    bool onByDefault;
};

// A flag added here is covered by both table-driven tests without further code.
const Flag kFlags[] = {
    {"OpeningDialogue", &Settings::OpeningDialogue, &Settings::OpeningDialogueOn,
     &Settings::SetOpeningDialogue, true},
    {"WizardQuestion", &Settings::WizardQuestion, &Settings::WizardQuestionOn,
     &Settings::SetWizardQuestion, true},
    {"Quiet", &Settings::Quiet, &Settings::QuietOn, &Settings::SetQuiet, false},
    {"QuickCompile", &Settings::QuickCompile, &Settings::QuickCompileOn, &Settings::SetQuickCompile,
     false},
    {"NoCompileDisplay", &Settings::NoCompileDisplay, &Settings::NoCompileDisplayOn,
     &Settings::SetNoCompileDisplay, false},
    {"FontBold", &Settings::FontBold, &Settings::FontBoldOn, &Settings::SetFontBold, false},
    {"CapsLock", &Settings::CapsLock, &Settings::CapsLockOn, &Settings::SetCapsLock, true},
    {"EchoCheck", &Settings::EchoCheck, &Settings::EchoCheckOn, &Settings::SetEchoCheck, true},
    {"CompileTranscript", &Settings::CompileTranscript, &Settings::CompileTranscriptOn,
     &Settings::SetCompileTranscript, false},
};

// How a text reads: as ON, as OFF, or as the flag's default.
enum class Reading { On, Off, Default };

struct OddValue {
    const char* text;
    Reading reading;
};

// Case and outer spaces are ignored, but the rest must match in full: " oN" is ON, while ONX and O
// are neither. OFFF falls to the default here, although the same text in a file would first be cut
// to OFF.
const OddValue kValues[] = {
    {"ON", Reading::On},     {"OFF", Reading::Off},     {"on", Reading::On},
    {"On ", Reading::On},    {" oN", Reading::On},      {"off", Reading::Off},
    {"Off ", Reading::Off},  {"ONX", Reading::Default}, {"OFX", Reading::Default},
    {"", Reading::Default},  {"O", Reading::Default},   {"OONN", Reading::Default},
    {"1", Reading::Default}, {"YES", Reading::Default}, {"OFFF", Reading::Default},
};

}  // namespace

TEST(SettingsFlags, EveryFlagReadsItsTextByTheOneRule) {
    for (const Flag& f : kFlags) {
        for (const OddValue& v : kValues) {
            Settings s;
            // The text goes straight into the member, past the file reader and its length limits.
            s.*(f.text) = QString::fromLatin1(v.text);
            // For example, ONX gives true for CapsLock, which is on by default, and false for
            // Quiet, which is not.
            const bool expected = v.reading == Reading::On    ? true
                                  : v.reading == Reading::Off ? false
                                                              : f.onByDefault;
            EXPECT_EQ((s.*(f.isOn))(), expected) << f.name << " = \"" << v.text << '"';
        }
    }
}

TEST(SettingsFlags, DefaultsReadAsTheirDefaultAndSettersWriteOnOrOff) {
    // Each flag is switched away from its default and back, so both directions of the setter are
    // tried. Text and reader are both checked, since a setter could store something that reads
    // correctly but is not plain ON or OFF.
    for (const Flag& f : kFlags) {
        Settings s;
        EXPECT_EQ((s.*(f.isOn))(), f.onByDefault) << f.name;
        EXPECT_EQ(s.*(f.text), f.onByDefault ? "ON" : "OFF") << f.name;
        (s.*(f.set))(!f.onByDefault);
        EXPECT_EQ(s.*(f.text), f.onByDefault ? "OFF" : "ON") << f.name;
        EXPECT_EQ((s.*(f.isOn))(), !f.onByDefault) << f.name;
        (s.*(f.set))(f.onByDefault);
        EXPECT_EQ(s.*(f.text), f.onByDefault ? "ON" : "OFF") << f.name;
    }
}

TEST(SettingsFlags, HandEditedValuesInTheFileAreKeptAsTextAndReadByTheRule) {
    const QString path = test::TestHome() + "KEL-PC.INI";
    // ONX fits the three characters allowed for Quiet, so it arrives uncut and tests the reading
    // rule itself.
    ASSERT_TRUE(test::WriteFileBytes(path,
                                     "[Parameters]\r\n"
                                     "Quick compile, ON or OFF=on\r\n"
                                     "Quiet, ON or OFF=ONX\r\n"
                                     "Caps Lock, ON or OFF=off\r\n"
                                     "Opening dialogue=\r\n"));
    Settings s;
    ReadSettings(s, path);
    EXPECT_EQ(s.QuickCompile, "on");
    EXPECT_TRUE(s.QuickCompileOn());
    EXPECT_EQ(s.Quiet, "ONX");
    EXPECT_FALSE(s.QuietOn());
    EXPECT_EQ(s.CapsLock, "off");
    EXPECT_FALSE(s.CapsLockOn());
    // The key is present with an empty value; that reads as the default, here on, and not as off.
    EXPECT_TRUE(s.OpeningDialogueOn());
}
