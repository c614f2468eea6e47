// The compile transcript: one tab-separated row a line sent, with the file,
// the line number and the reply lines; where it is written and when.
#include "core/compiler/CompileTranscript.h"
#include "support/EngineOnFakeChannel.h"

using namespace kel;

namespace {

using test::kHereQuery;

// Echoes each line; "SHOW n" prints n lines before the prompt, a line with
// "BAD" gets the board's error mark, the HERE query its answer.
QByteArray Board(QByteArray& partial, const QByteArray& written) {
    QByteArray out;
    for (const QByteArray& line : test::TakeSentLines(partial, written)) {
        // Tested first, so that the query gets an address and not the plain echo with " ok" of the
        // last branch.
        if (line == kHereQuery.toLatin1())
            out += line + " 9A2C  ok\r\n";
        else if (line.startsWith("SHOW "))
            out += line + "\r\nfirst\r\nsecond ok\r\n";
        else if (line.contains("BAD"))
            out += line + " BAD ?  - not found\r\n";
        else
            out += line + " ok\r\n";
    }
    return out;
}

struct TranscriptFixture : test::EngineOnFakeChannel {
    // Held by the fixture because Board is a free function and the same buffer has to be handed to
    // it on every write.
    QByteArray partial;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        channel.responder = [this](const QByteArray& b) { return Board(partial, b); };
    }
    // Rows of the written transcript, each split into its cells.
    static QList<QStringList> Rows(const QByteArray& text) {
        QList<QStringList> rows;
        // Skipping empty parts drops the piece after the last line end. The split into cells keeps
        // empty ones, so a row without a line number still has its other cells in their places.
        for (const QString& row : QString::fromUtf8(text).split("\r\n", Qt::SkipEmptyParts))
            rows << row.split('\t');
        return rows;
    }
};

}  // namespace

TEST(CompileTranscriptText, CellsKeepTheirRowAndLineNumbersOnlyForSourceLines) {
    CompileTranscript t;
    // Times are written as offsets from this start: 1000 becomes 0 and 1250 becomes 250.
    t.Start(1000);
    // The tab inside the sent text has to become a space, since a tab separates cells. The
    // returned value tells AddReply which row the reply belongs to.
    const int a = t.AddSent(1000, "/W/MAIN.KEL", 3, "1 2\t+ .");
    t.AddReply(a, "1 2 + . 3  ok");
    const int b = t.AddSent(1250, "/W/MAIN.KEL", 0, kHereQuery);
    // A CR or LF left in a reply would break the row in two, so each becomes a space.
    t.AddReply(b, "line\rwith\nends");
    t.AddReply(7, "no such row");  // ignored
    EXPECT_EQ(QString::fromUtf8(t.Text()),
              "Time (ms)\tFile\tLine\tSent\tReceived\r\n"
              "0\t/W/MAIN.KEL\t3\t1 2 + .\t1 2 + . 3  ok\r\n"
              "250\t/W/MAIN.KEL\t\t" +
                  kHereQuery + "\tline with ends\r\n");
    // Only the extension is replaced; the case of the name stays as it is on disk.
    EXPECT_EQ(TranscriptPathFor("/w/dir/Main.KEL"), "/w/dir/Main.TSV");
    EXPECT_EQ(TranscriptPathFor("/w/dir/main.kel"), "/w/dir/main.TSV");
}

TEST_F(TranscriptFixture, SettingOnWritesARowPerLineSentBesideTheFile) {
    program.settings.CompileTranscript = QStringLiteral("ON");
    Write("lib.kel", "SHOW 2\r\n\\ a comment is not sent\r\n");
    const QString main = Write("main.kel",
                               ": A ;\r\nINCLUDE LIB\r\n#IF X\r\nSKIPPED\r\n#ENDIF\r\n"
                               "1 2 + .\r\n");
    ASSERT_TRUE(engine->CompileFile(main.toUpper(), main));
    EXPECT_EQ(engine->Outcome, CompileOutcome::Finished);
    const QString path = dir.path() + "/main.TSV";
    EXPECT_EQ(engine->LastTranscriptPath, path);
    const QList<QStringList> rows = Rows(test::ReadFileBytes(path));
    // The heading, the three source lines sent and the closing HERE query make 5 rows.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QString("Time (ms)\tFile\tLine\tSent\tReceived").split('\t'));
    const QString top = main.toUpper();
    const QString lib = (dir.path() + "/LIB.KEL").toUpper();
    // mid(1) leaves out the time cell, which differs from run to run.
    EXPECT_EQ(rows[1].mid(1), (QStringList{top, "1", ": A ;", ": A ; ok"}));
    // Every reply line gets a cell of its own, with the echo first, so this row is longer than the
    // heading.
    EXPECT_EQ(rows[2].mid(1), (QStringList{lib, "1", "SHOW 2", "SHOW 2", "first", "second ok"}));
    EXPECT_EQ(rows[3].mid(1), (QStringList{top, "6", "1 2 + .", "1 2 + . ok"}));
    EXPECT_EQ(rows[4].mid(1), (QStringList{top, "", kHereQuery, kHereQuery + " 9A2C  ok"}));
    // Offsets count from the start and never go back.
    qint64 last = 0;
    for (int i = 1; i < rows.size(); ++i) {
        bool ok = false;
        const qint64 ms = rows[i][0].toLongLong(&ok);
        EXPECT_TRUE(ok) << rows[i][0].toStdString();
        EXPECT_GE(ms, last);
        last = ms;
    }
    EXPECT_GT(last, 0);
}

TEST_F(TranscriptFixture, SettingOffWritesNothingAnExplicitTargetAlways) {
    const QString main = Write("main.kel", "1 BAD\r\n2 .\r\n");
    ASSERT_TRUE(engine->CompileFile(main.toUpper(), main));
    EXPECT_TRUE(engine->LastTranscriptPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/main.TSV"));
    // The failing line is the last row, with the reply that stopped it.
    ASSERT_EQ(engine->Transcript.Entries().size(), 1);

    // A target set here is written to although the setting is still off, and it takes the place of
    // the path beside the source file.
    engine->TranscriptTarget = dir.path() + "/out/run.tsv";
    QDir().mkpath(dir.path() + "/out");
    ASSERT_TRUE(engine->CompileFile(main.toUpper(), main));
    EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError);
    const QList<QStringList> rows = Rows(test::ReadFileBytes(dir.path() + "/out/run.tsv"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].mid(2), (QStringList{"1", "1 BAD", "1 BAD BAD ?  - not found"}));
}

TEST_F(TranscriptFixture, AFailedWriteIsSaidAndLeavesNoPath) {
    const QString main = Write("main.kel", "1 .\r\n");
    // The folder is not created, so opening the target fails. The compilation itself still returns
    // true; the failure shows only in the box and the empty path.
    engine->TranscriptTarget = dir.path() + "/missing/folder/run.tsv";
    ASSERT_TRUE(engine->CompileFile(main.toUpper(), main));
    EXPECT_TRUE(engine->LastTranscriptPath.isEmpty());
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(prompter.boxes.last().text.startsWith("Can't write transcript " +
                                                      engine->TranscriptTarget + ": "))
        << prompter.boxes.last().text.toStdString();
}
