// Compiling to the simulated board in real time, against a minimal
// line-by-line client of the benchmark's own on the same link.
//
// A generated program goes to kelsim on a pseudo-terminal, throttled to the
// baud rate, for both board families at 9600 and 38400 baud with the
// calibrated (default) delays:
//   - by the minimal client: each character (the closing carriage return
//     too) written the same per-character time after the one before, then
//     a wait for the answer's line feed;
//   - by kelc compile;
//   - by F8 in an editor window of kel-pc's main window (in this process),
//     at 9600 baud.
// The delays are calibrated and stored first, as at a first start, and kelc
// and kel-pc read them from that settings folder.
// Prints each one's characters per second and processor seconds against the
// minimal client's, and F8's time against kelc's.
//
//   compile_bench [--lines N] [--kelc PATH] [--bauds 9600,38400]
//                 [--boards 4810ANS,7731Fig] [--no-windows]
#include "BenchSupport.h"
#include "BenchPaths.h"
#include "core/base/IniFile.h"
#include "core/base/Program.h"
#include "core/base/Prompter.h"
#include "core/link/Link.h"
#include "core/link/PacingClock.h"
#include "core/link/PortNames.h"
#include "gui/app/CompilerHub.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "sim/SimProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace kel;
using namespace kel::bench;

namespace {

struct Options {
    int lines = 2000;
    QString kelc = QStringLiteral(KELC_EXE);
    QStringList bauds{QStringLiteral("9600"), QStringLiteral("38400")};
    QStringList boards{QStringLiteral("4810ANS"), QStringLiteral("7731Fig")};
    bool windows = true;
};

Options ParseOptions(const QStringList& args) {
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--lines") && more)
            o.lines = args[++i].toInt();
        else if (a == QLatin1String("--kelc") && more)
            o.kelc = args[++i];
        else if (a == QLatin1String("--bauds") && more)
            o.bauds = args[++i].split(QLatin1Char(','));
        else if (a == QLatin1String("--boards") && more)
            o.boards = args[++i].split(QLatin1Char(','));
        else if (a == QLatin1String("--no-windows"))
            o.windows = false;
    }
    return o;
}

// Lines that compile on both boards and leave the dictionary and, every four
// lines, the stack as they were, of the length of a typical source line
// (about 23 characters).
QList<QByteArray> ProgramLines(int count) {
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
            case 0: lines << QByteArray::number(i) + " 3 + DROP 1 2 SWAP"; break;
            case 1: lines << "DROP DROP " + QByteArray::number(i % 97) + " DUP * DROP"; break;
            case 2: lines << "  " + QByteArray::number(i) + " " + QByteArray::number(i % 7) + " OVER + 2DROP"; break;
            default: lines << "HEX 1F DECIMAL DROP " + QByteArray::number(i % 10) + " DROP"; break;
        }
    }
    return lines;
}

struct Measure {
    double seconds = 0;
    double cpu = 0;
    bool ok = false;
};

// The minimal client: raw writes to the terminal, a sleep until each
// character's time, a blocking read for the line feed.
Measure MinimalClient(const QString& device, const QList<QByteArray>& lines, qint64 characterNs) {
    Measure m;
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return m;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    tcflush(fd, TCIOFLUSH);
    const double cpu0 = ProcessCpuSeconds();
    const double t0 = WallSeconds();
    using Clock = std::chrono::steady_clock;
    const auto gap = std::chrono::nanoseconds(characterNs);
    m.ok = true;
    for (const QByteArray& line : lines) {
        auto next = Clock::now() + gap;
        const QByteArray out = line + '\r';
        for (char c : out) {
            std::this_thread::sleep_until(next);
            const auto start = Clock::now();
            if (::write(fd, &c, 1) != 1) m.ok = false;
            next = start + gap;
        }
        bool answered = false;
        while (!answered) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) {
                m.ok = false;
                break;
            }
            char buffer[256];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                m.ok = false;
                break;
            }
            for (ssize_t i = 0; i < n; ++i)
                if (buffer[i] == '\n') answered = true;
        }
        if (!m.ok) break;
    }
    m.seconds = WallSeconds() - t0;
    m.cpu = ProcessCpuSeconds() - cpu0;
    ::close(fd);
    return m;
}

