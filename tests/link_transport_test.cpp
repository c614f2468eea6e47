// The channels to the board: serial ports on pseudo-terminals, the TCP client
// and its heartbeat against loopback servers, port names and switching.
#include "core/base/IniFile.h"
#include "core/base/Program.h"
#include "core/link/Connection.h"
#include "core/link/PortNames.h"
#include "core/link/SerialChannel.h"
#include "core/link/TcpChannel.h"
#include "support/LinkTestSupport.h"
#include "support/PseudoTerminal.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace kel {
namespace {

// Each test builds its own Connection on this program. The recording prompter keeps message boxes
// in a list, so tests can check their texts and nothing waits for a click.
struct ProgramFixture : ::testing::Test {
    Program program;
    test::RecordingPrompter prompter;
    ProgramFixture() {
        program.derived.WindowsFolder = test::TestHome();
        program.prompter = &prompter;
        // The connect wait gives Qt its turn through yield. If no events ran there, the sockets
        // would stay connecting and the wait would not end by itself.
        program.yield = [] { QCoreApplication::processEvents(); };
    }
    // Gives port n a device in the same settings file that Connection looks it up in, so a test
    // can put a pseudo-terminal behind a COM number. It has to run before that port is opened. A
    // failed ASSERT marks the test as failed but returns only from this helper.
    void MapPort(int n, const QString& device) {
        ASSERT_TRUE(test::MapSerialPort(program.SettingsFilePath(), n, device));
    }
};

// The cases sit at the edges of three ranges: ports 1 to 4 are ttyUSB, 5 to 8 ttyACM and 9 to 20
// ttyS, each numbered from 0. Port 20 is thus ttyS11 (20 - 9). Port 0, the remote mode, and port
// 21 have no device and give an empty string.
TEST(PortNames, DefaultDevicesForEveryPort) {
    struct Case {
        int port;
        const char* device;
    };
    for (const Case& c : {Case{1, "/dev/ttyUSB0"}, Case{4, "/dev/ttyUSB3"}, Case{5, "/dev/ttyACM0"},
                          Case{8, "/dev/ttyACM3"}, Case{9, "/dev/ttyS0"}, Case{20, "/dev/ttyS11"},
                          Case{0, ""}, Case{21, ""}})
        EXPECT_EQ(DefaultDeviceForPort(c.port), QString::fromLatin1(c.device)) << c.port;
    EXPECT_EQ(PortNumber(QStringLiteral("COM0")), 0);
    EXPECT_EQ(PortNumber(QStringLiteral("COM17")), 17);
    // A name that is no COM port gives -1 and not 0, because 0 is a valid choice: the remote
    // computer.
    EXPECT_EQ(PortNumber(QStringLiteral("LPT1")), -1);
}

TEST_F(ProgramFixture, TheSettingsFileMapsPortsToDevices) {
    MapPort(3, QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(DeviceForPort(program.SettingsFilePath(), 3), QStringLiteral("/dev/pts/77"));
    // Port 2 has no entry in the file, so the lookup falls back to the default device, ttyUSB1.
    EXPECT_EQ(DeviceForPort(program.SettingsFilePath(), 2), QStringLiteral("/dev/ttyUSB1"));
    // Other settings in the same file are not disturbed.
    program.settings.CommPort = QStringLiteral("COM3");
    // The settings go into the file that also holds the port mapping, so writing them must keep
    // entries that are not settings themselves.
    program.WriteSettings();
    EXPECT_EQ(DeviceForPort(program.SettingsFilePath(), 3), QStringLiteral("/dev/pts/77"));
}

TEST(SerialLineEvents, EventsFrom1001ShowTheLabelExceptReceiveOverflow) {
    struct Case {
        int event;
        bool shows;
    };
    // 1000 and 0 lie below the first event number and show nothing. Receive overflow is the one
    // event in this list that stays silent.
    for (const Case& c : {Case{kEventBreak, true}, Case{kEventFrame, true},
                          Case{kEventOverrun, true}, Case{kEventReceiveOverflow, false},
                          Case{kEventParity, true}, Case{kEventTransmitFull, true},
                          Case{kEventDeviceControl, true}, Case{1000, false}, Case{0, false}})
        EXPECT_EQ(ShowsSerialError(c.event), c.shows) << c.event;
    // Opening failures and a refused RTS request are no line events.
    EXPECT_EQ(LineEventForSerialError(QSerialPort::PermissionError), kNoLineEvent);
    EXPECT_EQ(LineEventForSerialError(QSerialPort::UnsupportedOperationError), kNoLineEvent);
    EXPECT_EQ(LineEventForSerialError(QSerialPort::DeviceNotFoundError), kNoLineEvent);
    EXPECT_EQ(LineEventForSerialError(QSerialPort::TimeoutError),
              kNoLineEvent);  // a zero-wait poll
    // Errors on a port already in use do count as line events. Qt reports ResourceError when a
    // device vanishes while open, such as a pulled USB adapter.
    EXPECT_TRUE(ShowsSerialError(LineEventForSerialError(QSerialPort::ReadError)));
    EXPECT_TRUE(ShowsSerialError(LineEventForSerialError(QSerialPort::WriteError)));
    EXPECT_TRUE(ShowsSerialError(LineEventForSerialError(QSerialPort::ResourceError)));
}

TEST(SerialChannel, OpensAPseudoTerminalAndMovesBytesBothWays) {
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsOpen());
    SerialChannel serial;
    serial.Configure(pty.Device(), QStringLiteral("9600"));
    ASSERT_TRUE(serial.Open());  // the refused RTS request does not stop it
    EXPECT_TRUE(serial.IsConnected());
    EXPECT_EQ(serial.BaudRate(), 9600);

    serial.Write("WORDS\r");
    EXPECT_EQ(pty.Receive(6), QByteArray("WORDS\r"));

    // The length is given because the data starts with a zero byte: built from the bare literal,
    // the array would end there and be empty. The 8 bytes are three binary ones, a space, two
    // letters, CR and LF.
    const QByteArray binary("\x00\xff\x80 ok\r\n", 8);
    ASSERT_TRUE(pty.Send(binary));
    // Bytes arrive some time after Send returns, so the test polls the count before it reads.
    // Reading at once could return only part of them.
    ASSERT_TRUE(test::RunUntil([&] { return serial.InputCount() >= binary.size(); }));
    EXPECT_EQ(serial.ReadInput(), binary);  // bytes, unchanged
    EXPECT_EQ(serial.InputCount(), 0);

    ASSERT_TRUE(pty.Send("stale"));
    // All five bytes must have arrived before the discard. Otherwise late ones could turn up after
    // it and the count of 0 would depend on timing.
    ASSERT_TRUE(test::RunUntil([&] { return serial.InputCount() >= 5; }));
    serial.DiscardInput();
    EXPECT_EQ(serial.InputCount(), 0);

    serial.SetBaudRate(QStringLiteral("38400"));
    EXPECT_EQ(serial.BaudRate(), 38400);  // the open port changes speed at once
}

// After a failed Open the channel can still be called: writes are dropped and reads come back
// empty, so a caller needs no check before each call.
TEST(SerialChannel, APortThatCannotBeOpenedActsAsASilentBoard) {
    SerialChannel serial;
    serial.Configure(QStringLiteral("/nonexistent/ttyKEL"), QStringLiteral("9600"));
    EXPECT_FALSE(serial.Open());
    EXPECT_FALSE(serial.IsConnected());
    serial.Write("ignored");
    EXPECT_EQ(serial.InputCount(), 0);
    EXPECT_TRUE(serial.ReadInput().isEmpty());
    serial.DiscardInput();
}

TEST_F(ProgramFixture, SelectingCom3WhileCom1IsOpenClosesCom1AndChecksOnlyCom3) {
    test::PseudoTerminal com1, com3;
    ASSERT_TRUE(com1.IsOpen() && com3.IsOpen());
    MapPort(1, com1.Device());
    MapPort(3, com3.Device());
    Connection connection(program);
    QList<int> checks;
    int clears = 0;
    // The callbacks are set before the first opening, so the lists and counts include what
    // OpenForTerminal reports.
    connection.onCheckedPortChanged = [&](int port) { checks << port; };
    connection.clearScreen = [&] { ++clears; };

    program.settings.CommPort = QStringLiteral("COM1");
    connection.OpenForTerminal();
    EXPECT_EQ(connection.CheckedPort(), 1);
    EXPECT_EQ(connection.serial().Device(), com1.Device());
    connection.Write("a");
    EXPECT_EQ(com1.Receive(1), QByteArray("a"));

    // Only the checks are cleared here. The clears counter runs on, so the 2 expected below covers
    // the opening of COM1 and the change to COM3 together.
    checks.clear();
    connection.SelectPort(3);
    // First -1 takes the check mark off the old port, then 3 sets the new one, so two ports are
    // not checked at the same time.
    EXPECT_EQ(checks, (QList<int>{-1, 3}));
    EXPECT_EQ(connection.CheckedPort(), 3);
    EXPECT_EQ(program.settings.CommPort, QStringLiteral("COM3"));
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(connection.serial().Device(), com3.Device());
    connection.Write("b");
    EXPECT_EQ(com3.Receive(1), QByteArray("b"));
    // COM1 must get nothing after the switch. No byte is expected, so the call gets its own limit
    // for the wait.
    EXPECT_TRUE(com1.Receive(1, 200).isEmpty());
    // The choice is stored in the settings file at once.
    IniFile ini;
    ini.Load(program.SettingsFilePath());
    EXPECT_EQ(
        ini.Value(QStringLiteral("Parameters"), QStringLiteral("Communications port")).trimmed(),
        QStringLiteral("COM3"));
}

// What the line held before the port opened (noise, output of the board
// from before) is dropped at the opening, so no wait takes it for a reply.
TEST_F(ProgramFixture, InputWaitingWhenAPortOpensIsDropped) {
    test::PseudoTerminal com1;
    ASSERT_TRUE(com1.IsOpen());
    MapPort(1, com1.Device());
    ASSERT_TRUE(com1.SendBeforeTheProgramOpens("stale ok\r\n"));
    Connection connection(program);
    program.settings.CommPort = QStringLiteral("COM1");
    connection.OpenSerialPort();
    ASSERT_TRUE(connection.IsConnected());
    EXPECT_EQ(connection.InputCount(), 0);
    // The drop happens once, at the opening. Bytes that come later must get through, or real
    // answers would be lost as well.
    ASSERT_TRUE(com1.Send("fresh"));
    EXPECT_TRUE(test::RunUntil([&] { return connection.InputCount() >= 5; }));
    EXPECT_EQ(connection.ReadInput(), QByteArray("fresh"));
}

TEST_F(ProgramFixture, AnUnopenablePortIsCheckedAndNeverAnswers) {
    MapPort(2, QStringLiteral("/nonexistent/ttyKEL"));
    Connection connection(program);
    connection.SelectPort(2);
    // The check mark follows the user's choice, not the state of the line: port 2 is checked
    // although it did not open. Only IsConnected tells the two apart, and no message box appears
    // at this point.
    EXPECT_EQ(connection.CheckedPort(), 2);
    EXPECT_FALSE(connection.IsConnected());
    connection.Write("x");
    EXPECT_EQ(connection.InputCount(), 0);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

// Remote mode at terminal creation connects to the stored address with the
// usual progress, as Connect does; a closed client could only be waited on.
TEST_F(ProgramFixture, RemoteModeAtTerminalCreationConnectsToTheStoredAddress) {
    test::LoopbackBoard board;
    ASSERT_TRUE(board.Listen());
    program.settings.CommPort = QStringLiteral("COM0");
    program.settings.RemoteAddress = QStringLiteral("127.0.0.1");
    program.settings.RemotePort = QString::number(board.server.serverPort());
    Connection connection(program);
    // The test board listens for the heartbeat on a free port of its own, so the number must be
    // set before the connection starts.
    connection.tcp().SetHeartbeatPort(board.heartbeat.serverPort());
    QStringList titles;
    connection.remoteTitle = [&](const QString& t) { titles << t; };
    connection.OpenForTerminal();
    EXPECT_EQ(connection.CheckedPort(), 0);
    EXPECT_TRUE(connection.IsRemote());
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_TRUE(connection.tcp().HeartbeatConnected());
    // How many progress titles appear depends on how long the connection takes, so only the first
    // and the last are fixed.
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.first(), QStringLiteral("Trying to connect . "));
    EXPECT_EQ(titles.last(), QStringLiteral("Remote KEL computer - connected"));
}

TEST_F(ProgramFixture, SelectingRemoteConnectsBothSocketsWithProgressInTheTitle) {
    test::PseudoTerminal com1;
    MapPort(1, com1.Device());
    test::LoopbackBoard board;
    ASSERT_TRUE(board.Listen());
    Connection connection(program);
    connection.tcp().SetHeartbeatPort(board.heartbeat.serverPort());
    QStringList titles;
    connection.remoteTitle = [&](const QString& t) { titles << t; };
    program.settings.CommPort = QStringLiteral("COM1");
    // COM1 is opened first so that the change to remote has an open serial port to close.
    connection.OpenForTerminal();
    program.settings.RemoteAddress = QStringLiteral("127.0.0.1");
    program.settings.RemotePort = QString::number(board.server.serverPort());

    connection.SelectPort(0);
    EXPECT_EQ(program.settings.CommPort, QStringLiteral("COM0"));
    EXPECT_FALSE(connection.serial().IsConnected());  // COM1 closed
    EXPECT_EQ(connection.CheckedPort(), 0);
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.first(), QStringLiteral("Trying to connect . "));
    // The loop leaves out the last title, which reports the result. The dots follow i % 4 + 1:
    // title 0 has one dot, title 3 has four and title 4 has one again.
    for (int i = 0; i + 1 < titles.size(); ++i)
        EXPECT_EQ(titles[i], Connection::TryingToConnectTitle(i % 4 + 1));
    EXPECT_EQ(titles.last(), QStringLiteral("Remote KEL computer - connected"));
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_TRUE(connection.tcp().HeartbeatConnected());
    // One box for two sockets: a heartbeat that connects is not announced, only the client is.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Connected to IP address 127.0.0.1, port %1")
                                          .arg(board.server.serverPort()));
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);

    // Bytes both ways through the client.
    ASSERT_TRUE(test::RunUntil([&] { return board.peer() != nullptr; }));
    // The wait above is needed because the client can count as connected before the server has
    // taken the connection, and until then peer() is null.
    connection.Write("1 .\r");
    ASSERT_TRUE(test::RunUntil([&] { return board.peer()->bytesAvailable() >= 4; }));
    EXPECT_EQ(board.peer()->readAll(), QByteArray("1 .\r"));
    board.peer()->write("1 . 1  ok\r\n");
    board.peer()->flush();
    // The answer is 11 bytes with its two spaces before ok and the CR LF. Waiting for all of them
    // keeps the read from returning a part.
    ASSERT_TRUE(test::RunUntil([&] { return connection.InputCount() >= 11; }));
    EXPECT_EQ(connection.ReadInput(), QByteArray("1 . 1  ok\r\n"));

    connection.CloseChannel();
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.InputCount(), 0);
}

