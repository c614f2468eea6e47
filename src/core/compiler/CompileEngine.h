#pragma once

#include "core/compiler/ConditionFilter.h"
#include "core/compiler/IncludeStack.h"

#include <QString>

#include <functional>
#include <memory>

namespace kel {

class CompileReport;
class Link;
class Program;
class TerminalScreen;

// What the windows do around a compilation. Every hook is optional, so the
// engine runs headless (the command line, tests) with none of them set.
struct CompileHooks {
    std::function<void()> focusTerminal;
    std::function<void()> focusReport;
    // Shows or hides the two progress labels of the no-display mode.
    std::function<void(bool shown)> showProgressLabels;
    // Centres the progress labels in the terminal window.
    std::function<void()> centreProgressLabels;
    // Number of progress marks that fit in the progress label.
    std::function<int()> progressWidth;
    // The progress label's caption changed.
    std::function<void(const QString& caption)> progressCaption;
    // After a board or conditional-compilation error: show the failing line
    // (the file's editor window, opened when none shows it).
    std::function<void(const QString& activeFile, const QString& reportLine)> showErrorLine;
    // Every complete answer line of the board, as received.
    std::function<void(const QString& answer)> answerReceived;
    // A QUICK line changed the QuickCompile and NoCompileDisplay settings.
    std::function<void()> compileSettingsChanged;
};

// One progress mark: the caption grows by one character 127 until it holds
// maxMarks, then starts again with one.
void AdvanceProgress(QString& caption, int maxMarks);

// The report texts judged from one answer of the board.
QString BoardErrorText(const QString& answer);       // empty when none
QString RedefinitionWarning(const QString& answer);  // empty when none

// How the last compilation ended, for callers that act on it (the command
// line's exit status).
enum class CompileOutcome {
    None,            // nothing compiled yet, or refused before starting
    Finished,        // the board answered the HERE query
    FinishedNoHere,  // the top-level file ended, but HERE did not come back
    BoardError,      // an answer held " ?  - "
    ConditionError,  // conditional compilation refused a line
    NotResponding,   // no answer line within Timeout
    Halted,          // F2 (or the command line's interrupt)
    FileNotFound,    // a file could not be found along the search paths
    LineTooLong,     // a line over 80 characters
};

// The compile engine: reads a source file line by line, follows INCLUDE
// lines, acts on QUICK and #CONDITION, filters through conditional
// compilation, sends each line to the board, waits for and judges its answer,
// and writes the compilation report. Runs on the caller's thread and lets
// events run through the program's yield hook between steps and while it
// waits, so F2 is seen.
class CompileEngine {
public:
    static constexpr int kQuietBufferLength = 160;

    CompileEngine(Program& program, Link& link, CompileReport& report);
    ~CompileEngine();
    CompileEngine(const CompileEngine&) = delete;
    CompileEngine& operator=(const CompileEngine&) = delete;

    CompileHooks hooks;

    // Compiles path and everything it includes; returns when the compilation
    // has ended. False when it was refused without starting (database build
    // or compilation running, extension not ".KEL").
    bool CompileFile(const QString& path);

    // --- state, readable by the windows and tests ---
    // The include state and TopLevelFile are the program's shared ones
    // (unravel and the database build use them in their own runs).
    bool IsCompiling() const;
    QString CurrentLine;
    QString AnswerLine;
    QString QuietBuffer;
    QString ProgressCaption;
    int ProgressWidth = 0;
    ConditionFilter condition;
    CompileOutcome Outcome = CompileOutcome::None;
    IncludeStack& Includes() const;
    const QString& ActiveFile() const { return Includes().Level(0).fileName; }

private:
    void CompileStep();
    void Finishing();
    void Popping();
    void SendAndJudge();
    void HaltCheck();
    void EndCompilation();
    bool ReceiveDisplayed(QString& answer);
    bool ReceiveQuiet(QString& answer);
    // Waits for one answer line until Timeout or a halt request.
    enum class Wait { Answered, TimedOut, Halted };
    Wait ReceiveAnswer(bool quiet);
    void ShowProgressLabels(bool shown);
    QString Location() const;
    void Report(const QString& text);
    qint64 Ticks() const;
    TerminalScreen& Screen();

    Program& program_;
    Link& link_;
    CompileReport& report_;
    std::unique_ptr<TerminalScreen> ownScreen_;  // when the link has no terminal
    int quietColumn_ = 0;
};

}  // namespace kel
