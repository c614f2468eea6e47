#pragma once

#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/CompileReport.h"
#include "core/link/Connection.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"
#include "kelc/KelcOptions.h"
#include "kelc/StderrPrompter.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace kel::kelc {

// What every command of kelc that talks to the board shares.

// One line of text to a stream, flushed at once.
void PrintLine(FILE* stream, const QString& text);

// The program state as the windows start it: folders, derived paths and the
// settings file, then the options of this run on top.
void LoadProgram(Program& program, const KelcOptions& options);

// The name as the editor gives it to the compile engine: the full path in
// the program's upper-case form (the file is found on disk whatever its case).
QString ProgramName(const QString& file);

// Opens the link the options or the settings name. False when there is no
// connection to the board (said on standard error).
bool OpenLink(Program& program, Connection& connection, const KelcOptions& options);

// The exit status of a compilation's outcome.
int ExitStatusFor(CompileOutcome outcome);

// A run that talks to the board: the program state from the settings and
// the options, the link with Ctrl+C as the stop request, and a compile
// engine whose report lines go to standard output and the board's answers
// to standard error. Settings changed during the run go to a copy of the
// settings file.
class BoardSession {
public:
    explicit BoardSession(const KelcOptions& options);
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    // Refuses in terminal mode, opens the link and makes the engine; the exit
    // status of the refusal, or kExitFinished when the board can be talked to.
    int Open();

    const KelcOptions& options;
    StderrPrompter prompter;
    Program program;
    Connection connection;
    TerminalScreen screen;
    Link link;
    std::unique_ptr<CompileReport> report;
    std::unique_ptr<CompileEngine> engine;
    // Ctrl+C: the board's stop sequence (HaltBoard) unless a command sets
    // its own (the download stops after the current line).
    std::function<void()> interrupted;
    // Called before a report line or an answer is printed (a progress bar
    // takes itself off its line).
    std::function<void()> beforeOutput;

    // The user's settings folder (the run's settings go to a scratch copy):
    // the folder of the state a compilation keeps for resuming.
    QString settingsFolder;

private:
    QTemporaryDir scratch_;
    bool halting_ = false;
};

}  // namespace kel::kelc
