// kelsim as a program: its pseudo-terminal and loopback TCP links, the
// heartbeat listener and the fault switches, driven as the PC drives them.
#include "TestBuildPaths.h"
#include "sim/Options.h"
#include "sim/SimProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

using kel::sim::SimProcess;

namespace {

// One end of a link to the board, read with a deadline.
class Client {
public:
    virtual ~Client() = default;
    virtual void Write(const std::string& bytes) = 0;
    // Whatever arrives within waitMs (returns early once `until` is seen, or
    // when the link has closed).
    std::string Read(int waitMs, const std::string& until) {
        std::string got;
        reads = 0;
        QElapsedTimer clock;
        clock.start();
        // The deadline is looked at between reads. Each ReadSome waits about 10 ms at most, so
        // Read can overrun waitMs by a little, and a quiet link does not make the loop spin.
        while (clock.elapsed() < waitMs) {
            const std::string chunk = ReadSome();
            if (!chunk.empty()) {
                got += chunk;
                ++reads;
            }
            // The search covers everything received so far, not just the last chunk, so a marker
            // split over two reads is still found. An empty `until` never matches here: Read(300,
            // "") listens for the full 300 ms, which is how the tests show that nothing more
            // comes.
            if (!until.empty() && got.find(until) != std::string::npos) break;
            // Checked after the read, so bytes that arrived together with the close are already in
            // `got`.
            if (!StillOpen()) break;
        }
        return got;
    }
    // Counts the separate reads that delivered data during the last Read.
    int reads = 0;