// A slow connection: the dots of the title grow to four and start again
// with one. The sockets are held connecting for six rounds by letting no
// events run in them; then the events run and the connection completes.
TEST_F(ProgramFixture, TheConnectProgressGoesFromFourDotsBackToOne) {
    test::LoopbackBoard board;
    ASSERT_TRUE(board.Listen());
    Connection connection(program);
    connection.tcp().SetHeartbeatPort(board.heartbeat.serverPort());
    program.settings.RemoteAddress = QStringLiteral("127.0.0.1");
    program.settings.RemotePort = QString::number(board.server.serverPort());
    QStringList titles;
    connection.remoteTitle = [&](const QString& t) { titles << t; };
    int rounds = 0;
    program.yield = [&] {
        // Rounds 1 to 6 return without running events, so the sockets cannot finish. From round 7
        // on the events run and the connection can complete.
        if (++rounds > 6) QCoreApplication::processEvents();
    };
    // Replaces the real pause between rounds, so the loop runs without delay.
    connection.pause = [&](double) {
        // A guard against a hung test: a connection that never completes
        // is given up.
        if (rounds > 10000) connection.tcp().Close();
    };
    connection.ConnectRemote();
    ASSERT_TRUE(connection.IsConnected());
    ASSERT_GE(titles.size(), 7);
    // Only the six held rounds have a known outcome. Later progress titles depend on how many
    // rounds the sockets still need, so they are not compared.
    const QStringList first(titles.begin(), titles.begin() + 6);
    EXPECT_EQ(first, (QStringList{"Trying to connect . ", "Trying to connect . . ",
                                  "Trying to connect . . . ", "Trying to connect . . . . ",
                                  "Trying to connect . ", "Trying to connect . . "}));
    EXPECT_EQ(titles.last(), QStringLiteral("Remote KEL computer - connected"));
}

