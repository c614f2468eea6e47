// How the compile engine reads the board's replies, against a fake channel
// whose bytes the tests hand in read by read: replies split over reads,
// several lines in one read, a reply still coming when its line's turn is
// over, the echo check, and what the terminal is shown.
#include "core/compiler/ReplyText.h"
#include "core/compiler/SourceText.h"
#include "support/EngineOnFakeChannel.h"

#include <functional>

using namespace kel;

namespace {

using test::kHereQuery;

// A board behind the fake channel. At each carriage return it takes the line
// and queues its reply; the reply goes out one chunk per look at the channel
// (chunks of `chunk` bytes, 0: all at once), as reads of a slow line come.
struct PacedBoard {
    QStringList received;
    QByteArray partial;
    QByteArray pending;  // reply bytes not yet handed to the channel
    int chunk = 0;
    QByteArray hereReply = QByteArray("BASE @ HEX HERE U. BASE ! 9A2C  ok\r\n");
    // The reply to a line (echo included); default: the echo and " ok".
    std::function<QByteArray(const QString& line)> reply;

    void OnWrite(const QByteArray& bytes) {
        for (const QByteArray& sent : test::TakeSentLines(partial, bytes)) {
            const QString line = QString::fromLatin1(sent);
            received << line;
            if (line == kHereQuery)
                pending += hereReply;
            else if (reply)
                pending += reply(line);
            else
                pending += (line + QStringLiteral(" ok\r\n")).toLatin1();
        }
    }
    // One read's worth of the reply to the channel.
    void Deliver(FakeChannel& channel) {
        if (pending.isEmpty()) return;
        const int n = chunk > 0 ? std::min<int>(chunk, pending.size()) : pending.size();
        channel.Feed(pending.left(n));
        pending.remove(0, n);
    }
};

struct Replies : test::EngineOnFakeChannel {
    PacedBoard board;
    QStringList answers;
    QString errorFile;
    // Runs at every look at the clock, after the board has delivered.
    std::function<void()> onTick;

    void SetUp() override {
        EngineOnFakeChannel::SetUp();
        program.settings.BaudRate = QStringLiteral("9600");
        channel.onWrite = [this](const QByteArray& b) { board.OnWrite(b); };
        // A clock that moves 1 ms at every look; the board hands over one
        // read per look.
        link->ticks = [this] {
            board.Deliver(channel);
            if (onTick) onTick();
            return ++now;
        };
        engine->hooks.answerReceived = [this](const QString& a) { answers << a; };
        engine->hooks.showErrorLine = [this](const QString& file, const QString&) {
            errorFile = file;
        };
    }
    QString Write(const QString& relative, const QString& text) {
        return EngineOnFakeChannel::Write(relative, text.toLatin1());
    }
    void Compile(const QString& text) { ASSERT_TRUE(engine->CompileFile(Write("MAIN.KEL", text))); }
    QString Loc(int line, const QString& file = QStringLiteral("MAIN.KEL")) const {
        return ShortenName(dir.path() + "/" + file) + " - line " + QString::number(line);
    }
    QString Finished() const {
        return ShortenName(dir.path() + "/MAIN.KEL") + " - FINISHED at 9A2C";
    }
    QStringList Lines() const { return report.Lines(); }
    bool ScreenHas(const QString& text) const {
        for (int i = 0; i < TerminalScreen::kLineCount; ++i)
            if (screen.ScreenLine(i).startsWith(text)) return true;
        return false;
    }
};

}  // namespace

