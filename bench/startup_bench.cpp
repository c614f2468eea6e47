// Start-up time and peak resident memory of kel-pc (started, then closed as
// the user would, by --close-after-start) against an empty main window of the
// same toolkit. Each program runs ROUNDS times after one warm-up run; the
// median time and the largest peak memory are printed.
//
//   startup_bench [ROUNDS]
#include "BenchPaths.h"
#include "BenchSupport.h"
#include "core/base/IniFile.h"
#include "core/base/Program.h"
#include "core/link/PortNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

using namespace kel;
using namespace kel::bench;

namespace {

struct Figures {
    double medianSeconds = 0;
    long peakRssKb = 0;
    bool ok = true;
};

Figures Measure(const QStringList& argv, const QStringList& env, int rounds) {
    Figures f;
    RunChild(argv, env);  // warm-up: caches, and the settings of a first start
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const ChildRun run = RunChild(argv, env);
        if (run.exitCode != 0) f.ok = false;
        times.push_back(run.wallSeconds);
        f.peakRssKb = std::max(f.peakRssKb, run.peakRssKb);
    }
    std::sort(times.begin(), times.end());
    f.medianSeconds = times[times.size() / 2];
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    // A settled installation: settings written, delays calibrated, no board
    // to initialise, and the serial port mapped to nothing.
    Program program;
    program.derived.WindowsFolder = dir.path() + QLatin1Char('/');
    program.settings.ComputerType = QStringLiteral("Terminal");
    program.settings.Delay4810 = QStringLiteral("48000");
    program.settings.Delay7731 = QStringLiteral("480000");
    program.WriteSettings();
    IniFile ini;
    ini.Load(program.SettingsFilePath());
    ini.SetValue(kSerialPortsSection, QStringLiteral("COM1"), dir.path() + QStringLiteral("/none"));
    ini.Save(program.SettingsFilePath());

    const QStringList env{QStringLiteral("KELPC_HOME=") + dir.path(),
                          QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    const Figures kel = Measure({QStringLiteral(KEL_PC_EXE), QStringLiteral("--close-after-start")},
                                env, rounds);
    const Figures empty = Measure({QStringLiteral(EMPTY_MAIN_WINDOW_EXE)}, env, rounds);
    if (!kel.ok || !empty.ok) std::printf("a run ended with an error\n");
    PrintRatio(QStringLiteral("kel-pc start and close, milliseconds"), kel.medianSeconds * 1000,
               empty.medianSeconds * 1000, "ms", QStringLiteral("-"));
    PrintRatio(QStringLiteral("kel-pc peak resident memory, MiB"), kel.peakRssKb / 1024.0,
               empty.peakRssKb / 1024.0, "MiB", QStringLiteral("-"));
    return kel.ok && empty.ok ? 0 : 1;
}
