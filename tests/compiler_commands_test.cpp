// The compile commands' rules: terminal-mode refusal, From Last definition,
// SELECTED.KEL and the way back from its lines to the source window's, the
// two toggles and the report window's geometry.
#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/ReportGeometry.h"
#include "core/compiler/SelectionOrigin.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

TEST(CompileCommands, TerminalModeIsRefusedWithTheBox) {
    test::RecordingPrompter prompter;
    Program program;
    program.prompter = &prompter;
    program.settings.ComputerType = QStringLiteral("4810ANS");
    EXPECT_FALSE(RefuseInTerminalMode(program));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    program.settings.ComputerType = QStringLiteral("Terminal");
    EXPECT_TRUE(RefuseInTerminalMode(program));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("KEL-PC for Windows"));
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("KEL-PC for Windows is in Terminal emulator, not development mode. "
                             "Select computer using interactive window options menu."));
}

TEST(CompileCommands, LastDefinitionStartsAtTheNearestColonLine) {
    const QString text = QStringLiteral(": A 1 ;\r\n: B 2\r\n  3 ;\r\nX : C ;\r\n");
    const int b = text.indexOf(": B");
    const int x = text.indexOf("X : C");
    struct Case {
        int caret;
        int start;
    };
    const Case cases[] = {
        {static_cast<int>(text.size()), b},  // caret at the end: B (": C" is not at a line start)
        {x + 3, b},
        {b, b},  // the caret on the colon itself
        {b + 1, b},
        {b - 1, 0},  // inside A's line: back to the start
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LastDefinitionStart(text, c.caret), c.start) << c.caret;
    EXPECT_EQ(LastDefinitionStart(QStringLiteral("1 2 +\r\n3"), 7), 0);
}

namespace {

// The program of a test whose scratch folder (the program folder) is "Prog"
// in `dir`, every question recorded by `prompter`.
bool UseScratchFolder(Program& program, const QTemporaryDir& dir,
                      test::RecordingPrompter& prompter) {
    program.prompter = &prompter;
    program.derived.ProgramFolder = dir.path() + "/Prog";
    program.derived.WindowsFolder = test::TestHome();
    return QDir().mkpath(program.derived.ProgramFolder);
}

const QString kWindowText = QStringLiteral("\\ one\r\n: TWO 2 ;\r\n3 FOUR\r\n: FIVE\r\n  5 ;\r\n");

int At(const QString& piece) {
    return static_cast<int>(kWindowText.indexOf(piece));
}

}  // namespace

TEST(CompileCommands, SelectedFileHoldsTheTextAndTwoLineBreaks) {
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    ASSERT_TRUE(UseScratchFolder(program, dir, prompter));
    const QString name = WriteSelectedFile(program, QStringLiteral(": SQ DUP * ;\r\n5 SQ ."));
    EXPECT_EQ(name, (dir.path() + "/Prog/").toUpper() + "SELECTED.KEL");
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/Prog/SELECTED.KEL"),
              QByteArray(": SQ DUP * ;\r\n5 SQ .\r\n\r\n"));
    // The upper-case name finds the file through the resolver.
    EXPECT_EQ(ResolvePath(name), dir.path() + "/Prog/SELECTED.KEL");
    // Rewritten each time.
    WriteSelectedFile(program, QStringLiteral("X"));
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/Prog/SELECTED.KEL"), QByteArray("X\r\n\r\n"));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST(CompileCommands, TogglesFlipStoreAndWrite) {
    Program program;
    program.derived.WindowsFolder = test::TestHome();
    EXPECT_TRUE(ToggleQuickCompile(program, false));
    EXPECT_EQ(program.settings.QuickCompile, QStringLiteral("ON"));
    EXPECT_TRUE(test::ReadFileBytes(program.SettingsFilePath()).contains("ON"));
    EXPECT_FALSE(ToggleQuickCompile(program, true));
    EXPECT_EQ(program.settings.QuickCompile, QStringLiteral("OFF"));

    EXPECT_TRUE(ToggleNoCompileDisplay(program, false));
    EXPECT_EQ(program.settings.NoCompileDisplay, QStringLiteral("ON"));
    EXPECT_TRUE(program.run.NoCompileDisplay);
    EXPECT_FALSE(ToggleNoCompileDisplay(program, true));
    EXPECT_FALSE(program.run.NoCompileDisplay);
    EXPECT_EQ(program.settings.NoCompileDisplay, QStringLiteral("OFF"));
}

TEST(SelectionOrigin, EveryScratchLineLeadsToTheWindowLineItCameFrom) {
    const int end = static_cast<int>(kWindowText.size());
    struct Case {
        const char* what;
        int start;
        int length;
        QList<int> sourceLines;  // for scratch lines 1, 2, ...
    };
    const Case cases[] = {
        {"the whole text", 0, end, {1, 2, 3, 4, 5}},
        {"from a line start", At(": FIVE"), end - At(": FIVE"), {4, 5}},
        {"from the middle of a line", At("FOUR"), end - At("FOUR"), {3, 4, 5}},
        {"from the line end of a line", At("\r\n3 FOUR"), 8, {2, 3}},
        {"one line without its line end", At("3 FOUR"), 6, {3}},
        {"ending inside a line", At(": TWO"), At("FOUR") - At(": TWO"), {2, 3}},
    };
    for (const Case& c : cases) {
        const SelectionOrigin origin(kWindowText, c.start, c.length, QStringLiteral("/W/DEFS.KEL"),
                                     QStringLiteral("/w/defs.kel"));
        ASSERT_FALSE(origin.IsEmpty()) << c.what;
        for (int n = 1; n <= c.sourceLines.size(); ++n)
            EXPECT_EQ(origin.SourceLine(n), c.sourceLines[n - 1]) << c.what << ", line " << n;
        // The two line breaks written after the selection are its last line's.
        EXPECT_EQ(origin.SourceLine(static_cast<int>(c.sourceLines.size()) + 2),
                  c.sourceLines.last())
            << c.what;
        EXPECT_EQ(origin.SourceLine(0), 0) << c.what;
    }
    EXPECT_TRUE(SelectionOrigin(kWindowText, 3, 0, QString(), QString()).IsEmpty());
    EXPECT_EQ(SelectionOrigin().SourceLine(1), 0);
}

