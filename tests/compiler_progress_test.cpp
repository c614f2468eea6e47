// "line n of m": the lines of a compilation's include tree counted before
// sending, the engine's progress through them and the time left.
#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/IncludeTreeCount.h"
#include "core/compiler/LineProgress.h"
#include "core/compiler/SourceFile.h"
#include "support/FakeChannel.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

struct ProgressFixture : ::testing::Test {
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    FakeChannel channel;
    TerminalScreen screen;
    // Bytes of a line whose carriage return has not come yet, kept between writes because a line
    // may arrive in pieces.
    QByteArray partial;
    qint64 now = 0;
    std::unique_ptr<Link> link;
    CompileReport report;
    std::unique_ptr<CompileEngine> engine;
    QList<LineProgress> seen;

    void SetUp() override {
        program.prompter = &prompter;
        program.derived.WindowsFolder = test::TestHome();
        program.derived.ProgramFolder = dir.path() + "/prog";
        program.derived.DefaultSearchPaths = dir.path() + "/lib/;";
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("500");
        // Echo and " ok" for every line; the HERE query gets its answer.
        channel.responder = [this](const QByteArray& written) {
            QByteArray out;
            for (char c : written) {
                if (c != '\r') {
                    partial += c;
                    continue;
                }
                // A line "1 ." comes back as "1 . ok"; only a line starting with "BASE @" gets
                // 9A2C before the ok.
                out += partial + (partial.startsWith("BASE @") ? " 9A2C  ok\r\n" : " ok\r\n");
                partial.clear();
            }
            return out;
        };
        link = std::make_unique<Link>(program, &channel, &screen);
        // Every reading of the clock moves it on by 10, so elapsed time depends on the number of
        // readings and not on the machine's speed.
        link->ticks = [this] { return now += 10; };
        engine = std::make_unique<CompileEngine>(program, *link, report);
        engine->hooks.linesProgress = [this](const LineProgress& p) { seen << p; };
    }
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(test::WriteFileBytes(path, text));
        return path;
    }
    int Count(const QString& top) {
        // The top-level folder is set before counting, so that includes can be looked for beside
        // the top file. The upper-case name and the name on disk are passed separately.
        SetTopLevelFolder(program, top.toUpper());
        return CountIncludeTreeLines(program, top.toUpper(), top);
    }
};

}  // namespace

TEST(LineProgressText, LinesThenTheTimeLeftOnceThereIsARate) {
    struct Case {
        LineProgress progress;
        const char* text;
    };
    // A time of -1 means no estimate yet and is left out, while 0 is an estimate and shows. Part
    // seconds round up: 1 gives 0:01 and 59999 gives 1:00. Hours appear only when there are some.
    const Case cases[] = {
        {{0, 2000, -1}, "line 0 of 2000"},
        {{12, 2000, 0}, "line 12 of 2000, 0:00 left"},
        {{12, 2000, 1}, "line 12 of 2000, 0:01 left"},
        {{12, 2000, 59999}, "line 12 of 2000, 1:00 left"},
        {{12, 2000, 61000}, "line 12 of 2000, 1:01 left"},
        {{1, 3, 3600 * 1000 + 5000}, "line 1 of 3, 1:00:05 left"},
    };
    for (const Case& c : cases) EXPECT_EQ(LineProgressText(c.progress), c.text) << c.text;
    // Without elapsed time or finished lines there is no rate to work from, hence -1.
    EXPECT_EQ(EstimateTimeLeft(0, 10, 20), -1);
    EXPECT_EQ(EstimateTimeLeft(500, 0, 20), -1);
    // 1000 ms for 10 lines is 100 a line, and the 20 lines left make 2000.
    EXPECT_EQ(EstimateTimeLeft(1000, 10, 30), 2000);
    EXPECT_EQ(EstimateTimeLeft(1000, 30, 30), 0);
    // More lines done than were counted gives 0, not a negative time.
    EXPECT_EQ(EstimateTimeLeft(1000, 31, 30), 0);
}

TEST_F(ProgressFixture, CountFollowsTheIncludeRulesWithoutAWordToTheUser) {
    // A tree with a repeated include, one along the default paths, a nested
    // one, an INCLUDE inside a skipped block (still followed) and comments.
    Write("lib/deep.kel", "1 .\r\n2 .\r\n");
    Write("utils.kel", "INCLUDE DEEP \\ from the library\r\n: U ;\r\n");
    const QString top = Write("main.kel",
                              "\\ main\r\nINCLUDE UTILS\r\n#IF NEVER\r\nINCLUDE OTHER ( one )\r\n"
                              "#ENDIF\r\nINCLUDE UTILS\r\n\r\n: M ;\r\n");
    Write("other.kel", "3 .\r\n");
    // main.kel has 8 lines, comment and blank ones included, utils.kel 2, deep.kel 2 and other.kel
    // 1. The second INCLUDE UTILS adds only its own line.
    EXPECT_EQ(Count(top), 8 + 2 + 2 + 1);
    EXPECT_TRUE(prompter.boxes.isEmpty());

    // The engine reads exactly the lines counted, and says so line by line.
    ASSERT_TRUE(engine->CompileFile(top.toUpper(), top));
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished);
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(seen.size(), 13);
    for (int i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].done, i + 1);
        EXPECT_EQ(seen[i].total, 13);
        EXPECT_GE(seen[i].msLeft, 0);
    }
    EXPECT_EQ(seen.last().msLeft, 0);
    // Each line takes the same time here, so the estimate halves at half way.
    EXPECT_GT(seen[2].msLeft, seen[9].msLeft);
}

TEST_F(ProgressFixture, CountStopsWhereTheEngineStopsReading) {
    Write("a.kel", "1 .\r\nINCLUDE MISSING\r\n2 .\r\n");
    // The INCLUDE line itself is counted although its file is not found, so 2 of the 3 lines
    // count.
    EXPECT_EQ(Count(dir.path() + "/a.kel"), 2);
    // The 81-character line is too long to go on from; it still counts, but the line after it does
    // not.
    Write("b.kel", "1 .\r\n" + QByteArray(81, 'X') + "\r\n2 .\r\n");
    EXPECT_EQ(Count(dir.path() + "/b.kel"), 2);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(Count(dir.path() + "/none.kel"), 0);
}
