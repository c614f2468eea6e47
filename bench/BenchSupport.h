#pragma once

// Small helpers the benchmarks share: running a program with its time,
// processor time and peak memory, this process's own processor time, and one
// way of printing a figure against its reference.
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kel::bench {

inline double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline double CpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time of this process so far, every thread counted.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return CpuSeconds(u);
}

struct ChildRun {
    int exitCode = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    long peakRssKb = 0;
};

// Runs the program with its arguments (no shell), extra environment entries
// ("NAME=value") on top of this process's, standard input, output and error
// on /dev/null unless outputFile names a file for standard output.
inline ChildRun RunChild(const QStringList& argv, const QStringList& extraEnv = {},
                         const QString& outputFile = {}) {
    std::vector<QByteArray> argStore;
    for (const QString& a : argv) argStore.push_back(a.toLocal8Bit());
    std::vector<char*> args;
    for (QByteArray& a : argStore) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const QString& e : extraEnv) envStore.push_back(e.toLocal8Bit());
    std::vector<char*> env;
    for (QByteArray& e : envStore) env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const QByteArray out = outputFile.isEmpty() ? QByteArray("/dev/null") : outputFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const double start = WallSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage u{};
    if (wait4(pid, &status, 0, &u) != pid) return run;
    run.wallSeconds = WallSeconds() - start;
    run.cpuSeconds = CpuSeconds(u);
    run.peakRssKb = u.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// One result line: the figure, its reference, the ratio and the goal.
inline void PrintRatio(const QString& what, double value, double reference, const char* unit,
                       const QString& goal) {
    const double ratio = reference > 0 ? value / reference : 0;
    std::printf("%-58s %10.3f %-3s ref %10.3f %-3s ratio %6.3f  (goal %s)\n",
                what.toLocal8Bit().constData(), value, unit, reference, unit, ratio,
                goal.toLocal8Bit().constData());
    std::fflush(stdout);
}

}  // namespace kel::bench