TEST(SelectionOrigin, OnlyErrorsInTheScratchFileAreMapped) {
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    ASSERT_TRUE(UseScratchFolder(program, dir, prompter));
    const int start = At(": TWO");
    const int length = static_cast<int>(kWindowText.size()) - start;
    ASSERT_FALSE(WriteSelectedFile(program, kWindowText.mid(start, length)).isEmpty());
    const QString scratch = SelectedFileName(program);
    const QString realScratch = dir.path() + "/Prog/SELECTED.KEL";
    const QString library = dir.path().toUpper() + "/LIB.KEL";

    const SelectionOrigin saved(kWindowText, start, length, QStringLiteral("/W/DEFS.KEL"),
                                QStringLiteral("/w/defs.kel"));
    const SelectionOrigin untitled(kWindowText, start, length, QStringLiteral("Untitled"),
                                   QString());
    struct Case {
        const char* what;
        const SelectionOrigin& origin;
        QString errorFile;
        int line;
        ErrorJump expected;
    };
    const SelectionOrigin none;
    const Case cases[] = {
        {"scratch line 2", saved, scratch, 2, {QStringLiteral("/w/defs.kel"), 3, true}},
        {"scratch by its real path",
         saved,
         realScratch,
         4,
         {QStringLiteral("/w/defs.kel"), 5, true}},
        {"untitled window", untitled, scratch, 1, {QStringLiteral("Untitled"), 2, true}},
        {"a file the selection includes", saved, library, 2, {library, 2, false}},
        {"no selection compiled", none, scratch, 2, {scratch, 2, false}},
        {"no line named", saved, scratch, 0, {scratch, 0, false}},
    };
    for (const Case& c : cases) {
        const ErrorJump jump = MapErrorToOrigin(program, c.origin, c.errorFile, c.line);
        EXPECT_EQ(jump.file, c.expected.file) << c.what;
        EXPECT_EQ(jump.line, c.expected.line) << c.what;
        EXPECT_EQ(jump.inOrigin, c.expected.inOrigin) << c.what;
    }
}

TEST(ReportGeometry, ResetPlacesTheWindowAtTheRight) {
    const ReportRect r = ResetReportRect(10000);
    EXPECT_DOUBLE_EQ(r.left, 5500);
    EXPECT_DOUBLE_EQ(r.top, 0);
    EXPECT_DOUBLE_EQ(r.width, 4500);
    EXPECT_DOUBLE_EQ(r.height, 430);
}

TEST(ReportGeometry, GrowsByALineThenKeepsTheScrollbarAllowance) {
    double allowance = 0;
    // A short line: one line taller, width kept, right edge 20 twips from the client's.
    ReportRect r = AddReportLineRect({5500, 0, 4500, 430}, 10000, 1000, 1200, allowance);
    EXPECT_DOUBLE_EQ(r.height, 670);
    EXPECT_DOUBLE_EQ(r.width, 4500);
    EXPECT_DOUBLE_EQ(r.left, 10000 - 4500 - 20);
    EXPECT_DOUBLE_EQ(allowance, 0);
    // A line wider than the window: it widens to the text plus 1250.
    r = AddReportLineRect(r, 10000, 1000, 4000, allowance);
    EXPECT_DOUBLE_EQ(r.width, 5250);
    EXPECT_DOUBLE_EQ(r.height, 910);
    // Full height (>= 900): no more growth, the allowance is added once.
    r = AddReportLineRect(r, 10000, 1000, 100, allowance);
    EXPECT_DOUBLE_EQ(allowance, 300);
    EXPECT_DOUBLE_EQ(r.width, 5550);
    EXPECT_DOUBLE_EQ(r.height, 910);
    r = AddReportLineRect(r, 10000, 1000, 100, allowance);
    EXPECT_DOUBLE_EQ(r.width, 5550);
    EXPECT_DOUBLE_EQ(allowance, 300);
    // At full height the allowance counts in the width a long line needs.
    r = AddReportLineRect(r, 10000, 1000, 6000, allowance);
    EXPECT_DOUBLE_EQ(r.width, 6000 + 300 + 1250);
    EXPECT_DOUBLE_EQ(r.left, 10000 - 7550 - 20);
}

// The report's height in pixels: frame and menu plus one row per line, one
// row at least, capped at nine tenths of the client (rounded up, so a window
// at the cap counts as full height).
TEST(ReportGeometry, HeightInPixelsHoldsEveryRowUpToTheCap) {
    struct Case {
        int lines, row, chrome, client, height;
    } cases[] = {
        {0, 15, 49, 600, 64},   {1, 15, 49, 600, 64}, {8, 15, 49, 600, 169},
        {40, 15, 49, 600, 540}, {3, 20, 60, 101, 91}, {2, 15, 49, 0, 79},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportHeightPixels(c.lines, c.row, c.chrome, c.client), c.height)
            << c.lines << " lines, client " << c.client;
}
