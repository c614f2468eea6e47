/*
 * Runs external programs through QProcess, either watched by a ProcessProgram or detached with
 * nothing kept. The QProcess is freed by the destructor when the program has ended, and otherwise
 * by its own finished signal, which needs a running event loop.
 */
#include "core/help/StartedProgram.h"

#include <QDir>
#include <QProcess>

namespace kel {

ProcessProgram::ProcessProgram() : process_(new QProcess) {}

ProcessProgram::~ProcessProgram() {
    if (process_->state() == QProcess::NotRunning) {
        delete process_;
        return;
    }
    // Deleting a running QProcess would kill the program; the user may still
    // be working in it.
    QObject::connect(process_, &QProcess::finished, process_, &QObject::deleteLater);
}

std::unique_ptr<ProcessProgram> ProcessProgram::Start(const QString& executable,
                                                      const QStringList& arguments) {
    std::unique_ptr<ProcessProgram> started(new ProcessProgram);
    QProcess& p = *started->process_;
    p.setProgram(executable);
    p.setArguments(arguments);
    p.setWorkingDirectory(QDir::currentPath());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    // -1 sets no time limit on the start. On failure `started` is destroyed on return, and its
    // QProcess with it, since the state is then NotRunning.
    if (!p.waitForStarted(-1)) return nullptr;
    return started;
}

bool ProcessProgram::Running() {
    // This test must come first: waitForFinished also returns false for a process that has already
    // ended, which would then read as running.
    if (process_->state() == QProcess::NotRunning) return false;
    // Takes note of an end that the event loop has not reported yet.
    return !process_->waitForFinished(0);
}

void ProcessProgram::WaitForEnd(int ms) {
    if (process_->state() != QProcess::NotRunning) process_->waitForFinished(ms);
}

ProgramStarter ProcessStarter() {
    return [](const QString& executable,
              const QStringList& arguments) -> std::unique_ptr<StartedProgram> {
        return ProcessProgram::Start(executable, arguments);
    };
}

DetachedStarter DetachedProcessStarter() {
    return [](const QString& executable, const QStringList& arguments) {
        return QProcess::startDetached(executable, arguments, QDir::currentPath());
    };
}

}  // namespace kel
