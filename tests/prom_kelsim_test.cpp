// The PROM and flash transfers end to end: kelc against kelsim over a
// pseudo-terminal and over TCP, at full speed and at 9600 baud. The PROM
// files are checked with Debian's srecord tools (srec_info verifies the
// checksums, srec_cmp the bytes) against the simulator's own memory image,
// and the re-flash against its flash image.
#include "TestBuildPaths.h"
#include "sim/SimProcess.h"
#include "support/SRecords.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using kel::sim::SimProcess;

namespace {

enum class Path { Pty, Tcp };
struct Params {
    Path path;
    bool slow;  // kelsim --baud 9600
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them distinct;
// the two parts give, for example, PtyFullSpeed and TcpAt9600Baud.
std::string ParamName(const ::testing::TestParamInfo<Params>& info) {
    return std::string(info.param.path == Path::Pty ? "Pty" : "Tcp") +
           (info.param.slow ? "At9600Baud" : "FullSpeed");
}

struct ToolRun {
    // Stays -1 when the program could not be started; Execute puts -2 for a crash. Neither can be
    // mistaken for a program's own exit status, which is 0 to 255.
    int exitCode = -1;
    QString out, err;
};

ToolRun Execute(const QString& program, const QStringList& args, const QString& folder,
                int limitMs = 120000) {
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the inherited environment, so PATH and the rest still reach the child
    // process.
    env.insert(QStringLiteral("KELPC_PROGRAM_FOLDER"), QStringLiteral(KELPC_SOURCE_DATA));
    p.setProcessEnvironment(env);
    p.start(program, args);
    ToolRun run;
    if (!p.waitForStarted(10000)) return run;
    p.waitForFinished(limitMs);
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

// GoogleTest builds a new fixture for each test and parameter, so no case sees another's files or
// board state. StartSim has to run before LinkArgs or Kelc. Because dir is declared before sim, it
// is destroyed after it, and the folder outlasts the simulator object.
class PromKelsim : public ::testing::TestWithParam<Params> {
protected:
    QTemporaryDir dir;
    SimProcess sim;

    QString File(const QString& name) const { return dir.path() + "/" + name; }
    bool HaveSrecord() const {
        return !QStandardPaths::findExecutable(QStringLiteral("srec_info")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("srec_cmp")).isEmpty();
    }
    void StartSim() {
        QStringList args = GetParam().path == Path::Pty
                               ? QStringList{QStringLiteral("--pty")}
                               : QStringList{QStringLiteral("--tcp"), QStringLiteral("0"),
                                             QStringLiteral("--heartbeat"), QStringLiteral("0")};
        if (GetParam().slow) args << QStringLiteral("--baud") << QStringLiteral("9600");
        args << QStringLiteral("--memory-dump") << File("memory.bin") << QStringLiteral("--flash")
             << File("flash.bin") << QStringLiteral("--record") << File("record.bin");
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), args)) << sim.Problem().toStdString();
    }
    // The pseudo-terminal path and the port numbers are asked of the running simulator, since
    // StartSim passes 0 for both ports instead of fixed numbers. Cases run in parallel therefore
    // need not agree on ports.
    QStringList LinkArgs() const {
        QStringList link =
            GetParam().path == Path::Pty
                ? QStringList{QStringLiteral("--port"), sim.PtyPath()}
                : QStringList{QStringLiteral("--remote"),
                              QStringLiteral("127.0.0.1:%1").arg(sim.TcpPort()),
                              QStringLiteral("--heartbeat"), QString::number(sim.HeartbeatPort())};
        return link + QStringList{QStringLiteral("--delay"), QStringLiteral("0"),
                                  QStringLiteral("--timeout"), QStringLiteral("3000"),
                                  QStringLiteral("--quiet")};
    }
    // Runs in the temporary folder, so tests can pass bare file names and find the output files
    // there through File().
    ToolRun Kelc(const QStringList& args) {
        return Execute(QStringLiteral(KELC_EXE), args + LinkArgs(), dir.path());
    }
    // The board's HERE as a compilation reports it.
    QString CompileAndHere(const QString& name) {
        const ToolRun run = Kelc({QStringLiteral("compile"), name});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        // The searched text is 15 characters long, so at + 15 is the first digit of the address:
        // "MAIN.KEL - FINISHED at 9A2C" gives 9A2C. The last match counts if the output reports
        // several files. Without a match the result is empty, which callers notice by its size.
        const int at = run.out.lastIndexOf(QLatin1String(" - FINISHED at "));
        return at < 0 ? QString() : run.out.mid(at + 15, 4);
    }
    // Reads the file afresh on each call, which is what lets the waiting loops below see bytes the
    // simulator has added since.
    QByteArray Recorded() const { return kel::test::ReadFileBytes(File("record.bin")); }
};

}  // namespace