    // The caller puts the carriage return into `line` itself. The default marker fits because a
    // normal reply ends in CR LF and the echo of the line holds no line feed. If the marker does
    // not come within 3 seconds, whatever did arrive is returned, and the caller's comparison
    // shows it.
    std::string Exchange(const std::string& line, const std::string& until = "\n") {
        Write(line);
        return Read(3000, until);
    }

protected:
    // What one read delivers within a few milliseconds; empty when nothing came.
    virtual std::string ReadSome() = 0;
    // A client that does not override this cannot report a closed link, so its Read runs on to the
    // marker or the deadline.
    virtual bool StillOpen() const { return true; }
};

class PtyClient : public Client {
public:
    explicit PtyClient(const QString& path) {
        // O_NOCTTY keeps the board's terminal from becoming the controlling terminal of the test
        // process.
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd_ >= 0) {
            termios t{};
            tcgetattr(fd_, &t);
            // Raw mode hands over the board's bytes unchanged. With the usual terminal settings,
            // CR would be read as LF, input would be held back until a line is complete, and the
            // board's own output would be echoed back to it as if typed.
            cfmakeraw(&t);
            tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~PtyClient() override {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Open() const { return fd_ >= 0; }
    void Write(const std::string& bytes) override {
        // A failed ASSERT returns from Write only. The test is marked as failed, but the caller
        // carries on to its Read.
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

protected:
    std::string ReadSome() override {
        pollfd p{fd_, POLLIN, 0};
        // A hang-up without data sets no POLLIN and gives an empty result, just as a timeout does.
        if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
            char buffer[512];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
        }
        return {};
    }

private:
    int fd_ = -1;
};

class TcpClient : public Client {
public:
    // Waits up to 3 seconds for the connection. A failure is not reported here; it shows through
    // Connected().
    explicit TcpClient(int port) {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        socket_.waitForConnected(3000);
    }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    bool WaitForDisconnect(int ms) {
        // The close may already have been noticed during an earlier Read. Qt's waitForDisconnected
        // returns false on a socket that is already unconnected, so that case has to be answered
        // first.
        if (socket_.state() == QAbstractSocket::UnconnectedState) return true;
        return socket_.waitForDisconnected(ms);
    }
    void Write(const std::string& bytes) override {
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket_.waitForBytesWritten(1000);
    }

protected:
    std::string ReadSome() override {
        // Bytes already buffered, for instance while Write was waiting, are taken first.
        // waitForReadyRead waits for new data and would not report them.
        if (socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(10)) {
            const QByteArray data = socket_.readAll();
            return std::string(data.constData(), static_cast<std::size_t>(data.size()));
        }
        return {};
    }
    bool StillOpen() const override { return socket_.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket socket_;
};

// Port 0 lets the system pick free ports for the board and the heartbeat, so tests running side by
// side do not collide. The chosen numbers are read back through TcpPort() and HeartbeatPort().
QStringList TcpArgs(QStringList extra = {}) {
    QStringList args{QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--heartbeat"),
                     QStringLiteral("0")};
    return args + extra;
}

}  // namespace

TEST(SimLink, HelpNamesEverySwitch) {
    QProcess p;
    p.start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const char* option : {"--board", "--pty", "--tcp", "--heartbeat", "--silent", "--cr-only",
                               "--min-gap", "--baud", "--close-after", "4810ANS", "7731Fig"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

// One case for each kind of refusal: a switch that does not exist, a board name that does not
// exist, and a port that is not a number. The program has to end by itself within 5 seconds
// instead of starting a board.
TEST(SimLink, RejectsUnknownSwitchAndBoard) {
    for (const QStringList& args : {QStringList{QStringLiteral("--frobnicate")},
                                    QStringList{QStringLiteral("--board"), QStringLiteral("9999")},
                                    QStringList{QStringLiteral("--tcp"), QStringLiteral("port")}}) {
        QProcess p;
        p.start(QStringLiteral(KELSIM_EXE), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_NE(p.exitCode(), 0) << args.join(' ').toStdString();
    }
}

TEST(SimLink, OptionsDefaults) {
    std::string error;
    const auto tcp = kel::sim::ParseOptions({"--tcp"}, &error);
    ASSERT_TRUE(tcp);
    EXPECT_EQ(tcp->tcpPort, 4000);
    EXPECT_EQ(tcp->heartbeatPort, 5300);
    EXPECT_FALSE(tcp->pty);
    // With no link named, the pseudo-terminal is chosen, and no heartbeat port is set, unlike the
    // TCP case above.
    const auto none = kel::sim::ParseOptions({}, &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->pty);
    EXPECT_FALSE(none->heartbeatPort);
    // The board name is given in lower case here and still selects Kel7731Fig.
    const auto faults =
        kel::sim::ParseOptions({"--board", "7731fig", "--pty", "/tmp/x", "--silent", "--cr-only",
                                "--min-gap", "5", "--baud", "9600", "--close-after", "3"},
                               &error);
    ASSERT_TRUE(faults);
    EXPECT_EQ(faults->board, kel::sim::BoardType::Kel7731Fig);
    EXPECT_EQ(faults->ptyLink, "/tmp/x");
    EXPECT_TRUE(faults->silent && faults->crOnly);
    EXPECT_EQ(faults->minGapMs, 5);
    EXPECT_EQ(faults->baud, 9600);
    EXPECT_EQ(faults->closeAfterLines, 3);
    // Each of these switches is accepted alone, so it is the pair of links that is refused.
    EXPECT_FALSE(kel::sim::ParseOptions({"--pty", "--tcp", "0"}, &error));
    EXPECT_FALSE(kel::sim::ParseOptions({"--min-gap", "soon"}, &error));
    // The value of --pty and --tcp may be left out; a word no option takes is refused.
    const auto tcpZero = kel::sim::ParseOptions({"--tcp", "0", "--silent"}, &error);
    ASSERT_TRUE(tcpZero);
    EXPECT_EQ(tcpZero->tcpPort, 0);
    EXPECT_TRUE(tcpZero->silent);
    // A following switch is not taken as the value of --pty, so the link name stays empty.
    const auto link = kel::sim::ParseOptions({"--pty", "--silent"}, &error);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->ptyLink, "");
    EXPECT_FALSE(kel::sim::ParseOptions({"--pty", "/tmp/x", "/tmp/y"}, &error));
    EXPECT_FALSE(kel::sim::ParseOptions({"stray"}, &error));
    EXPECT_FALSE(kel::sim::ParseOptions({"--tcp", "port"}, &error));
    EXPECT_FALSE(kel::sim::ParseOptions({"--flash", ""}, &error));
    const auto version = kel::sim::ParseOptions({"--version"}, &error);
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->version);
}

TEST(SimLink, SerialPortOpensThePseudoTerminalAsTheProgramDoes) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}));
    QSerialPort port;
    port.setPortName(sim.PtyPath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.setBaudRate(9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.write("2 3 * .\r");
    port.waitForBytesWritten(1000);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // No event loop runs in this test, so the port is moved along by the waitFor calls. The loop
    // ends at the line feed or after 3 seconds, and a partial reply then shows in the comparison.
    while (!got.contains('\n') && clock.elapsed() < 3000) {
        if (port.waitForReadyRead(50)) got += port.readAll();
    }
    EXPECT_EQ(got, QByteArray("2 3 * . 6  ok\r\n"));
}

TEST(SimLink, PseudoTerminalEchoesAndAnswers) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
        << sim.Problem().toStdString();
    ASSERT_TRUE(sim.PtyPath().startsWith(QLatin1String("/dev/pts/")));
    PtyClient pc(sim.PtyPath());
    ASSERT_TRUE(pc.Open());
    // The reply is the echoed line, a space in place of the carriage return, "3 " from the dot
    // word, then " ok" and CR LF. That is why two spaces stand before ok.
    EXPECT_EQ(pc.Exchange("1 2 + .\r"), "1 2 + . 3  ok\r\n");
    EXPECT_EQ(pc.Exchange("1 2 FOO\r"), "1 2 FOO FOO ?  - not found\r\n");
    EXPECT_EQ(pc.Exchange(": BAR 1 ;\r"), ": BAR 1 ;  ok\r\n");
    const std::string again = pc.Exchange(": BAR 2 ;\r");
    EXPECT_NE(again.find("BAR NOT UNIQUE"), std::string::npos) << again;
    // The echo of this query is 25 characters plus one space, so the address starts at index 26.
    // Both definitions of BAR take up room, since redefining a word keeps the old one: 2 times 14
    // is 28, hex 1C, above the start at 8800.
    const std::string here = pc.Exchange("BASE @ HEX HERE U. BASE !\r");
    // substr throws when its start lies beyond the end of the string, so a reply that is too short
    // has to stop the test here.
    ASSERT_GE(here.size(), 30u);
    // Each BAR: name field 4, link 2, code field 2, body (LIT) 1 EXIT 6 = 14 bytes.
    EXPECT_EQ(here.substr(26, 4), "881C") << here;
    // COLD empties the dictionary: HERE is back at the start, BAR is gone.
    EXPECT_EQ(pc.Exchange("COLD\r"), "COLD  ok\r\n");
    EXPECT_EQ(pc.Exchange("BASE @ HEX HERE U. BASE !\r").substr(26, 4), "8800");
    EXPECT_EQ(pc.Exchange("BAR\r"), "BAR BAR ?  - not found\r\n");
}

TEST(SimLink, PseudoTerminalLinkIsMadeAndRemoved) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("kelboard"));
    {
        // The inner block ends the client first and then the board, so the check below runs after
        // the board is gone.
        SimProcess sim;
        ASSERT_TRUE(sim.Start(
            QStringLiteral(KELSIM_EXE),
            {QStringLiteral("--board"), QStringLiteral("7731Fig"), QStringLiteral("--pty"), link}));
        PtyClient pc(link);
        ASSERT_TRUE(pc.Open());
        const std::string here = pc.Exchange("BASE @ HEX HERE U. BASE !\r");
        ASSERT_GE(here.size(), 30u);
        EXPECT_EQ(here.substr(26, 4), "8000");
    }
    struct stat st {};
    // lstat looks at the link itself. stat would follow it, fail on a link whose terminal has
    // gone, and so miss one that was left behind.
    EXPECT_NE(::lstat(link.toLocal8Bit().constData(), &st), 0) << "link left behind";
}

