// "line n of m": the lines of a compilation's include tree counted before
// sending, the engine's progress through them and the time left.
#include "core/compiler/IncludeTreeCount.h"
#include "core/compiler/LineProgress.h"
#include "core/compiler/SourceFile.h"
#include "support/EngineOnFakeChannel.h"

using namespace kel;

namespace {

struct ProgressFixture : test::EngineOnFakeChannel {
    QByteArray partial;
    QList<LineProgress> seen;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        program.derived.DefaultSearchPaths = dir.path() + "/lib/;";
        // Echo and " ok" for every line; the HERE query gets its answer.
        channel.responder = [this](const QByteArray& written) {
            QByteArray out;
            for (const QByteArray& line : test::TakeSentLines(partial, written))
                out += line + (line.startsWith("BASE @") ? " 9A2C  ok\r\n" : " ok\r\n");
            return out;
        };
        link->ticks = [this] { return now += 10; };
        engine->hooks.linesProgress = [this](const LineProgress& p) { seen << p; };
    }
    int Count(const QString& top) {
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

TEST_F(ProgressFixture, ARunStoppedByAnErrorEndsWithTheLinesAloneAndNoTimeLeft) {
    channel.responder = [this](const QByteArray& written) {
        QByteArray out;
        for (const QByteArray& line : test::TakeSentLines(partial, written))
            out += line + (line.contains("BOGUS") ? " BOGUS ?  - not found\r\n" : " ok\r\n");
        return out;
    };
    const QString top = Write("stop.kel", "1 .\r\nBOGUS\r\n2 .\r\n3 .\r\n");
    ASSERT_TRUE(engine->CompileFile(top.toUpper(), top));
    EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError);
    ASSERT_GE(seen.size(), 2);
    EXPECT_GT(seen[1].msLeft, 0);  // at the faulty line, two more to go
    EXPECT_EQ(seen.last().done, 2);
    EXPECT_EQ(seen.last().total, 4);
    EXPECT_EQ(seen.last().msLeft, -1);
    EXPECT_EQ(LineProgressText(seen.last()), "line 2 of 4");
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
