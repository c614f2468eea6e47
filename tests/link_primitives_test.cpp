// The paced dialogue with the board, driven through the in-memory channel.
#include "support/RecordingPrompter.h"
#include "core/link/DelayCalibration.h"
#include "support/FakeChannel.h"
#include "core/link/Link.h"
#include "core/link/PacingClock.h"
#include "core/link/PacingSpin.h"
#include "core/link/TerminalScreen.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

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

TEST_F(LinkFixture, TheDelayOfTheBoardTypePacesEveryCharacter) {
    struct Case {
        const char* name;
        QString computerType, delay4810, delay7731, text;
        bool carriageReturn;
        QStringList events;
    } cases[] = {
        // Zero: the whole text in one write, then the carriage return.
        {"zero", "4810ANS", "0", "5", "1 2 + .", true, {"write 1%202%20%2B%20.", "write %0D"}},
        // One: nine rounds before each character and once after the last.
        {"one", "4810ANS", "1", "0", "AB", true,
         {"spin 9", "write A", "spin 9", "write B", "spin 9", "write %0D"}},
        // The KEL7731 uses its own delay.
        {"7731", "7731Fig", "0", "2", "X", false, {"spin 18", "write X", "spin 18"}},
        // Negative: character by character without spinning.
        {"negative", "4810Fig", "-1", "3", "OK", true,
         {"spin 0", "write O", "spin 0", "write K", "spin 0", "write %0D"}},
        // The terminal paces with the KEL4810's delay.
        {"terminal", "Terminal", "1", "0", "Z", false, {"spin 9", "write Z", "spin 9"}},
    };
    for (const Case& c : cases) {
        events.clear();
        program.settings.ComputerType = c.computerType;
        program.settings.Delay4810 = c.delay4810;
        program.settings.Delay7731 = c.delay7731;
        link.SendText(c.text, c.carriageReturn);
        EXPECT_EQ(events, c.events) << c.name;
    }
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

// Remote mode without a connection: a wait, F2 and the board's initialisation
// do not wait for answers that cannot come. The wait and F2 say there is no
// connection, once each, without the beep of the not-responding report; the
// initialisation stays silent (the failed connection was reported already).
TEST_F(LinkFixture, RemoteModeWithoutConnectionSaysSoAtOnce) {
    channel.remote = true;
    channel.connected = false;
    program.settings.Timeout = QStringLiteral("100000");
    const qint64 before = now;
    EXPECT_FALSE(link.WaitForAnswer());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("No connection to the remote KEL computer"));
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    link.HaltBoard();
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No connection to the remote KEL computer"));
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::HaltRequested);
    link.InitialiseBoard();
    EXPECT_EQ(prompter.boxes.size(), 2);
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(beeps, 0);
    // No clock ran out: each step read the clock a few times at most.
    EXPECT_LT(now - before, 100);

    // Connected again, the same calls talk to the board.
    channel.connected = true;
    channel.Feed(" ok\r\n");
    EXPECT_TRUE(link.WaitForAnswer());
    EXPECT_EQ(prompter.boxes.size(), 2);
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