TEST(SimLink, TcpAnswersWithHeartbeatOpen) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), TcpArgs()));
    ASSERT_GT(sim.TcpPort(), 0);
    ASSERT_GT(sim.HeartbeatPort(), 0);
    QTcpSocket heartbeat;
    heartbeat.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(sim.HeartbeatPort()));
    ASSERT_TRUE(heartbeat.waitForConnected(3000));
    // Text on the heartbeat connection must not enter the dialogue. The exact comparisons below
    // would show it if it did.
    heartbeat.write("ignored\r");
    TcpClient pc(sim.TcpPort());
    ASSERT_TRUE(pc.Connected());
    // The sum is hex 8000, which is negative as a signed 16-bit number; U. prints it unsigned. It
    // also takes the value off the stack, so the DROP that follows finds nothing.
    EXPECT_EQ(pc.Exchange("HEX 7FFF 1+ U.\r"), "HEX 7FFF 1+ U. 8000  ok\r\n");
    EXPECT_EQ(pc.Exchange("DROP\r"), "DROP DROP ?  - stack empty\r\n");
    EXPECT_EQ(heartbeat.state(), QAbstractSocket::ConnectedState);
}

TEST(SimLink, StopSequenceAbandonsLineOverTcp) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), TcpArgs()));
    TcpClient pc(sim.TcpPort());
    // A running endless loop is stopped, then the lone CR gets a fresh prompt.
    pc.Write(": SPIN BEGIN AGAIN ; SPIN\r");
    // Takes in the echo of the SPIN line, so that the reply to the stop sequence is read on its
    // own.
    pc.Read(300, "");
    const std::string stop = pc.Exchange(std::string("\x03\x11\x1b ;\r", 6));
    EXPECT_EQ(stop.find("?  -"), std::string::npos) << stop;
    EXPECT_EQ(stop.back(), '\n');
    EXPECT_EQ(pc.Exchange("\r"), "  ok\r\n");
    EXPECT_EQ(pc.Exchange("7 .\r"), "7 . 7  ok\r\n");
}

