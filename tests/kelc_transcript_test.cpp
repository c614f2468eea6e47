// kelc --transcript against kelsim over a pseudo-terminal: the transcript of
// a two-file compilation, row by row, against the expected file (times and
// the work folder masked).
#include "TestBuildPaths.h"
#include "sim/SimProcess.h"
#include "support/KelcProcess.h"
#include "support/TestPaths.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The transcript with the time column replaced by <ms> (after checking it is
// a number that never goes back) and the work folder by <DIR>.
QString Masked(const QByteArray& transcript, const QString& folder) {
    QStringList rows = QString::fromUtf8(transcript).split(QStringLiteral("\r\n"));
    qint64 last = 0;
    for (int i = 1; i < rows.size(); ++i) {
        if (rows[i].isEmpty()) continue;
        const int tab = rows[i].indexOf(QLatin1Char('\t'));
        bool ok = false;
        const qint64 ms = rows[i].left(tab).toLongLong(&ok);
        EXPECT_TRUE(ok && ms >= last) << rows[i].toStdString();
        last = ms;
        rows[i] = QStringLiteral("<ms>") + rows[i].mid(tab);
    }
    return rows.join(QStringLiteral("\r\n")).replace(folder.toUpper(), QStringLiteral("<DIR>"));
}

}  // namespace

TEST(KelcTranscript, TwoFileCompileMatchesTheExpectedTranscript) {
    QTemporaryDir dir;
    kel::sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
        << sim.Problem().toStdString();
    ASSERT_TRUE(kel::test::WriteFileBytes(
        dir.path() + "/Main.kel",
        "\\ two files, one transcript\r\nINCLUDE Utils\r\n: CUBE DUP SQUARE * ;\r\n"
        "CR .( cube) CR 3 CUBE .\r\n: SQUARE 0 ;\r\n"));
    ASSERT_TRUE(kel::test::WriteFileBytes(dir.path() + "/utils.kel",
                                          ": SQUARE DUP * ;\r\n\r\n2 SQUARE .\r\n"));
    const QString transcript = dir.path() + "/run.tsv";
    const kel::test::KelcResult run =
        kel::test::RunKelc(dir.path(), {"compile", "main.kel", "--port", sim.PtyPath(), "--delay",
                                        "0", "--timeout", "5000", "--transcript", "run.tsv"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QByteArray expected =
        kel::test::ReadFileBytes(kel::test::FixturePath("transcript/two-file.tsv"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(Masked(kel::test::ReadFileBytes(transcript), dir.path()).toStdString(),
              QString::fromUtf8(expected).toStdString());
}