TEST_F(Replies, RepliesSplitAcrossReadsComeTogether) {
    board.chunk = 3;
    board.reply = [](const QString& line) {
        if (line == QLatin1String("CR 1 NOSUCHWORD"))
            return QByteArray("CR 1 NOSUCHWORD \r\nNOSUCHWORD ?  - not found\r\n");
        return (line + " ok\r\n").toLatin1();
    };
    Compile("1 DROP\r\n: T 2 ;\r\nCR 1 NOSUCHWORD\r\nNEVER\r\n");
    EXPECT_EQ(board.received, (QStringList{"1 DROP", ": T 2 ;", "CR 1 NOSUCHWORD"}));
    EXPECT_EQ(Lines(), QStringList{Loc(3) + ": NOSUCHWORD ?  - not found"});
    EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError);
    EXPECT_EQ(answers, (QStringList{"1 DROP ok", ": T 2 ; ok", "CR 1 NOSUCHWORD",
                                    "NOSUCHWORD ?  - not found"}));
}

TEST_F(Replies, AReplyOfSeveralLinesInOneReadIsReadToItsEnd) {
    // The error comes on the reply's second line, in the same read as the first.
    board.reply = [](const QString& line) {
        if (line.startsWith(QLatin1String("CR")))
            return (line + " \r\nNOSUCHWORD ?  - not found\r\n").toLatin1();
        return (line + " ok\r\n").toLatin1();
    };
    Compile("CR NOSUCHWORD\r\nNEVER\r\n");
    EXPECT_EQ(Lines(), QStringList{Loc(1) + ": NOSUCHWORD ?  - not found"});
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    EXPECT_FALSE(board.received.contains("NEVER"));

    // A printing line in step with the rest: every HERE comes from its query.
    board = PacedBoard{};
    board.reply = [](const QString& line) {
        return (line + " \r\n" + line.mid(3) + " ok\r\n").toLatin1();
    };
    Compile("CR .( main loaded)\r\nCR 2 .\r\n");
    EXPECT_EQ(Lines(), QStringList{Finished()});
    EXPECT_EQ(program.run.LastHere, QStringLiteral("9A2C"));
    // Every reply line reached the terminal.
    EXPECT_TRUE(ScreenHas("CR .( main loaded)"));
    EXPECT_TRUE(ScreenHas(".( main loaded) ok"));
}

TEST_F(Replies, TheNextLineWaitsForTheLateEndOfAReply) {
    // "CR" answers its echo at once and its prompt a little later, within
    // the settle time.
    QByteArray late;
    board.reply = [&](const QString& line) {
        if (line == QLatin1String("CR")) {
            late = " ok\r\n";
            return QByteArray("CR \r\n");
        }
        return (line + " ok\r\n").toLatin1();
    };
    int looks = 0;
    bool okBeforeNext = false;
    onTick = [&] {
        if (!late.isEmpty() && ++looks == 2) {
            channel.Feed(late);
            late.clear();
        }
    };
    channel.onWrite = [&](const QByteArray& b) {
        if (b.startsWith("TWO")) okBeforeNext = late.isEmpty() && looks >= 2;
        board.OnWrite(b);
    };
    ASSERT_LT(2, engine->SettleTime());
    Compile("CR\r\nTWO\r\n");
    EXPECT_TRUE(okBeforeNext);
    EXPECT_EQ(Lines(), QStringList{Finished()});
    EXPECT_EQ(answers, (QStringList{"CR", " ok", "TWO ok", kHereQuery + " 9A2C  ok"}));
}