TEST(SimLink, SilentBoardSendsNothing) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), TcpArgs({QStringLiteral("--silent")})));
    TcpClient pc(sim.TcpPort());
    // Without this check, a connection that was never made would pass for a silent board.
    ASSERT_TRUE(pc.Connected());
    pc.Write("1 2 + .\r");
    EXPECT_EQ(pc.Read(300, ""), "");
}

TEST(SimLink, CrOnlyRepliesHaveNoLineFeed) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE),
                          {QStringLiteral("--pty"), QStringLiteral("--cr-only")}));
    PtyClient pc(sim.PtyPath());
    // The marker is the bare carriage return after ok. The default line feed does not come in this
    // mode, and Exchange would wait out its 3 seconds.
    EXPECT_EQ(pc.Exchange("1 2 + .\r", " ok\r"), "1 2 + . 3  ok\r");
    // Catches a line feed that arrives late, after the reply has already been matched.
    EXPECT_EQ(pc.Read(200, ""), "");
}

// Whether process `pid` still runs (a zombie that only waits to be reaped
// has ended).
bool ProcessRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    // The state letter comes after the command name, which stands in parentheses and may itself
    // contain spaces or a closing parenthesis, so the last one is searched for. In "123 (kelsim) S
    // 1" it is at index 11, and the state is two further on, at 13.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && close + 2 < text.size() && text[close + 2] != 'Z';
}

TEST(SimLink, TheBoardEndsWithTheProgramThatStartedIt) {
    const char* kRole = "KELSIM_STARTER_ROLE";
    // This test plays two parts. The outer run starts the same test program again with the
    // variable set, and that second process takes this branch. Without the variable the second
    // process would start a third, and so on.
    if (qEnvironmentVariableIsSet(kRole)) {
        // The starter: a board, its process id, and a death without clean-up.
        SimProcess sim;
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}));
        std::printf("KELSIM %lld\n", static_cast<long long>(sim.ProcessId()));
        // SIGKILL discards whatever is still in the output buffer, and output to a pipe is not
        // flushed at each newline, so the process id would be lost. The same signal keeps the
        // destructor of `sim` from running and ending the board in the ordinary way.
        std::fflush(stdout);
        ::kill(::getpid(), SIGKILL);
    }
    QProcess starter;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRole), QStringLiteral("1"));
    starter.setProcessEnvironment(environment);
    starter.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SimLink.TheBoardEndsWithTheProgramThatStartedIt")});
    ASSERT_TRUE(starter.waitForFinished(30000));
    // Shows that the starter died by the signal. Had its ASSERT failed, it would have gone on past
    // the branch or left with an ordinary exit code.
    EXPECT_EQ(starter.exitStatus(), QProcess::CrashExit);
    const QString out = QString::fromLocal8Bit(starter.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("KELSIM "));
    ASSERT_GE(at, 0) << out.toStdString();
    // The line sits among the test framework's own output. "KELSIM " is 7 characters long, and the
    // number runs from there to the end of the line.
    const qint64 pid = out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    // A guard against a hung test, not a measure: the board goes at once.
    QElapsedTimer clock;
    clock.start();
    while (ProcessRuns(pid) && clock.elapsed() < 20000) QThread::msleep(10);
    EXPECT_FALSE(ProcessRuns(pid));
    // Keeps a failed run from leaving a board behind.
    if (ProcessRuns(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

TEST(SimLink, MinimumGapDropsCharactersOfABurst) {
    SimProcess sim;
    ASSERT_TRUE(
        sim.Start(QStringLiteral(KELSIM_EXE),
                  {QStringLiteral("--pty"), QStringLiteral("--min-gap"), QStringLiteral("20")}));
    PtyClient pc(sim.PtyPath());
    // Sent in one write, only the first character survives (the rest would
    // show in the answers below).
    pc.Write("12 .\r");
    // Read returns as soon as the 1 is seen. Any later echo of the burst stays unread and would
    // spoil the comparison of `answers`.
    EXPECT_EQ(pc.Read(10000, "1"), "1");
    // Paced slower than the gap, every character arrives. Each one goes only
    // after the board has answered the one before, and 60 ms later: however
    // late the board is scheduled on a loaded machine, it cannot take two at once.
    std::string answers;
    // The leading carriage return ends the line that holds just the surviving 1, which gives "
    // ok" and CR LF. The 1 stays on the stack, and the next line prints its own 5.
    for (char c : std::string("\r5 .\r")) {
        QThread::msleep(60);
        pc.Write(std::string(1, c));
        // Each character is awaited through its own echo. A carriage return is not echoed as such,
        // so there the line feed that ends the answer is awaited.
        answers += pc.Read(10000, c == '\r' ? std::string("\n") : std::string(1, c));
    }
    EXPECT_EQ(answers, "  ok\r\n5 . 5  ok\r\n");
}

TEST(SimLink, BaudRateSpreadsTheReplyOverTime) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE),
                          TcpArgs({QStringLiteral("--baud"), QStringLiteral("2000")})));
    TcpClient pc(sim.TcpPort());
    QElapsedTimer clock;
    // Started before the line is sent, so the time measured covers the whole reply.
    clock.start();
    const std::string reply = pc.Exchange("1 2 + .\r");
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(reply, "1 2 + . 3  ok\r\n");
    // The 15 characters sent back take 5 ms each: the reply cannot come faster.
    EXPECT_GE(elapsed, 15 * 5 * 9 / 10);
    // The elapsed time alone would also fit a reply held back and then sent in one piece. Several
    // separate reads show that it came spread out.
    EXPECT_GT(pc.reads, 3);
}