TEST_F(ProgramFixture, ARefusedConnectionShowsTheConnectionErrorText) {
    const quint16 port = test::RefusedPort();
    // The heartbeat has a real listener, so the client's failure is the only possible cause of the
    // one expected box.
    QTcpServer heartbeat;
    ASSERT_TRUE(heartbeat.listen(QHostAddress::LocalHost, 0));
    program.settings.RemoteAddress = QStringLiteral("127.0.0.1");
    program.settings.RemotePort = QString::number(port);
    Connection connection(program);
    connection.tcp().SetHeartbeatPort(heartbeat.serverPort());
    QString lastTitle;
    connection.remoteTitle = [&](const QString& t) { lastTitle = t; };
    connection.SelectPort(0);
    EXPECT_EQ(lastTitle, QStringLiteral("Remote KEL computer - not connected"));
    ASSERT_EQ(prompter.boxes.size(), 1);
    const auto& box = prompter.boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("KEL-PC for Windows"));
    EXPECT_EQ(box.icon, PromptIcon::Exclamation);
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("TCP/IP connection error\n\nFailed when trying to connect to IP address "
                       "127.0.0.1, port %1.\n")
            .arg(port)))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QLatin1Char('\n')));
    // The system words the reason, so the test checks only that there is one. With an empty reason
    // the text would be exactly this string, ending in two newlines; a longer text must carry a
    // message between them.
    EXPECT_GT(box.text.size(), QStringLiteral("TCP/IP connection error\n\nFailed when trying to "
                                              "connect to IP address 127.0.0.1, port %1.\n\n")
                                   .arg(port)
                                   .size());
    EXPECT_FALSE(connection.IsConnected());
    // Nothing goes out and nothing comes in; the program goes on.
    connection.Write("x");
    EXPECT_EQ(connection.InputCount(), 0);
}

