#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kel::sim {

// Runs the kelsim program and reads what it serves from its first lines
// ("PTY path", "TCP port", "HEARTBEAT port", then "READY"). For tests and
// scripts that need a board on the far end of a real link.
class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts the program and waits up to timeoutMs for its READY line.
    bool Start(const QString& program, const QStringList& arguments, int timeoutMs = 10000);
    // Sends SIGTERM and waits for the end.
    void Stop();
    // Waits up to timeoutMs for the program to end by itself.
    bool WaitForEnd(int timeoutMs);
    int ExitCode() const { return process_.exitCode(); }
    // The running program's process id (0 when it is not running).
    qint64 ProcessId() const { return process_.processId(); }

    const QString& PtyPath() const { return ptyPath_; }
    int TcpPort() const { return tcpPort_; }
    int HeartbeatPort() const { return heartbeatPort_; }
    const QString& Problem() const { return problem_; }

private:
    QProcess process_;
    QString ptyPath_;
    int tcpPort_ = -1;
    int heartbeatPort_ = -1;
    QString problem_;
};

}  // namespace kel::sim
