// The link's one receive buffer: bytes stay until a reader takes them, lines
// come out whole whatever the reads were, and each reader (the answer wait,
// the terminal) leaves what it does not want for the next.
#include "core/base/Program.h"
#include "support/FakeChannel.h"
#include "core/link/Link.h"
#include "core/link/ReceiveBuffer.h"
#include "core/link/TerminalScreen.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

using namespace kel;

TEST(ReceiveBuffer, LinesComeOutWholeWhateverTheReads) {
    FakeChannel channel;
    ReceiveBuffer input(&channel);
    qint64 now = 100;
    input.ticks = [&] { return now; };
    QByteArray line;
    EXPECT_EQ(input.LastArrival(), -1);

    // A line split over three reads.
    channel.Feed("ONE o");
    EXPECT_EQ(input.Fill(), 5);
    EXPECT_FALSE(input.TakeLine(&line));
    channel.Feed("k\r");
    now = 104;
    input.Fill();
    EXPECT_FALSE(input.HasLine());
    channel.Feed("\nTW");
    input.Fill();
    EXPECT_EQ(input.LastArrival(), 104);
    ASSERT_TRUE(input.TakeLine(&line));
    EXPECT_EQ(line, QByteArray("ONE ok\r\n"));
    // The start of the next line stays.
    EXPECT_EQ(input.Peek(), QByteArray("TW"));

    // Several lines in one read come out one by one.
    channel.Feed("O ok\r\nA\r\nB ok\r\nrest");
    input.Fill();
    QList<QByteArray> lines;
    while (input.TakeLine(&line)) lines << line;
    EXPECT_EQ(lines, (QList<QByteArray>{"TWO ok\r\n", "A\r\n", "B ok\r\n"}));
    EXPECT_EQ(input.Take(2), QByteArray("re"));
    EXPECT_EQ(input.ReadInput(), QByteArray("st"));
    EXPECT_TRUE(input.IsEmpty());

    channel.Feed("x");
    input.Fill();
    channel.Feed("y");
    input.Discard();
    EXPECT_TRUE(input.IsEmpty());
    EXPECT_EQ(channel.InputCount(), 0);
    EXPECT_EQ(input.Fill(), 0);
}

TEST(ReceiveBuffer, WritesAndStateGoToTheChannelBehindIt) {
    FakeChannel channel;
    channel.remote = true;
    ReceiveBuffer input(&channel);
    input.Write("abc");
    EXPECT_EQ(channel.Written(), QByteArray("abc"));
    EXPECT_TRUE(input.IsRemote());
    EXPECT_TRUE(input.IsConnected());
    input.Close();
    EXPECT_FALSE(input.IsConnected());
    EXPECT_TRUE(input.Open());
    ReceiveBuffer none;
    EXPECT_EQ(none.InputCount(), 0);
    EXPECT_FALSE(none.IsConnected());
    none.Write("lost");  // nowhere to go, and no crash
    EXPECT_FALSE(none.WaitForInput(5));
}

TEST(ReceiveBuffer, TheAnswerWaitLeavesTheLineBegunAfterItForTheTerminal) {
    test::RecordingPrompter prompter;
    Program program;
    program.prompter = &prompter;
    program.settings.Timeout = QStringLiteral("50");
    FakeChannel channel;
    TerminalScreen screen;
    Link link(program, &channel, &screen);
    qint64 now = 0;
    link.ticks = [&] { return ++now; };
    // The board answers and goes on printing in the same read.
    channel.Feed("HALT ok\r\nMORE\r\nLA");
    EXPECT_TRUE(link.WaitForAnswer());
    EXPECT_EQ(link.Input().Peek(), QByteArray("LA"));
    channel.Feed("TE\r\n");
    // The terminal reads through the buffer and draws what is left.
    screen.ShowReceived(link.Input());
    EXPECT_TRUE(screen.ScreenLine(screen.ScreenRow() - 1).startsWith(QLatin1String("LATE")));
    EXPECT_TRUE(link.Input().IsEmpty());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // Without a mark the wait times out and keeps the bytes for the terminal.
    channel.Feed("no end");
    EXPECT_FALSE(link.WaitForAnswer());
    EXPECT_EQ(link.Input().Peek(), QByteArray("no end"));
    link.DiscardInput();
    EXPECT_TRUE(link.Input().IsEmpty());
}
