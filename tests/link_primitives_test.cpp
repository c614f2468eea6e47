// The paced dialogue with the board, driven through the in-memory channel.
#include "support/RecordingPrompter.h"
#include "core/link/DelayCalibration.h"
#include "core/link/FakeChannel.h"
#include "core/link/Link.h"
#include "core/link/PacingSpin.h"
#include "core/link/TerminalScreen.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace kel {
namespace {

// One program with a fake channel, a recording prompter and a clock that
// advances a little at every reading, so waits end without real time.
struct LinkFixture : ::testing::Test {
    Program program;
    test::RecordingPrompter prompter;
    FakeChannel channel;
    Link link{program, &channel};
    qint64 now = 1000;
    int beeps = 0;
    QStringList events;  // spins and writes in the order they happened

    LinkFixture() {
        program.prompter = &prompter;
        program.settings.ComputerType = QStringLiteral("4810ANS");
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("500");
        link.ticks = [this] { return now += 5; };
        link.beep = [this] { ++beeps; };
        link.onSpin = [this](qint64 rounds) { events << QStringLiteral("spin %1").arg(rounds); };
        channel.onWrite = [this](const QByteArray& w) {
            events << QStringLiteral("write ") + QString::fromLatin1(w.toPercentEncoding());
        };
    }
};

TEST_F(LinkFixture, ZeroDelaySendsTheWholeTextInOneWriteThenTheCarriageReturn) {
    link.SendText(QStringLiteral("1 2 + ."), true);
    ASSERT_EQ(channel.writes.size(), 2);
    EXPECT_EQ(channel.writes[0], QByteArray("1 2 + ."));
    EXPECT_EQ(channel.writes[1], QByteArray("\r"));
    EXPECT_FALSE(events.join(' ').contains(QStringLiteral("spin")));
}

TEST_F(LinkFixture, DelayOneSpinsNineRoundsBeforeEachCharacterAndOnceAfterTheLast) {
    program.settings.Delay4810 = QStringLiteral("1");
    link.SendText(QStringLiteral("AB"), true);
    EXPECT_EQ(events,
              (QStringList{"spin 9", "write A", "spin 9", "write B", "spin 9", "write %0D"}));
}

TEST_F(LinkFixture, TheKel7731UsesItsOwnDelay) {
    program.settings.ComputerType = QStringLiteral("7731Fig");
    program.settings.Delay4810 = QStringLiteral("0");
    program.settings.Delay7731 = QStringLiteral("2");
    link.SendText(QStringLiteral("X"), false);
    EXPECT_EQ(events, (QStringList{"spin 18", "write X", "spin 18"}));
}

TEST_F(LinkFixture, NegativeDelaySendsCharacterByCharacterWithoutSpinning) {
    program.settings.Delay4810 = QStringLiteral("-1");
    link.SendText(QStringLiteral("OK"), true);
    EXPECT_EQ(events,
              (QStringList{"spin 0", "write O", "spin 0", "write K", "spin 0", "write %0D"}));
}

TEST(PacingSpin, RoundsFollowTheDelayAndTheLoopRunsThemAll) {
    struct Case {
        double delay;
        qint64 rounds;
    };
    for (const Case& c : {Case{1, 9}, Case{0, 1}, Case{-1, 0}, Case{-0.05, 0}, Case{322, 2738},
                          Case{3816, 32437}}) {
        EXPECT_EQ(SpinRoundsForDelay(c.delay), c.rounds) << c.delay;
        EXPECT_EQ(CountRounds(SpinRoundsForDelay(c.delay)), c.rounds) << c.delay;
    }
}

TEST_F(LinkFixture, EmptyTextWithCarriageReturnSendsOnlyTheCarriageReturn) {
    program.settings.Delay4810 = QStringLiteral("0");
    link.SendText(QString(), true);
    EXPECT_EQ(channel.writes, (QList<QByteArray>{"\r"}));
}

TEST_F(LinkFixture, RemoteModeWithoutConnectionSendsNothing) {
    channel.remote = true;
    channel.connected = false;
    program.settings.Delay4810 = QStringLiteral("1");
    link.SendText(QStringLiteral("WORDS"), true);
    EXPECT_TRUE(channel.writes.isEmpty());
    channel.connected = true;
    link.SendText(QStringLiteral("W"), true);
    EXPECT_EQ(channel.Written(), QByteArray("W\r"));
}

TEST_F(LinkFixture, ALineFeedEndsTheWaitWithoutAReport) {
    channel.Feed(" ok\r\n");
    EXPECT_TRUE(link.WaitForAnswer());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(channel.InputCount(), 0);  // the answer is consumed, not left for the terminal
}

TEST_F(LinkFixture, ALoneCarriageReturnDoesNotEndTheWaitAndTheReportFollowsAfterTimeout) {
    channel.Feed("ok\r");
    const qint64 start = now;
    EXPECT_FALSE(link.WaitForAnswer());
    EXPECT_GE(now - start, 500);  // waited the whole time-out by the clock it was given
    ASSERT_EQ(prompter.boxes.size(), 1);
    const auto& box = prompter.boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("KEL-PC for Windows"));
    EXPECT_EQ(box.icon, PromptIcon::Exclamation);
    EXPECT_EQ(box.buttons, PromptButtons::Ok);
    EXPECT_EQ(box.text,
              QStringLiteral(
                  "KEL4810 NOT RESPONDING.  Please Check:\n\n1. power supply\n2. connections to "
                  "PC\n3. COM port selection from interactive window options menu.\n4. Baud rate "
                  "from interactive window options menu (KEL4810 & KEL7731 default to 9600 "
                  "baud)\n5. Timeout delay from interactive window options menu.\n\nIf "
                  "characters are missing, especially during compilation, increase "
                  "intercharacter delay from interactive window options menu."));
    EXPECT_EQ(beeps, 1);
}