TEST_F(Replies, AReplyLineAfterTheNextLineWasSentIsJudgedForItsOwnLine) {
    // ": T" compiles on: the board answers the echo without a prompt, the
    // settle time passes, and its complaint comes only after the next line
    // went out, before that line's echo.
    board.reply = [&](const QString& line) {
        if (line == QLatin1String("1 NOSUCHWORD")) return QByteArray("1 NOSUCHWORD \r\n");
        if (line == QLatin1String("2 DROP"))
            return QByteArray("NOSUCHWORD ?  - not found\r\n2 DROP ok\r\n");
        return (line + " ok\r\n").toLatin1();
    };
    Write("LIB.KEL", "1 NOSUCHWORD\r\n");
    Compile("INCLUDE LIB\r\n2 DROP\r\n3 DROP\r\n");
    EXPECT_EQ(board.received, (QStringList{"1 NOSUCHWORD", "2 DROP"}));
    EXPECT_EQ(Lines(), (QStringList{Loc(1) + ": FILE LIB.KEL INCLUDED",
                                    Loc(1, "LIB.KEL") + ": NOSUCHWORD ?  - not found"}));
    EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError);
    // The error line shown is in the file the line came from.
    EXPECT_EQ(errorFile, dir.path() + "/LIB.KEL");

    // The same for the last line: its late complaint comes before the HERE
    // answer, and there is no FINISHED.
    board = PacedBoard{};
    board.reply = [&](const QString& line) {
        if (line == QLatin1String(": T NOSUCHWORD")) return QByteArray(": T NOSUCHWORD \r\n");
        return (line + " ok\r\n").toLatin1();
    };
    channel.onWrite = [&](const QByteArray& b) {
        if (b.startsWith("BASE")) channel.Feed("NOSUCHWORD ?  - not found\r\n");
        board.OnWrite(b);
    };
    Compile(": T NOSUCHWORD\r\n");
    EXPECT_EQ(Lines(), QStringList{Loc(1) + ": NOSUCHWORD ?  - not found"});
    EXPECT_EQ(engine->Outcome, CompileOutcome::BoardError);
}

TEST_F(Replies, OnlyTheBoardsOwnWordsAreJudged) {
    struct Case {
        const char* line;
        const char* reply;
        QStringList report;  // before the FINISHED line
    };
    const Case cases[] = {
        // Marks inside the line the user wrote.
        {"( x ?  - y ) 1 DROP", "( x ?  - y ) 1 DROP  ok\r\n", {}},
        {".( NOT UNIQUE) 1 DROP", ".( NOT UNIQUE) 1 DROP NOT UNIQUE ok\r\n", {}},
        {": Q .\" BAR NOT UNIQUE\" ;", ": Q .\" BAR NOT UNIQUE\" ;  ok\r\n", {}},
        // The board's own redefinition message.
        {": BAR 1 ;", ": BAR 1 ; BAR NOT UNIQUE  ok\r\n", {"BAR NOT UNIQUE"}},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        board = PacedBoard{};
        board.reply = [&](const QString& got) {
            return got == line ? QByteArray(c.reply) : (got + " ok\r\n").toLatin1();
        };
        Compile(line + "\r\n");
        QStringList expected;
        for (const QString& r : c.report) expected << Loc(1) + ": " + r;
        expected << Finished();
        EXPECT_EQ(Lines(), expected) << c.line;
    }
}

TEST_F(Replies, AnEchoThatDiffersStopsAtItsLine) {
    // The board lost the "W" of the second line's echo.
    board.reply = [](const QString& line) {
        QString echo = line;
        if (line == QLatin1String("TWO DUP")) echo = QStringLiteral("TO DUP");
        return (echo + " ok\r\n").toLatin1();
    };
    Compile("ONE\r\nTWO DUP\r\nTHREE\r\n");
    EXPECT_EQ(Lines(), QStringList{EchoDiffersText(Loc(2), "TWO DUP", "TO DUP ok")});
    EXPECT_EQ(Lines().first(), Loc(2) + ": ECHO DIFFERS, SENT TWO DUP RECEIVED TO DUP ok");
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::Error);
    EXPECT_EQ(engine->Outcome, CompileOutcome::EchoDiffers);
    EXPECT_FALSE(board.received.contains("THREE"));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, EchoDiffersHint());
    EXPECT_EQ(errorFile, dir.path() + "/MAIN.KEL");

    // Case, trailing blanks and tabs do not count.
    board = PacedBoard{};
    board.reply = [](const QString& line) {
        QString echo = line.toLower();
        echo.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return (echo + " ok\r\n").toLatin1();
    };
    Compile("ONE\tTWO\r\nTHREE\r\n");
    EXPECT_EQ(Lines(), QStringList{Finished()});

    // With the check off, a board that does not echo exactly is followed.
    program.settings.EchoCheck = QStringLiteral("OFF");
    board = PacedBoard{};
    board.reply = [](const QString&) { return QByteArray("?? ok\r\n"); };
    Compile("ONE\r\nTWO\r\n");
    EXPECT_EQ(board.received, (QStringList{"ONE", "TWO", kHereQuery}));
    EXPECT_EQ(Lines(), QStringList{Finished()});
}

