#pragma once

#include "TestBuildPaths.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kel::test {

// kelc run as a program: its exit status and what it printed.
struct KelcResult {
    int exitCode = -1;  // -2 when it did not end normally (crash, time-out)
    QStringList out;    // standard output, line by line
    QString err;
};

// Starts kelc in `folder` with the arguments (the board's link included).
inline bool StartKelc(QProcess& process, const QString& folder, const QStringList& arguments) {
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(KELC_EXE), arguments);
    return process.waitForStarted(10000);
}

// Waits for kelc to end (a generous limit: loaded machines are slow) and
// collects what it printed.
inline KelcResult FinishKelc(QProcess& process, int limitMs = 120000) {
    KelcResult result;
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.out = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

inline KelcResult RunKelc(const QString& folder, const QStringList& arguments,
                          int limitMs = 120000) {
    QProcess process;
    if (!StartKelc(process, folder, arguments)) return {};
    return FinishKelc(process, limitMs);
}

}  // namespace kel::test