TEST_P(PromKelsim, UploadAsSRecordsAndIntelHexHoldsTheBoardsMemory) {
    if (!HaveSrecord()) GTEST_SKIP() << "srecord (srec_info, srec_cmp) is not installed";
    StartSim();
    // Written as Main.kel but compiled as main.kel, so on a case-sensitive file system kelc has to
    // find it regardless of case.
    kel::test::WriteFileBytes(File("Main.kel"),
                              ": SQUARE DUP * ;\r\n: CUBE DUP SQUARE * ;\r\n"
                              "CREATE TABLE 1 , 2 , 3 , 300 , -5 , 65535 ,\r\n"
                              ": GREET .\" Hello from the PROM\" ;\r\n"
                              "VARIABLE COUNTER 1234 COUNTER !\r\n");
    const QString here = CompileAndHere(QStringLiteral("main.kel"));
    // Fatal, because this address becomes the end of both uploads and of the memory range compared
    // at the end of the test.
    ASSERT_EQ(here.size(), 4);

    ToolRun run = Kelc({QStringLiteral("upload"), QStringLiteral("8800"), here,
                        QStringLiteral("-o"), QStringLiteral("prog")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("PROGMOT.KEL - FINISHED at ")) << run.out.toStdString();
    run = Kelc({QStringLiteral("upload"), QStringLiteral("8800"), here, QStringLiteral("-o"),
                QStringLiteral("prog"), QStringLiteral("--format"), QStringLiteral("ihex")});
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();

    // The forget line left the dictionary as it was before the uploads.
    kel::test::WriteFileBytes(File("Check.kel"), "3 CUBE DROP\r\n");
    // An equal HERE shows that the uploader's code takes up no dictionary space any more, and
    // running CUBE shows that removing it did not take the user's words along.
    EXPECT_EQ(CompileAndHere(QStringLiteral("check.kel")), here);
    // S-RECORD is a word of the uploader itself, so the board must no longer know it and the
    // compilation must fail.
    kel::test::WriteFileBytes(File("Gone.kel"), "1 2 S-RECORD\r\n");
    run = Kelc({QStringLiteral("compile"), QStringLiteral("gone.kel")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("S-RECORD ?  - not found")) << run.out.toStdString();

    // The memory image is read only after this, when the board can no longer change it. No Kelc
    // call can follow.
    sim.Stop();
    const QString mot = File("prog.MOT"), hex = File("prog.INT");
    const QByteArray motText = kel::test::ReadFileBytes(mot);
    EXPECT_TRUE(motText.startsWith("S0")) << motText.constData();
    // The end record's checksum is the complement of the sum of its count and address: 03 + 00 +
    // 00 = 03, giving FC. After the record's own line end come two empty lines.
    EXPECT_TRUE(motText.endsWith("S9030000FC\r\n\r\n\r\n")) << motText.constData();
    EXPECT_TRUE(kel::test::ReadFileBytes(hex).endsWith(":00000001FF\r\n\r\n\r\n"));
    ToolRun info = Execute(QStringLiteral("srec_info"), {mot}, dir.path());
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("8800 - ")) << info.out.toStdString();
    // The srecord tools take a file as Motorola S-records unless told otherwise, so the Intel file
    // needs its format named after it.
    info = Execute(QStringLiteral("srec_info"), {hex, QStringLiteral("-intel")}, dir.path());
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    // The same bytes in both files, and they are the board's memory.
    ToolRun cmp =
        Execute(QStringLiteral("srec_cmp"), {mot, hex, QStringLiteral("-intel")}, dir.path());
    EXPECT_EQ(cmp.exitCode, 0) << cmp.out.toStdString() << cmp.err.toStdString();
    // One byte for each 16-bit address, so an offset in the dump equals the board address and the
    // crop below needs no shift.
    ASSERT_EQ(kel::test::ReadFileBytes(File("memory.bin")).size(), 65536);
    // The crop range includes its first address and excludes its last, like the upload: with HERE
    // at 8860 it would keep 8800 to 885F, 96 bytes. An upload one byte too long or too short would
    // fail here.
    cmp = Execute(QStringLiteral("srec_cmp"),
                  {mot, File("memory.bin"), QStringLiteral("-binary"), QStringLiteral("-crop"),
                   QStringLiteral("0x8800"), QStringLiteral("0x") + here},
                  dir.path());
    EXPECT_EQ(cmp.exitCode, 0) << cmp.out.toStdString() << cmp.err.toStdString();
}

TEST_P(PromKelsim, DownloadSendsEveryLineWithCrLf) {
    StartSim();
    // Written below with three different endings, CR LF, LF alone and none, which must all reach
    // the board as CR LF.
    const QByteArray lines[] = {"S00600004B454C1D", "S107880001020304E6", "S9030000FC"};
    // The last line has no line end of its own.
    kel::test::WriteFileBytes(File("Prog.mot"), lines[0] + "\r\n" + lines[1] + "\n" + lines[2]);
    const ToolRun run = Kelc({QStringLiteral("download"), QStringLiteral("Prog.mot"),
                              QStringLiteral("--board"), QStringLiteral("4810ANS")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("PROM programmer now contains data from file Prog.mot"));
    const QByteArray expected = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
    QElapsedTimer clock;
    // kelc may exit while the last bytes are still on their way to the simulator's record, above
    // all at 9600 baud, so the test polls for up to 10 seconds. Only the end is compared, as the
    // record may hold earlier traffic.
    clock.start();
    while (!Recorded().endsWith(expected) && clock.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(Recorded().endsWith(expected)) << Recorded().toStdString();
}

TEST_P(PromKelsim, ReflashOfAHundredByteImage) {
#if defined(__SANITIZE_ADDRESS__)
    // The board's receiver ends the stream after 2 s without a byte; the
    // sanitizer build's kelsim and pacing are slow enough under parallel load
    // to leave such a gap, so this real-time case runs in the normal build only.
    GTEST_SKIP() << "real-time re-flash stream: normal build only";
#endif
    StartSim();
    QByteArray image;
    // The factor 151 is odd, so the 100 values are all different (07, 9E, 35 and so on), and a
    // lost, doubled or swapped byte changes the stream.
    for (int i = 0; i < 100; ++i) image.append(static_cast<char>((i * 151 + 7) & 0xFF));
    // Byte 60 is the one the transfer replaces with 0A, so it gets a known value other than 0A;
    // otherwise the replacement would not show.
    image[60] = '\x5A';
    QByteArray file = "S00600004B454C1D\r\n";
    for (const QByteArray& record : kel::test::S1Records(image, 0x8800)) file += record + "\r\n";
    file += "S9030000FC\r\n";
    kel::test::WriteFileBytes(File("App.mot"), file);
    const ToolRun run = Kelc({QStringLiteral("reflash"), QStringLiteral("App.mot")});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("#REFLASH.KEL - FINISHED at ")) << run.out.toStdString();

    // The board received 101 bytes after REFLASH: the 61st byte, then the
    // image with 0A hex in its place.
    QByteArray sent = image;
    sent[60] = '\x0A';
    // The kept byte 5A goes first, then 60 image bytes, 0A and the remaining 39, which makes 1 +
    // 100 = 101.
    const QByteArray stream = "REFLASH\r" + image.mid(60, 1) + sent;
    QElapsedTimer clock;
    clock.start();
    while (!Recorded().endsWith(stream) && clock.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(Recorded().endsWith(stream));
    EXPECT_TRUE(Recorded().contains("COLD\r"));
    // Once the stream has ended the board's flash holds the image, and the
    // rest of it is erased.
    QByteArray expectedFlash = image + QByteArray(32768 - image.size(), '\xFF');
    // The comparison is with image, not sent, so byte 60 must be 5A again in flash: the board has
    // put the kept byte back. Behind the 100 image bytes follow 32668 bytes of FF. The clock still
    // runs from the wait above, so the 20 seconds cover both.
    while (kel::test::ReadFileBytes(File("flash.bin")) != expectedFlash && clock.elapsed() < 20000)
        QThread::msleep(50);
    EXPECT_EQ(kel::test::ReadFileBytes(File("flash.bin")), expectedFlash);

    // A file the board cannot take is refused before anything is sent.
    const qsizetype before = Recorded().size();
    // The count 13 hex, the address and the data 00 to 0F add up to 113 hex; the complement of the
    // low byte 13 is EC, so the 00 at the end is a wrong checksum.
    kel::test::WriteFileBytes(File("Bad.mot"), "S1138800000102030405060708090A0B0C0D0E0F00\r\n");
    const ToolRun bad = Kelc({QStringLiteral("reflash"), QStringLiteral("Bad.mot")});
    // A refused file gives 4, distinct from the 1 of a failed compilation.
    EXPECT_EQ(bad.exitCode, 4);
    EXPECT_TRUE(bad.err.contains("Error: Bad S-record file, checksum wrong in line 1"))
        << bad.err.toStdString();
    EXPECT_EQ(Recorded().size(), before);
}

// Runs each test above four times, over both links and at both speeds.
INSTANTIATE_TEST_SUITE_P(Links, PromKelsim,
                         ::testing::Values(Params{Path::Pty, false}, Params{Path::Tcp, false},
                                           Params{Path::Pty, true}, Params{Path::Tcp, true}),
                         ParamName);