TEST_F(LinkFixture, PauseSleepsOnTheMonotonicClockAndLetsEventsRunBetweenTheSleeps) {
    QStringList steps;
    program.yield = [&] { steps << QStringLiteral("yield"); };
    link.ticks = [&] { return now; };
    link.sleepMs = [&](int ms) {
        steps << QStringLiteral("sleep %1").arg(ms);
        now += ms;
    };
    const qint64 start = now;
    link.Pause(0.2f);
    EXPECT_EQ(now - start, 200);
    // Sleeps of at most two milliseconds, each after a yield.
    ASSERT_EQ(steps.size(), 200);
    for (int i = 0; i < steps.size(); i += 2) {
        EXPECT_EQ(steps[i], QStringLiteral("yield"));
        EXPECT_EQ(steps[i + 1], QStringLiteral("sleep 2"));
    }
    // The last sleep is only what is left.
    steps.clear();
    link.Pause(0.003);
    EXPECT_EQ(steps, (QStringList{"yield", "sleep 2", "yield", "sleep 1"}));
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

// A pacing clock that only moves when the pacing reads or sleeps on it:
// every reading advances it by readStep, every sleep by the time asked plus
// an overshoot, as a real sleep does.
struct SteppedClock {
    qint64 now = 1000000;
    qint64 readStep = 1000;
    qint64 overshoot = PacingClock::kSpinTailNanoseconds / 2;  // within the spin tail
    qint64 slept = 0;
    int sleeps = 0;
    PacingClock Clock() {
        PacingClock c;
        c.now = [this] { return now += readStep; };
        c.sleep = [this](qint64 ns) {
            ++sleeps;
            slept += ns;
            now += ns + overshoot;
        };
        return c;
    }
};

TEST_F(LinkFixture, CalibrationWorksTheLoopOutFromTheMeasuredRoundTimeAndPacesWithIt) {
    // Every timed run of the loop takes 41.64 ms per million rounds by the
    // clock: a 48 030 000-round loop of 2000 ms.
    qint64 clock = 0;
    int readings = 0;
    int sleeps = 0;
    link.pacingClock.now = [&] { return clock += (++readings % 2 == 0 ? 20820000 : 0); };
    link.pacingClock.sleep = [&](qint64) { ++sleeps; };
    link.CalibrateDelays();
    EXPECT_GE(readings, 2);
    EXPECT_EQ(sleeps * 2, readings - 2);  // the runs are a sleep apart
    EXPECT_EQ(program.settings.Delay4810, QStringLiteral("322"));
    EXPECT_EQ(program.settings.Delay7731, QStringLiteral("3816"));
    EXPECT_EQ(program.settings.PacingRound, QStringLiteral("41.64"));
    // The pacing keeps the round time the calibration measured: D = 322 is
    // 2738 rounds of 41.64 ns.
    EXPECT_DOUBLE_EQ(link.RoundNanoseconds(), 41.64);
    EXPECT_EQ(link.CharacterNanosecondsInForce(), 114010);

    // A later run with the stored values paces the same without timing the
    // loop again; one without a stored round time times it.
    Program later;
    later.settings = program.settings;
    Link again(later);
    int laterReadings = 0;
    again.pacingClock.now = [&] { return (++laterReadings % 2 == 0) ? 5000000 : 0; };
    again.pacingClock.sleep = [](qint64) {};
    EXPECT_EQ(again.CharacterNanosecondsInForce(), 114010);
    EXPECT_EQ(laterReadings, 0);
    later.settings.PacingRound = QStringLiteral("none");
    EXPECT_EQ(again.CharacterNanosecondsInForce(), 2738 * 10);
    EXPECT_GT(laterReadings, 0);
}

TEST(PacingClock, CalibrationLengthAndCharacterTimeFollowTheRoundTime) {
    struct Case {
        double roundNs;
        double delay;
        qint64 calibrationMs, characterNs;
    };
    for (const Case& c : {Case{41.64, 322, 2000, 114010}, Case{41.64, 3816, 2000, 1350677},
                          Case{1.0, 1, 48, 9}, Case{0.5, -1, 24, 0}, Case{0.0001, 0, 1, 0}}) {
        EXPECT_EQ(CalibrationMillisecondsForRound(c.roundNs), c.calibrationMs) << c.roundNs;
        EXPECT_EQ(CharacterNanoseconds(c.delay, c.roundNs), c.characterNs) << c.delay;
    }
}

TEST(PacingClock, TheFastestTimedRunGivesTheRoundTime) {
    // Runs slowed by other work, the others at 0.5 ns a round.
    int run = 0;
    qint64 clock = 0;
    bool start = true;
    PacingClock pacing;
    pacing.sleep = [&](qint64 ns) { clock += ns; };
    pacing.now = [&] {
        if (!start) {
            const bool slowed = run % 3 != 2;
            clock += slowed ? 3000000 : 250000;
            ++run;
        }
        start = !start;
        return clock;
    };
    EXPECT_DOUBLE_EQ(MeasureRoundNanoseconds(pacing), 0.5);
    EXPECT_GT(run, 3);
}

TEST(PacingClock, AWaitSleepsAllButTheTailAndReadsTheClockForTheRest) {
    SteppedClock stepped;
    const PacingClock clock = stepped.Clock();
    const qint64 deadline = stepped.now + 2000000;  // 2 ms
    clock.WaitUntil(deadline);
    EXPECT_GE(stepped.now, deadline);
    EXPECT_LT(stepped.now, deadline + stepped.readStep);
    EXPECT_EQ(stepped.sleeps, 1);
    EXPECT_EQ(stepped.slept, 2000000 - stepped.readStep - PacingClock::kSpinTailNanoseconds);

    // Within the tail nothing is slept; a deadline passed returns at once.
    const qint64 shortDeadline = stepped.now + PacingClock::kSpinTailNanoseconds / 2;
    clock.WaitUntil(shortDeadline);
    EXPECT_EQ(stepped.sleeps, 1);
    const qint64 before = stepped.now;
    clock.WaitUntil(before - 5);
    EXPECT_EQ(stepped.now, before + stepped.readStep);
}

#if defined(__linux__)
TEST(PacingClock, AFineSleepScopeHoldsTheTimerSlackAtAMicrosecondAndPutsItBack) {
    // On a thread of its own, so the test's thread keeps its slack whatever
    // happens.
    std::vector<int> seen;
    std::thread([&seen] {
        prctl(PR_SET_TIMERSLACK, 50000UL, 0, 0, 0);
        const auto slack = [] { return static_cast<int>(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)); };
        seen.push_back(FineSleepScope::Active());
        {
            const FineSleepScope send;
            seen.push_back(slack());
            {
                const FineSleepScope inner;  // a sleep inside a send
                seen.push_back(slack());
            }
            seen.push_back(slack());  // the inner scope left it to the outer one
            seen.push_back(FineSleepScope::Active());
            PacingClock().Sleep(1000);  // a sleep in the scope
            seen.push_back(slack());
        }
        seen.push_back(slack());
        seen.push_back(FineSleepScope::Active());
        PacingClock().Sleep(1000);  // a sleep alone sets and restores it itself
        seen.push_back(slack());
    }).join();
    EXPECT_EQ(seen, (std::vector<int>{0, 1000, 1000, 1000, 1, 1000, 50000, 0, 50000}));
}
#endif