TEST_F(LinkFixture, AnswersArrivingDuringTheWaitAreSeen) {
    int polls = 0;
    program.yield = [&] {
        if (++polls == 3) channel.Feed("\n");
    };
    EXPECT_TRUE(link.WaitForAnswer());
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(LinkFixture, QuietModeReportsWithoutTheBeep) {
    program.settings.Quiet = QStringLiteral("ON");
    program.settings.ComputerType = QStringLiteral("7731Fig");
    EXPECT_FALSE(link.WaitForAnswer());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("KEL7731 NOT RESPONDING.")));
    EXPECT_EQ(beeps, 0);
}

TEST_F(LinkFixture, ATimeOutOfZeroPollsOnce) {
    program.settings.Timeout = QStringLiteral("0");
    channel.Feed("\n");
    EXPECT_TRUE(link.WaitForAnswer());
    program.settings.Timeout = QStringLiteral("none");
    EXPECT_FALSE(link.WaitForAnswer());
    EXPECT_EQ(prompter.boxes.size(), 1);
}

TEST_F(LinkFixture, PauseWaitsOnTheMonotonicClockAndLetsEventsRun) {
    int yields = 0;
    program.yield = [&] { ++yields; };
    const qint64 start = now;
    link.Pause(0.2f);
    EXPECT_GE(now - start, 200);
    EXPECT_GT(yields, 0);
}

TEST_F(LinkFixture, TerminalBoardTypeInitialisesNothing) {
    program.settings.ComputerType = QStringLiteral("Terminal");
    int pointerChanges = 0;
    link.busyPointer = [&](bool) { ++pointerChanges; };
    link.InitialiseBoard();
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(pointerChanges, 0);
    EXPECT_EQ(channel.discardCount, 0);
}

TEST(DelayCalibration, FormulaGivesTheDelaysForAMeasuredTime) {
    struct Case {
        qint64 t;
        int d4810, d7731;
    };
    for (const Case& c : {Case{2000, 322, 3816}, Case{0, 776404, 7764639}, Case{1, 776404, 7764639},
                          Case{100000, 0, 11}, Case{20000000, 0, 0}}) {
        const CalibratedDelays d = DelaysForCalibrationTime(c.t);
        EXPECT_EQ(d.delay4810, c.d4810) << c.t;
        EXPECT_EQ(d.delay7731, c.d7731) << c.t;
    }
}

