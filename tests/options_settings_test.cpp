// The editor options as settings: what each choice stores and saves.
#include "core/base/Program.h"
#include "core/base/SettingsFile.h"
#include "core/editor/EditorOptions.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Gives the program the test home as its Windows folder, which is set before a test saves or reads
// settings.
Program TestProgram() {
    Program p;
    p.derived.WindowsFolder = test::TestHome();
    return p;
}

// Goes back to the file each time, so the check covers the write as well as the value in memory.
Settings Saved(const Program& p) {
    Settings s;
    ReadSettings(s, p.SettingsFilePath());
    return s;
}

}  // namespace

// Neither half of the name decides alone: 7731Fig and 4810Fig share an ending but differ in
// prefix, and so do 4810ANS and 4810Fig with the same number.
TEST(ROMUpdatesFile, PrefixFollowsTheBoardFamily) {
    EXPECT_EQ(ROMUpdatesFile("7731Fig"), "_UPDATES.KEL");
    EXPECT_EQ(ROMUpdatesFile("4810ANS"), "#UPDATES.KEL");
    EXPECT_EQ(ROMUpdatesFile("4810Fig"), "$UPDATES.KEL");
    EXPECT_EQ(ROMUpdatesFile("Terminal"), "$UPDATES.KEL");
}

TEST(EditorColours, StoredAsRedGreenBlueComponents) {
    const ColourTriple c = ColourComponents(0x00302010);  // blue 0x30, green 0x20, red 0x10
    EXPECT_EQ(c.red, "16");
    EXPECT_EQ(c.green, "32");
    EXPECT_EQ(c.blue, "48");
    EXPECT_EQ(ColourValue(c), 0x00302010u);
    // Red takes the lowest byte: 255 + 255 * 256 = 65535, which is 0xFFFF.
    EXPECT_EQ(ColourValue(ColourTriple{"255", "255", "0"}), 0x0000FFFFu);  // yellow
    // Hand-edited values out of range take the nearest limit; text reads as 0.
    EXPECT_EQ(ColourValue(ColourTriple{"300", "-5", "abc"}), 0x000000FFu);
}

// The argument is the mark as it stood before the click, so an unchecked item turns Quiet on and a
// checked one turns it off.
TEST(Quiet, ToggleFollowsTheCheckMarkAndIsSaved) {
    Program p = TestProgram();
    ToggleQuiet(p, /*itemChecked=*/false);
    EXPECT_EQ(p.settings.Quiet, "ON");
    EXPECT_TRUE(p.settings.QuietOn());
    EXPECT_EQ(Saved(p).Quiet, "ON");
    ToggleQuiet(p, /*itemChecked=*/true);
    EXPECT_EQ(p.settings.Quiet, "OFF");
    EXPECT_FALSE(p.settings.QuietOn());
    EXPECT_EQ(Saved(p).Quiet, "OFF");
}

TEST(TabSpaces, ChoicesSetTextAndNumberOthersMeanInteractive) {
    Program p = TestProgram();
    for (int n : kTabChoices) {
        SetTabSpaces(p, n);
        EXPECT_EQ(p.settings.TabSpaces, QString::number(n));
        EXPECT_EQ(p.run.TabWidth, n);
        EXPECT_EQ(Saved(p).TabSpaces, QString::number(n));
    }
    // A number that the menu does not offer is treated like text that is no number: both give 0.
    EXPECT_EQ(EffectiveTabSpaces("5"), 0);
    EXPECT_EQ(EffectiveTabSpaces("x"), 0);
    EXPECT_EQ(EffectiveTabSpaces("3"), 3);
}

TEST(DisplayFont, StoredWithinTheDialogRange) {
    Settings s;
    StoreDisplayFont(s, "Courier New", true, 12);
    EXPECT_EQ(s.FontName, "Courier New");
    EXPECT_EQ(s.FontBold, "ON");
    EXPECT_EQ(s.FontSize, "12");
    // Sizes outside 8 to 16 are limited when stored, so 30 is kept as 16 and 2 below as 8, even
    // when no dialog has limited them first.
    StoreDisplayFont(s, "Arial", false, 30);
    EXPECT_EQ(s.FontBold, "OFF");
    EXPECT_EQ(s.FontSize, "16");
    StoreDisplayFont(s, "Arial", false, 2);
    EXPECT_EQ(s.FontSize, "8");
}

TEST(DisplayFont, ProportionalMessageText) {
    EXPECT_EQ(ProportionalFontMessage("Arial"),
              "The font 'Arial' is proportional so maximum line lengths will be different "
              "depending on content. Monospaced fonts are usually preferable for source code.");
}
