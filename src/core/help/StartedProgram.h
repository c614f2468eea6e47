#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

namespace kel {

// A program started with an argument list (never a shell line) whose end can
// be watched while it runs.
class StartedProgram {
public:
    virtual ~StartedProgram() = default;
    // True until the program has ended (or when it never started, false).
    virtual bool Running() = 0;
    // Waits up to `ms` milliseconds, returning early when the program ends.
    virtual void WaitForEnd(int ms) = 0;
};

// Starts programs; tests start stand-ins of their own through the same door.
using ProgramStarter = std::function<std::unique_ptr<StartedProgram>(const QString& executable,
                                                                     const QStringList& arguments)>;

// A real process. Its input is empty and its output goes where the
// program's own goes, so it can never block on a full pipe.
class ProcessProgram : public StartedProgram {
public:
    ~ProcessProgram() override;
    // Null when the program cannot be started.
    static std::unique_ptr<ProcessProgram> Start(const QString& executable,
                                                 const QStringList& arguments);
    bool Running() override;
    void WaitForEnd(int ms) override;

private:
    ProcessProgram();
    // A program still running when the watch ends is left to run on its own:
    // the process object then goes when the program ends.
    QProcess* process_ = nullptr;
};

// The starter of real processes.
ProgramStarter ProcessStarter();

// Starts a program that is not watched at all; true when it started.
using DetachedStarter =
    std::function<bool(const QString& executable, const QStringList& arguments)>;
DetachedStarter DetachedProcessStarter();

}  // namespace kel