TEST_F(LinkFixture, CalibrationTimesTheLoopAndSetsBothDelays) {
    // The loop runs for real; the clock says it took 2000 ms.
    int readings = 0;
    link.ticks = [&] { return ++readings == 1 ? qint64(5000) : qint64(7000); };
    link.CalibrateDelays();
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(program.settings.Delay4810, QStringLiteral("322"));
    EXPECT_EQ(program.settings.Delay7731, QStringLiteral("3816"));
}

TEST(InitialisationLine, DateAndTimeAsForthDoubleNumbers) {
    const QDateTime oct2004(QDate(2004, 10, 17), QTime(14, 5, 9));
    EXPECT_EQ(Link::InitialisationLine(QStringLiteral("4810ANS"), oct2004),
              QStringLiteral("        DECIMAL 1710.04 NOW 1405.09 HRS W! START"));
    EXPECT_EQ(Link::InitialisationLine(QStringLiteral("4810Fig"), oct2004),
              QStringLiteral("        DECIMAL 1710.04 NOW 1405.09 HRS W! IBM ABORT"));
    EXPECT_EQ(Link::InitialisationLine(QStringLiteral("7731Fig"),
                                       QDateTime(QDate(1980, 3, 1), QTime(9, 0, 0))),
              QStringLiteral("        DECIMAL IBM ABORT"));
}

TEST_F(LinkFixture, InitialiseBoardSendsTheLineForTheClockItIsGiven) {
    TerminalScreen screen;
    link.SetScreen(&screen);
    screen.DrawReceived("old text");
    link.clock = [] { return QDateTime(QDate(2004, 10, 17), QTime(14, 5, 9)); };
    QList<bool> pointer;
    link.busyPointer = [&](bool busy) { pointer << busy; };
    channel.responder = FakeChannel::AnswerOk;
    link.InitialiseBoard();
    EXPECT_EQ(channel.Written(),
              QByteArray("\r        DECIMAL 1710.04 NOW 1405.09 HRS W! START\r"));
    EXPECT_EQ(channel.discardCount, 1);  // the answer to the first CR is dropped
    EXPECT_EQ(channel.InputCount(), 0);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(pointer, (QList<bool>{true, false}));
    EXPECT_EQ(screen.CurrentLineText(), QString());  // the screen was cleared
}

TEST_F(LinkFixture, InitialiseKel7731PrecedesTheLineWithItsMemorySetUp) {
    program.settings.ComputerType = QStringLiteral("7731Fig");
    program.settings.Delay7731 = QStringLiteral("0");
    link.clock = [] { return QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)); };
    channel.responder = FakeChannel::AnswerOk;
    link.InitialiseBoard();
    EXPECT_EQ(channel.Written(), QByteArray("\r$B400 $820 ! $A000 $81E ! $A000 $1400 BLANKS\r"
                                            "        DECIMAL IBM ABORT\r"));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(LinkFixture, HaltBoardSendsTheStopCharactersThenALoneCarriageReturn) {
    program.run.CompileStatus = 0;
    channel.responder = FakeChannel::AnswerOk;
    link.HaltBoard();
    EXPECT_EQ(program.run.CompileStatus, 3);
    EXPECT_EQ(channel.writes,
              (QList<QByteArray>{QByteArray("\x03\x11\x1b\x20\x3b", 5), "\r", "\r"}));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(LinkFixture, HaltBoardOnASilentBoardReportsTwice) {
    link.HaltBoard();
    EXPECT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(channel.Written(), QByteArray("\x03\x11\x1b\x20\x3b\r\r", 7));
}

TEST_F(LinkFixture, FirstUseOfTheConnectionIsAnnouncedBeforeSending) {
    FakeChannel late;
    link.SetChannel(nullptr);
    link.ensureConnection = [&] { link.SetChannel(&late); };
    link.SendText(QStringLiteral("HI"), true);
    EXPECT_EQ(late.Written(), QByteArray("HI\r"));
}

}  // namespace
}  // namespace kel
