// kelc compile --resume against kelsim over a pseudo-terminal: a 2,000-line
// program of three files stops on line 1,800, is fixed, and goes on from
// there to the same HERE as a clean full compile, the simulator receiving
// only the lines from the failing one on; and the refusals from the command
// line.
#include "TestBuildPaths.h"
#include "sim/SimProcess.h"
#include "support/KelcProcess.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// MAIN.KEL (10 lines) includes PART1.KEL (990 lines) and PART2.KEL (1,000
// lines); tree line 1,800 is line 806 of PART2.KEL (2 + 990 + 2 + 806) and calls a word that is
// not defined until the fix.
constexpr int kFailingLineOfPart2 = 806;

QByteArray Lines(const QString& prefix, int count, int failAt = 0) {
    QByteArray text;
    for (int i = 1; i <= count; ++i) {
        if (i == failAt)
            text += "1 MISSINGWORD DROP\r\n";
        else if (i % 50 == 0)
            text += "\\ comment " + QByteArray::number(i) + "\r\n";
        else
            text += ": " + prefix.toLatin1() + QByteArray::number(i) + " " + QByteArray::number(i) +
                    " ;\r\n";
    }
    return text;
}

struct KelcResume : ::testing::Test {
    QTemporaryDir dir;

    void WriteProgram(bool fixed) {
        ASSERT_TRUE(kel::test::WriteFileBytes(
            dir.path() + "/main.kel",
            "\\ three files\r\nINCLUDE PART1\r\n: MID 1 ;\r\nINCLUDE PART2\r\n: M1 ;\r\n"
            ": M2 ;\r\n: M3 ;\r\n: M4 ;\r\n: M5 ;\r\n: LAST 2 ;\r\n"));
        ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/part1.kel", Lines("A", 990)));
        QByteArray part2 = Lines("B", 1000, kFailingLineOfPart2);
        if (fixed) part2.replace("1 MISSINGWORD DROP", "1 DUP DROP DROP");
        ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/part2.kel", part2));
    }
    static QStringList Link(const kel::sim::SimProcess& sim) {
        return {"--port", sim.PtyPath(), "--delay", "0", "--timeout", "8000", "--quiet"};
    }
    static QString HereOf(const kel::test::KelcResult& run) {
        return run.out.isEmpty() ? QString() : run.out.last().right(4);
    }
};

}  // namespace

TEST_F(KelcResume, FixedProgramGoesOnFromLine1800ToTheHereOfACleanCompile) {
    // The clean full compile of the fixed program on a board of its own.
    WriteProgram(true);
    kel::sim::SimProcess clean;
    ASSERT_TRUE(clean.Start(QStringLiteral(KELSIM_EXE), {"--pty"}))
        << clean.Problem().toStdString();
    const kel::test::KelcResult full =
        kel::test::RunKelc(dir.path(), QStringList{"compile", "main.kel"} + Link(clean));
    ASSERT_EQ(full.exitCode, 0) << full.err.toStdString();
    ASSERT_TRUE(full.out.last().contains(" - FINISHED at ")) << full.out.last().toStdString();

    // The faulty program on a second board, every byte it receives recorded.
    WriteProgram(false);
    const QString record = dir.path() + "/received.bin";
    kel::sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {"--pty", "--record", record}))
        << sim.Problem().toStdString();
    const kel::test::KelcResult failed =
        kel::test::RunKelc(dir.path(), QStringList{"compile", "main.kel"} + Link(sim));
    EXPECT_EQ(failed.exitCode, 1) << failed.err.toStdString();
    ASSERT_FALSE(failed.out.isEmpty());
    EXPECT_TRUE(failed.out.last().endsWith("PART2.KEL - line " +
                                           QString::number(kFailingLineOfPart2) +
                                           ": MISSINGWORD ?  - not found"))
        << failed.out.last().toStdString();

    WriteProgram(true);
    const qsizetype before = kel::test::ReadFileBytes(record).size();
    ASSERT_GT(before, 0);
    const kel::test::KelcResult resumed =
        kel::test::RunKelc(dir.path(), QStringList{"compile", "--resume"} + Link(sim));
    ASSERT_EQ(resumed.exitCode, 0)
        << resumed.err.toStdString() << resumed.out.join('\n').toStdString();
    EXPECT_TRUE(resumed.out.first().endsWith(
        "PART2.KEL - line " + QString::number(kFailingLineOfPart2) + ": RESUMED COMPILE"))
        << resumed.out.first().toStdString();
    EXPECT_EQ(HereOf(resumed), HereOf(full));

    // What the board received during the resume: the HERE check, the lines
    // from the fixed one on (comments are never sent), the final query.
    const QByteArray after = kel::test::ReadFileBytes(record).mid(before);
    QList<QByteArray> received = after.split('\r');
    if (!received.isEmpty() && received.last().isEmpty()) received.removeLast();
    const QByteArray query = "BASE @ HEX HERE U. BASE !";
    ASSERT_GE(received.size(), 3);
    EXPECT_EQ(received.first(), query);
    EXPECT_EQ(received.last(), query);
    EXPECT_EQ(received.at(1), "1 DUP DROP DROP");
    int sourceLines = 0;
    for (int i = kFailingLineOfPart2; i <= 1000; ++i) sourceLines += i % 50 != 0;
    sourceLines += 6;  // the rest of MAIN.KEL
    EXPECT_EQ(received.size(), sourceLines + 2);
    EXPECT_FALSE(after.contains(": B805 ")) << "a line before the failing one was sent again";
    EXPECT_TRUE(after.contains(": LAST 2 ;"));

    // Finished: a second resume has nothing to go on from.
    const kel::test::KelcResult again =
        kel::test::RunKelc(dir.path(), QStringList{"compile", "--resume"} + Link(sim));
    EXPECT_EQ(again.exitCode, 4);
    EXPECT_TRUE(again.err.contains("Nothing to resume")) << again.err.toStdString();
}

TEST_F(KelcResume, RefusedWhenALineBeforeChangedOrAnotherCompilationRan) {
    WriteProgram(false);
    kel::sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {"--pty"})) << sim.Problem().toStdString();
    ASSERT_EQ(
        kel::test::RunKelc(dir.path(), QStringList{"compile", "main.kel"} + Link(sim)).exitCode, 1);

    // A line before the failing one changed: refused, and kept as it was.
    QByteArray part2 = kel::test::ReadFileBytes(dir.path() + "/part2.kel");
    part2.replace(": B1 1 ;", ": B1 11 ;");
    ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/part2.kel", part2));
    kel::test::KelcResult run =
        kel::test::RunKelc(dir.path(), QStringList{"compile", "--resume"} + Link(sim));
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(
        run.err.contains("PART2.KEL changed before line " + QString::number(kFailingLineOfPart2)))
        << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.join('\n').toStdString();

    // Another program compiled in between.
    ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/other.kel", ": OTHER ;\r\n"));
    ASSERT_EQ(
        kel::test::RunKelc(dir.path(), QStringList{"compile", "other.kel"} + Link(sim)).exitCode,
        0);
    WriteProgram(true);
    run =
        kel::test::RunKelc(dir.path(), QStringList{"compile", "--resume", "main.kel"} + Link(sim));
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains("another compilation (")) << run.err.toStdString();
}
