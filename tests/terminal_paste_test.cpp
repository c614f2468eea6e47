// Text pasted into the terminal: cut into lines, sent through the paced
// send, each line waiting for its reply before the next goes, on an
// in-memory board whose replies come when the test lets them.
#include "core/compiler/PasteSend.h"
#include "core/link/Link.h"
#include "core/link/PastedText.h"
#include "core/link/TerminalScreen.h"
#include "support/FakeChannel.h"
#include "support/RecordingPrompter.h"
#include "support/ScreenWindow.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(PastedTextSplit, CutsAtEveryKindOfLineEnd) {
    struct Case {
        const char* text;
        QStringList lines;
        const char* rest;
    };
    const Case cases[] = {
        {"1 2 + .", {}, "1 2 + ."},
        {"A\nB", {"A"}, "B"},
        {"A\r\nB\r\n", {"A", "B"}, ""},
        {"A\rB\n\nC", {"A", "B", ""}, "C"},
        {"", {}, ""},
        {"\tX \n", {"\tX "}, ""},  // tabs and spaces go as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PastedText pasted = SplitPastedText(QString::fromLatin1(c.text));
        EXPECT_EQ(pasted.lines, c.lines);
        EXPECT_EQ(pasted.rest, QString::fromLatin1(c.rest));
    }
    EXPECT_EQ(SplitPastedText(QStringLiteral("\u20ac 1")).rest, QStringLiteral("? 1"));
}

// A board that echoes what it gets at once and answers a line only when the
// test's yield lets it: a line sent before the reply of the one before is
// seen as such.
struct PasteFixture : ::testing::Test {
    Program program;
    test::RecordingPrompter prompter;
    FakeChannel channel;
    TerminalScreen screen;
    Link link{program, &channel, &screen};
    qint64 now = 0;
    QStringList pending;       // lines the board has taken and not answered
    QStringList events;        // "sent X" and "answered X", in order
    QString received;          // the line the board is being sent
    std::function<QByteArray(const QString& line)> reply = [](const QString&) {
        return QByteArray(" ok\r\n");
    };
    QStringList typed;
    int yields = 0;

    PasteFixture() {
        program.prompter = &prompter;
        program.settings.Delay4810 = QStringLiteral("0");
        program.settings.Timeout = QStringLiteral("500");
        link.ticks = [this] { return now; };
        link.Input().ticks = [this] { return now; };
        channel.responder = [this](const QByteArray& written) {
            QByteArray echo;
            for (const char c : written) {
                if (c == '\r') {
                    events << QStringLiteral("sent ") + received;
                    pending << received;
                    received.clear();
                } else {
                    received += QLatin1Char(c);
                    echo += c;
                }
            }
            return echo;
        };
        program.yield = [this] {
            ++yields;
            now += 1;
            if (!pending.isEmpty() && yields % 3 == 0) {
                const QString line = pending.takeFirst();
                events << QStringLiteral("answered ") + line;
                channel.Feed(reply(line));
            }
        };
        screen.MeasureScreen(test::CharacterWindow(80, 25));
        screen.ClearScreen();
    }
    PasteOutcome Paste(const QString& text) {
        return SendPastedText(program, link, screen, text,
                              [this](const QString& keys) { typed << keys; });
    }
    QStringList Kept() const {
        QStringList lines;
        for (int n = 0; n < screen.History().Count(); ++n)
            lines << screen.History().Line(n, QString());
        return lines;
    }
};

TEST_F(PasteFixture, TextWithoutALineEndIsTypedAndNotWaitedFor) {
    EXPECT_EQ(Paste(QStringLiteral("1 2 + .")), PasteOutcome::Sent);
    EXPECT_EQ(channel.Written(), QByteArray("1 2 + ."));
    EXPECT_EQ(yields, 0);
    EXPECT_EQ(typed, QStringList{QStringLiteral("1 2 + .")});
    EXPECT_TRUE(screen.ComInputTimerRunning);
}

