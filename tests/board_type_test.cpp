/*
 * Checks how a computer type's code is turned into a board type, a family, names and a delay
 * setting. Exact codes map to types and back, while the table of cases also feeds in codes that
 * are no board type, such as hand-edited ones, and expects the family rules to cope with them.
 */
#include "core/base/BoardType.h"
#include "core/base/Settings.h"
#include "core/link/ConnectionChoices.h"

#include <gtest/gtest.h>

using namespace kel;

TEST(BoardType, CodesNameTheirTypesAndNothingElse) {
    for (BoardType type : kBoardTypes) {
        EXPECT_EQ(BoardTypeOfCode(BoardTypeCode(type)), type);
        EXPECT_EQ(BoardTypeOfCode(BoardTypeCode(type).toLower(), Qt::CaseInsensitive), type);
        // Without the case-insensitive argument the match is exact, so a lower-case code names no
        // type.
        EXPECT_EQ(BoardTypeOfCode(BoardTypeCode(type).toLower()), std::nullopt);
    }
    for (const char* other : {"Terminal", "", "7731", "4810", "4810ANSX", " 4810ANS"})
        EXPECT_EQ(BoardTypeOfCode(QString::fromLatin1(other), Qt::CaseInsensitive), std::nullopt)
            << other;
    EXPECT_EQ(BoardTypeCodeList(), QStringLiteral("4810ANS, 4810Fig or 7731Fig"));
    // Terminal can be chosen as a code although BoardTypeOfCode refuses it.
    EXPECT_EQ(BoardCodes(), (QStringList{"4810ANS", "4810Fig", "7731Fig", "Terminal"}));
}

TEST(BoardType, RulesOfEveryComputerTypeAsTheSettingsHoldIt) {
    // The family is the first four characters, so "7731XYZ" still counts as a 7731, but the ANS
    // test and the display name need the exact code: "4810ans" is a KEL4810 without either.
    struct Case {
        QString code;
        QString family, name, displayName;
        bool kel4810, kel7731, ans, delay7731;
    } cases[] = {
        {"4810ANS", "4810", "KEL4810", "KEL4810 ANS Forth", true, false, true, false},
        {"4810Fig", "4810", "KEL4810", "KEL4810 Fig-Forth", true, false, false, false},
        {"7731Fig", "7731", "KEL7731", "KEL7731 Fig-Forth", false, true, false, true},
        {"Terminal", "Term", "KELTerm", "terminal emulator", false, false, false, false},
        // the type a PROM download runs under
        {"7731", "7731", "KEL7731", "", false, true, false, true},
        // hand-edited files
        {"4810ans", "4810", "KEL4810", "", true, false, false, false},
        {"7731XYZ", "7731", "KEL7731", "", false, true, false, true},
        {"", "", "KEL", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(BoardFamily(c.code), c.family);
        EXPECT_EQ(BoardName(c.code), c.name);
        EXPECT_EQ(BoardDisplayName(c.code), c.displayName);
        EXPECT_EQ(IsKel4810(c.code), c.kel4810);
        EXPECT_EQ(IsKel7731(c.code), c.kel7731);
        EXPECT_EQ(IsKel4810Ans(c.code), c.ans);
        Settings s;
        s.ComputerType = c.code;
        s.Delay4810 = "12";
        s.Delay7731 = "345";
        EXPECT_EQ(s.BoardDelay(), c.delay7731 ? "345" : "12");
        // BoardDelay gives a reference into the settings. For "7731Fig" this sets Delay7731 to 6
        // and must leave Delay4810 at 12.
        s.BoardDelay() = "6";
        EXPECT_EQ(c.delay7731 ? s.Delay7731 : s.Delay4810, "6");
        EXPECT_EQ(c.delay7731 ? s.Delay4810 : s.Delay7731, c.delay7731 ? "12" : "345");
    }
}