TEST_F(Replies, HereComesOnlyFromTheLineThatEchoesTheQuery) {
    program.run.LastHere = QStringLiteral("1234");
    const QString noAnswer =
        ShortenName(dir.path() + "/MAIN.KEL") + " - FINISHED, NO ANSWER TO THE HERE QUERY";
    const std::pair<const char*, bool> answers[] = {
        {"BASE @ HEX HERE U. BASE ! umbe  ok\r\n", false},
        {"BASE @ HEX HERE U. BASE ! 88  ok\r\n", false},
        {"BASE @ HEX HERE ?  - not found\r\n", false},
        {"BASE @ HEX HERE U. BASE ! 8810  ok\r\n", true},
    };
    for (const auto& [answer, valid] : answers) {
        board = PacedBoard{};
        board.hereReply = answer;
        Compile("ONE\r\n");
        EXPECT_EQ(Lines(),
                  QStringList{valid ? ShortenName(dir.path() + "/MAIN.KEL") + " - FINISHED at 8810"
                                    : noAnswer})
            << answer;
        EXPECT_EQ(engine->Outcome,
                  valid ? CompileOutcome::Finished : CompileOutcome::FinishedNoHere);
        EXPECT_EQ(program.run.LastHere, valid ? QStringLiteral("8810") : QStringLiteral("1234"))
            << answer;
    }
}

TEST_F(Replies, NoCompileDisplayKeepsRepliesOutOfTheTerminal) {
    program.run.NoCompileDisplay = true;
    engine->hooks.progressWidth = [] { return 10; };
    board.reply = [](const QString& line) { return (line + " \r\nLOADED ok\r\n").toLatin1(); };
    Compile("CR .( LOADED)\r\nCR .( LOADED)\r\n");
    EXPECT_EQ(Lines(), QStringList{Finished()});
    // One mark a reply (the HERE answer's included), however many lines.
    EXPECT_EQ(engine->ProgressCaption, QString(3, QChar(127)));
    EXPECT_FALSE(ScreenHas("CR .( LOADED)"));
    EXPECT_FALSE(ScreenHas("LOADED ok"));
    EXPECT_EQ(answers.count("LOADED ok"), 2);
}

TEST(ReplyText, EchoAndEndOfReply) {
    EXPECT_EQ(EchoLength("1 2 FOO ?  - x", "1 2 FOO"), 7);
    EXPECT_EQ(EchoLength("dup drop ok", "DUP DROP  "), 8);
    EXPECT_EQ(EchoLength("A B ok", "A\tB"), 3);
    EXPECT_EQ(EchoLength("AB ok", "A\tB"), 2);
    EXPECT_EQ(EchoLength("TO ok", "TWO"), std::nullopt);
    EXPECT_EQ(EchoLength("", "X"), std::nullopt);
    EXPECT_EQ(ReceivedLineText(QByteArray("A\x07"
                                          "B\xc3  \r\n")),
              QStringLiteral("ABC"));
    const std::pair<const char*, bool> ends[] = {
        {" ok", true},    {"  OK  ", true}, {"ok", true},        {" 1 2 ok", true},
        {" book", false}, {"", false},      {" X ?  - y", true}, {" okay", false},
    };
    for (const auto& [text, end] : ends) EXPECT_EQ(EndsReply(text), end) << text;
    EXPECT_TRUE(IsHereDigits("9a2C"));
    EXPECT_FALSE(IsHereDigits("umbe"));
    EXPECT_FALSE(IsHereDigits("88 "));
}