TEST_F(ProgramFixture, ARefusedHeartbeatShowsItsOwnText) {
    test::LoopbackBoard board;
    ASSERT_TRUE(board.Listen());
    program.settings.RemoteAddress = QStringLiteral("127.0.0.1");
    program.settings.RemotePort = QString::number(board.server.serverPort());
    Connection connection(program);
    connection.tcp().SetHeartbeatPort(test::RefusedPort());
    connection.SelectPort(0);
    QStringList texts = prompter.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join("|").toStdString();
    // The two sockets finish in no fixed order, so the boxes may come either way round. If the
    // first text is the Connected one, the heartbeat's is at 1 and the other at 1 - 1 = 0.
    const int heartbeatBox = texts[0].startsWith(QStringLiteral("Connected")) ? 1 : 0;
    EXPECT_TRUE(texts[heartbeatBox].startsWith(QStringLiteral(
        "TCP/IP connection error\n\nFailed when trying to connect heartbeat port.\n")));
    EXPECT_EQ(texts[1 - heartbeatBox],
              TcpChannel::ConnectedText(QStringLiteral("127.0.0.1"), board.server.serverPort()));
    EXPECT_TRUE(connection.IsConnected());  // the client stands on its own
    EXPECT_FALSE(connection.tcp().HeartbeatConnected());
}

// The texts are built without a socket, so they can be compared in full here. The reason stands on
// a line of its own and a newline closes the text.
TEST(TcpChannel, MessageTexts) {
    EXPECT_EQ(TcpChannel::ClientErrorText(QStringLiteral("10.0.0.9"), 4000,
                                          QStringLiteral("Connection refused")),
              QStringLiteral("TCP/IP connection error\n\nFailed when trying to connect to IP "
                             "address 10.0.0.9, port 4000.\nConnection refused\n"));
    EXPECT_EQ(TcpChannel::HeartbeatErrorText(QStringLiteral("Host unreachable")),
              QStringLiteral("TCP/IP connection error\n\nFailed when trying to connect heartbeat "
                             "port.\nHost unreachable\n"));
}

}  // namespace
}  // namespace kel