// The gaps between the characters going out, by the injected clock, for the
// calibrated delays of a PC whose loop takes 2000 ms.
TEST_F(LinkFixture, EachCharacterFollowsTheOneBeforeByTheCharacterTime) {
    struct Case {
        QString computerType;
        QString delay4810, delay7731;
        qint64 gapNs;
    };
    for (const Case& c : {Case{"4810ANS", "322", "0", 114010},
                          Case{"7731Fig", "0", "3816", 1350677}, Case{"4810Fig", "1", "0", 375}}) {
        SteppedClock stepped;
        link.pacingClock = stepped.Clock();
        link.SetRoundNanoseconds(41.64);
        program.settings.ComputerType = c.computerType;
        program.settings.Delay4810 = c.delay4810;
        program.settings.Delay7731 = c.delay7731;
        QList<qint64> times;
        channel.onWrite = [&](const QByteArray&) { times << stepped.now; };
        const qint64 start = stepped.now;
        link.SendText(QStringLiteral("1 2 +"), true);
        const qint64 end = stepped.now;
        ASSERT_EQ(times.size(), 6) << c.computerType.toStdString();
        // No gap is shorter than the character time, and none longer than
        // the clock's resolution in this test beyond it (the sleeps' overshoot
        // is taken off the spin).
        qint64 previous = start;
        for (int i = 0; i < 5; ++i) {
            const qint64 gap = times[i] - previous;
            EXPECT_GE(gap, c.gapNs) << c.computerType.toStdString() << " character " << i;
            EXPECT_LE(gap, c.gapNs + 3 * stepped.readStep) << c.computerType.toStdString();
            previous = times[i];
        }
        // The carriage return follows the last pacing at once.
        EXPECT_GE(times[5] - times[4], c.gapNs);
        EXPECT_LE(end - times[5], stepped.readStep);
        // Long gaps are slept, not spun.
        const bool slept = c.gapNs > PacingClock::kSpinTailNanoseconds + 2 * stepped.readStep;
        EXPECT_EQ(stepped.sleeps, slept ? 6 : 0) << c.computerType.toStdString();
        channel.writes.clear();
    }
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
    // The clock counts from 1984 on: the last day before has no date and time.
    EXPECT_EQ(Link::InitialisationLine(QStringLiteral("7731Fig"),
                                       QDateTime(QDate(1984, 1, 1), QTime(0, 0, 0))),
              QStringLiteral("        DECIMAL 0101.84 NOW 0000.00 HRS IBM ABORT"));
    EXPECT_EQ(Link::InitialisationLine(QStringLiteral("4810ANS"),
                                       QDateTime(QDate(1983, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("        DECIMAL W! START"));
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
    program.run.CompileStatus = CompileStatus::Running;
    channel.responder = FakeChannel::AnswerOk;
    link.HaltBoard();
    EXPECT_EQ(program.run.CompileStatus, CompileStatus::HaltRequested);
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
