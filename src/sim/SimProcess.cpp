#include "sim/SimProcess.h"

#include <QDeadlineTimer>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>

#include <csignal>
#endif

namespace kel::sim {

bool SimProcess::Start(const QString& program, const QStringList& arguments, int timeoutMs) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The board ends with the program that started it, also when that one
    // crashes or is killed: it would otherwise run on for ever, holding the
    // error output it shares, so whoever waits for that output end waits too.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process_.start(program, arguments);
    if (!process_.waitForStarted(timeoutMs)) {
        problem_ = process_.errorString();
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process_.canReadLine()) {
            const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
            const QString value = line.section(QLatin1Char(' '), 1);
            if (line.startsWith(QLatin1String("PTY ")))
                ptyPath_ = value;
            else if (line.startsWith(QLatin1String("TCP ")))
                tcpPort_ = value.toInt();
            else if (line.startsWith(QLatin1String("HEARTBEAT ")))
                heartbeatPort_ = value.toInt();
            else if (line == QLatin1String("READY"))
                return true;
        }
        if (process_.state() == QProcess::NotRunning) break;
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    problem_ = QStringLiteral("kelsim did not report READY");
    Stop();
    return false;
}

void SimProcess::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    // A program that ignores the polite request for five seconds is killed, so the wait here is
    // bounded.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool SimProcess::WaitForEnd(int timeoutMs) {
    if (process_.state() == QProcess::NotRunning) return true;
    return process_.waitForFinished(timeoutMs);
}

}  // namespace kel::sim