// F8 in an editor window of a main window set up as kel-pc is.
Measure CompileWithF8(const QString& home, const QString& device, const QString& board,
                      const QString& baud, const Settings& calibrated, const QString& file) {
    Measure m;
    SilentPrompter prompter;
    gui::MainWindow main;
    Program& p = main.program();
    p.prompter = &prompter;
    p.derived.WindowsFolder = home + QLatin1Char('/');
    p.settings.ComputerType = board;
    p.settings.CommPort = QStringLiteral("COM1");
    p.settings.BaudRate = baud;
    p.settings.Delay4810 = calibrated.Delay4810;
    p.settings.Delay7731 = calibrated.Delay7731;
    p.settings.PacingRound = calibrated.PacingRound;
    p.settings.Timeout = QStringLiteral("5000");
    p.settings.Quiet = QStringLiteral("ON");
    p.settings.QuickCompile = QStringLiteral("OFF");
    p.WriteSettings();
    IniFile ini;
    ini.Load(p.SettingsFilePath());
    ini.SetValue(kSerialPortsSection, QStringLiteral("COM1"), device);
    ini.Save(p.SettingsFilePath());
    main.show();
    QApplication::processEvents();
    gui::CompilerHub& hub = gui::CompilerHub::Of(main);
    hub.PlaceReportWindow();
    gui::EditorWorkspace& workspace = gui::EditorWorkspace::Of(main);
    gui::OpenSourceWindow(workspace, file);
    gui::EditorWindow* w = workspace.CurrentEditorWindow();
    if (!w) return m;
    workspace.ShowEditor(w->slot());
    QApplication::processEvents();
    const double cpu0 = ProcessCpuSeconds();
    const double t0 = WallSeconds();
    QTest::keyClick(w->text(), Qt::Key_F8);
    m.seconds = WallSeconds() - t0;
    m.cpu = ProcessCpuSeconds() - cpu0;
    const QStringList& report = hub.report().Lines();
    m.ok = !report.isEmpty() && report.last().contains(QLatin1String("FINISHED"));
    if (!m.ok) std::printf("  F8 report: %s\n", report.join(QLatin1String(" | ")).toLocal8Bit().constData());
    for (gui::EditorWindow* e : workspace.OpenEditors()) e->setChanged(false);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = ParseOptions(app.arguments());
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    QDir().mkpath(home);

    // The default delays, as a first start calibrates them, and the round
    // time the minimal client paces by.
    // They are stored as a first start stores them, for kelc and F8.
    Program calibration;
    SilentPrompter silent;
    calibration.prompter = &silent;
    calibration.derived.WindowsFolder = home + QLatin1Char('/');
    Link link(calibration);
    link.CalibrateDelays();
    calibration.WriteSettings();
    const QString d4810 = calibration.settings.Delay4810;
    const QString d7731 = calibration.settings.Delay7731;
    const double roundNs = link.RoundNanoseconds();
    std::printf("calibrated Delay4810 %s, Delay7731 %s (one round %.3f ns); kelc %s\n",
                d4810.toLocal8Bit().constData(), d7731.toLocal8Bit().constData(), roundNs,
                o.kelc.toLocal8Bit().constData());

    const QList<QByteArray> lines = ProgramLines(o.lines);
    QByteArray source;
    qint64 characters = 0;
    for (const QByteArray& l : lines) {
        source += l + "\r\n";
        characters += l.size() + 1;
    }
    const QString file = dir.path() + QStringLiteral("/PROGRAM.KEL");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(source) != source.size()) return 1;
    f.close();
    std::printf("program: %d lines, %lld characters sent\n", o.lines,
                static_cast<long long>(characters));

    int failures = 0;
    for (const QString& board : o.boards) {
        const bool is7731 = board.startsWith(QLatin1String("7731"));
        const QString delay = is7731 ? d7731 : d4810;
        const qint64 characterNs = CharacterNanoseconds(delay.toDouble(), roundNs);
        for (const QString& baud : o.bauds) {
            sim::SimProcess sim;
            if (!sim.Start(QStringLiteral(KELSIM_EXE),
                           {QStringLiteral("--pty"), QStringLiteral("--board"), board,
                            QStringLiteral("--baud"), baud})) {
                std::printf("kelsim: %s\n", sim.Problem().toLocal8Bit().constData());
                return 1;
            }
            const QString what = board + QStringLiteral(" at ") + baud + QStringLiteral(" baud");
            std::printf("%s, delay %s (%.1f us a character):\n", what.toLocal8Bit().constData(),
                        delay.toLocal8Bit().constData(), characterNs / 1000.0);
            const Measure client = MinimalClient(sim.PtyPath(), lines, characterNs);
            const ChildRun kelc = RunChild(
                {o.kelc, QStringLiteral("compile"), file, QStringLiteral("--port"), sim.PtyPath(),
                 QStringLiteral("--baud"), baud, QStringLiteral("--board"), board,
                 QStringLiteral("--delay"), delay, QStringLiteral("--no-quick"),
                 QStringLiteral("--timeout"), QStringLiteral("5000")},
                {QStringLiteral("KELPC_HOME=") + home}, dir.path() + QStringLiteral("/kelc.txt"));
            if (!client.ok || kelc.exitCode != 0) {
                std::printf("  failed: minimal client %s, kelc exit %d\n", client.ok ? "ok" : "failed",
                            kelc.exitCode);
                QFile report(dir.path() + QStringLiteral("/kelc.txt"));
                if (report.open(QIODevice::ReadOnly))
                    std::printf("  kelc said: %s\n", report.readAll().right(600).constData());
                ++failures;
                continue;
            }
            PrintRatio(QStringLiteral("  kelc compile, characters/s"), characters / kelc.wallSeconds,
                       characters / client.seconds, "c/s", QStringLiteral(">= 0.97"));
            PrintRatio(QStringLiteral("  kelc compile, processor seconds"), kelc.cpuSeconds,
                       client.cpu, "s", baud == QLatin1String("9600") ? QStringLiteral("<= 3") : QStringLiteral("-"));
            if (o.windows && baud == QLatin1String("9600")) {
                const Measure f8 = CompileWithF8(home, sim.PtyPath(), board, baud, calibration.settings, file);
                if (!f8.ok) {
                    ++failures;
                    continue;
                }
                PrintRatio(QStringLiteral("  F8 in kel-pc, characters/s"), characters / f8.seconds,
                           characters / client.seconds, "c/s", QStringLiteral(">= 0.97"));
                PrintRatio(QStringLiteral("  F8 in kel-pc, processor seconds"), f8.cpu, client.cpu,
                           "s", QStringLiteral("<= 3"));
                PrintRatio(QStringLiteral("  F8 in kel-pc, seconds, against kelc"), f8.seconds,
                           kelc.wallSeconds, "s", QStringLiteral("<= 1.1"));
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