TEST_F(PasteFixture, EachLineWaitsForItsReplyBeforeTheNextGoes) {
    EXPECT_EQ(Paste(QStringLiteral(": SQ DUP * ;\n5 SQ .\r\n2 SQ")), PasteOutcome::Sent);
    EXPECT_EQ(events, (QStringList{"sent : SQ DUP * ;", "answered : SQ DUP * ;", "sent 5 SQ .",
                                   "answered 5 SQ ."}));
    EXPECT_EQ(channel.Written(), QByteArray(": SQ DUP * ;\r5 SQ .\r2 SQ"));
    // The replies are drawn on the screen as they come, and the last piece
    // is typed without a line end.
    EXPECT_EQ(Kept(), (QStringList{": SQ DUP * ; ok", "5 SQ . ok"}));
    EXPECT_EQ(screen.CurrentLineText(), QString());  // the echo of "2 SQ" waits for the timer
    EXPECT_EQ(channel.input, QByteArray("2 SQ"));
    EXPECT_EQ(typed, (QStringList{": SQ DUP * ;\r", "5 SQ .\r", "2 SQ"}));
    EXPECT_TRUE(screen.ComInputTimerRunning);  // the timer runs again
}

TEST_F(PasteFixture, AReplyWithoutThePromptIsOverWhenTheBoardFallsSilent) {
    reply = [](const QString&) { return QByteArray("\r\n"); };
    EXPECT_EQ(Paste(QStringLiteral("A\nB\n")), PasteOutcome::Sent);
    EXPECT_EQ(events, (QStringList{"sent A", "answered A", "sent B", "answered B"}));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_LT(now, 100);  // well inside the time-out
}

TEST_F(PasteFixture, AnErrorStopsTheLinesAfterIt) {
    reply = [](const QString& line) {
        return line == QStringLiteral("FOO") ? QByteArray(" ?  - not found\r\n")
                                             : QByteArray(" ok\r\n");
    };
    EXPECT_EQ(Paste(QStringLiteral("1\nFOO\n2\nrest")), PasteOutcome::BoardError);
    EXPECT_EQ(channel.Written(), QByteArray("1\rFOO\r"));
    EXPECT_EQ(Kept().last(), QStringLiteral("FOO ?  - not found"));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(PasteFixture, ASilentBoardEndsThePasteWithTheNotRespondingReport) {
    reply = [](const QString&) { return QByteArray(); };
    EXPECT_EQ(Paste(QStringLiteral("A\nB\n")), PasteOutcome::NotResponding);
    EXPECT_EQ(channel.Written(), QByteArray("A\r"));
    EXPECT_GE(now, 500);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, Link::NotRespondingText(program.settings.ComputerType));
    EXPECT_TRUE(screen.ComInputTimerRunning);
}

TEST_F(PasteFixture, F2WhileALineWaitsStopsThePaste) {
    program.yield = [this] {
        now += 1;
        RequestHalt(program);
    };
    EXPECT_EQ(Paste(QStringLiteral("A\nB\n")), PasteOutcome::Halted);
    EXPECT_EQ(channel.Written(), QByteArray("A\r"));
}

TEST_F(PasteFixture, AnEarlierHaltDoesNotStopANewPaste) {
    RequestHalt(program);
    EXPECT_EQ(Paste(QStringLiteral("A\nB\n")), PasteOutcome::Sent);
    EXPECT_EQ(channel.Written(), QByteArray("A\rB\r"));
}

TEST_F(PasteFixture, WithTheRemoteBoardUnconnectedNothingIsSentAndItSaysSoAtOnce) {
    channel.remote = true;
    channel.connected = false;
    program.settings.CommPort = QStringLiteral("COM0");
    EXPECT_EQ(Paste(QStringLiteral("A\nB\n")), PasteOutcome::NoConnection);
    EXPECT_TRUE(channel.writes.isEmpty());
    EXPECT_EQ(now, 0);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, Link::kNoConnectionText);
}

TEST_F(PasteFixture, WhatArrivedBeforeThePasteIsShownAndIsNoReply) {
    channel.Feed("old ok\r\n");
    EXPECT_EQ(Paste(QStringLiteral("NEW\n")), PasteOutcome::Sent);
    EXPECT_EQ(events, (QStringList{"sent NEW", "answered NEW"}));
    EXPECT_EQ(Kept(), (QStringList{"old ok", "NEW ok"}));
}

}  // namespace
}  // namespace kel