TEST(SimLink, CloseAfterLinesEndsTheTcpConnection) {
    SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE),
                          TcpArgs({QStringLiteral("--close-after"), QStringLiteral("2")})));
    {
        TcpClient pc(sim.TcpPort());
        EXPECT_EQ(pc.Exchange("1 .\r"), "1 . 1  ok\r\n");
        EXPECT_EQ(pc.Exchange("2 .\r"), "2 . 2  ok\r\n");
        // The second line is answered in full before the connection closes, so the limit does not
        // cut off the last reply.
        EXPECT_TRUE(pc.WaitForDisconnect(3000));
    }
    // The board stays up for the next connection.
    TcpClient next(sim.TcpPort());
    ASSERT_TRUE(next.Connected());
    EXPECT_EQ(next.Exchange("3 .\r"), "3 . 3  ok\r\n");
}

TEST(SimLink, CloseAfterLinesEndsThePseudoTerminal) {
    SimProcess sim;
    ASSERT_TRUE(
        sim.Start(QStringLiteral(KELSIM_EXE),
                  {QStringLiteral("--pty"), QStringLiteral("--close-after"), QStringLiteral("1")}));
    PtyClient pc(sim.PtyPath());
    EXPECT_EQ(pc.Exchange("1 .\r"), "1 . 1  ok\r\n");
    // On a pseudo-terminal the limit ends the program itself, with exit code 0, whereas over TCP
    // the board goes on to accept another connection.
    EXPECT_TRUE(sim.WaitForEnd(3000));
    EXPECT_EQ(sim.ExitCode(), 0);
}

TEST(SimLink, SeveralBoardsRunAtOnce) {
    SimProcess a, b;
    ASSERT_TRUE(a.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}));
    ASSERT_TRUE(b.Start(QStringLiteral(KELSIM_EXE),
                        TcpArgs({QStringLiteral("--board"), QStringLiteral("7731Fig")})));
    PtyClient pa(a.PtyPath());
    TcpClient pb(b.TcpPort());
    // A word defined on one board must be unknown to the other: each process has a dictionary of
    // its own, whatever its board type and link.
    EXPECT_EQ(pa.Exchange("VARIABLE X\r"), "VARIABLE X  ok\r\n");
    EXPECT_EQ(pb.Exchange("X\r"), "X X ?  - not found\r\n");
}
