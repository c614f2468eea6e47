#pragma once

#include "core/compiler/CompileTranscript.h"
#include "core/compiler/ConditionFilter.h"
#include "core/compiler/LineProgress.h"
#include "core/compiler/ResumeState.h"
#include "core/compiler/IncludeStack.h"

#include <QString>

#include <functional>
#include <memory>

namespace kel {

class Channel;
class CompileReport;
class Link;
struct Settings;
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
    // Every complete reply line of the board, as received.
    std::function<void(const QString& answer)> answerReceived;
    // After every source line read: how far the compilation is through the
    // lines of its include tree, counted before the first line was sent.
    std::function<void(const LineProgress& progress)> linesProgress;
    // A QUICK line changed the QuickCompile and NoCompileDisplay settings.
    std::function<void()> compileSettingsChanged;
};

// One progress mark: the caption grows by one character 127 until it holds
// maxMarks, then starts again with one.
void AdvanceProgress(QString& caption, int maxMarks);

// The report texts judged from one reply line of the board. Only a mark at
// or after `from` counts (the echo of the line sent comes before it); the
// text reported may reach back before it.
QString BoardErrorText(const QString& answer, int from = 0);       // empty when none
QString RedefinitionWarning(const QString& answer, int from = 0);  // empty when none

// How long the board must stay silent after a reply line before a reply
// without its prompt or error mark is taken as complete: a few character
// times at the baud rate, a fixed few milliseconds over TCP.
int ReplySettleTime(const Settings& settings, const Channel* channel);

// The report line of a line whose echo came back other than it was sent.
QString EchoDiffersText(const QString& location, const QString& sent, const QString& echo);
// The hint shown with it.
QString EchoDiffersHint();

// How the last compilation ended, for callers that act on it (the command
// line's exit status).
enum class CompileOutcome {
    None,            // nothing compiled yet, or refused before starting
    Finished,        // the board answered the HERE query
    FinishedNoHere,  // the top-level file ended, but HERE did not come back
    BoardError,      // an answer held " ?  - "
    EchoDiffers,     // a line came back other than it was sent
    ConditionError,  // conditional compilation refused a line
    NotResponding,   // no answer line within Timeout
    Halted,          // F2 (or the command line's interrupt)
    FileNotFound,    // a file could not be found along the search paths
    LineTooLong,     // a line over 80 characters
    ResumeRefused,   // nothing to resume, or the resume was refused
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
    // `diskPath`, when given, is the real file `path` names (the editor
    // window's): it is read instead of looking the upper-cased name up, so a
    // file with a look-alike name beside it is never taken for it.
    bool CompileFile(const QString& path, const QString& diskPath = {});

    // The state file where a compilation that stopped on a board error, a
    // halt or a board not responding is kept, so that it can go on from its
    // failing line; empty: none is kept.
    QString ResumeStatePath;
    // The compilation kept there (invalid when there is none).
    ResumeState KeptResumeState() const;
    // Goes on from the failing line of the kept compilation, after the
    // user's fix: the file that failed is read again from that line, with
    // the include stack, the line numbers, the #IF state, QUICK and the
    // names included as they were, and the run goes on to the end as an
    // ordinary compilation. Refused with a message (false) when there is
    // nothing to resume, when another compilation ran since, when the board
    // was restarted since (COLD sent, or its HERE is not the one it had),
    // or when a file of the include stack changed before the failing line.
    bool ResumeCompile();
    // COLD went to the board: a kept compilation can no longer go on.
    void BoardRestarted();

    // Sends a line of the caller's own (the PROM upload's marker and forget
    // lines) and waits up to Timeout for its reply, known by its echo and
    // shown as during a compilation with the display on, but not judged.
    // True when the reply came.
    bool SendOwnLine(const QString& line);

    // --- state, readable by the windows and tests ---
    // The include state and TopLevelFile are the program's shared ones
    // (unravel and the database build use them in their own runs).
    bool IsCompiling() const;
    QString CurrentLine;
    QString AnswerLine;
    QString QuietBuffer;
    QString ProgressCaption;
    int ProgressWidth = 0;
    ConditionFilter Condition;
    CompileOutcome Outcome = CompileOutcome::None;
    // Lines read so far and lines counted in the include tree.
    LineProgress Progress;
    // The transcript of the last compilation (kept whatever the setting).
    CompileTranscript Transcript;
    // Where the next compilation writes its transcript whatever the setting
    // says (the command line's --transcript); empty: beside the top-level
    // file when the setting CompileTranscript is ON, else nowhere.
    QString TranscriptTarget;
    // The transcript file the last compilation wrote, else empty.
    QString LastTranscriptPath;
    IncludeStack& Includes() const;
    const QString& ActiveFile() const { return Includes().Level(0).fileName; }
    // The real path of that file on disk once it was opened, else empty: the
    // file an error jump must show (its name may match a look-alike too).
    QString ActiveDiskPath() const;

    // Settle time of a reply that ends without the prompt or the error mark:
    // three character times at the baud rate; a few milliseconds on TCP.
    int SettleTime() const;

private:
    // Where reading stood: the include stack, the included names, the
    // condition and the Quick compile settings (a resume point).
    struct ResumePoint {
        bool valid = false;
        QList<IncludeLevel> levels;
        QStringList included;
        QString conditionName;
        int conditionState = 0;
        QString quickCompile, noCompileDisplay;
        int linesDone = 0;
    };
    // One line sent and what is known of its reply.
    struct SentLine {
        QString text;      // as sent
        QString location;  // report prefix of the source line
        QString file;      // ActiveFile when it was sent
        bool judged = true;
        // Lines that are a bare prompt before the echo belong to an exchange
        // before this one (the stop sequence's answer can still be coming).
        bool barePromptsSkipped = false;
        bool echoSeen = false;
        bool settled = false;  // ended by the settle time, not by a mark
        QString echoLine;      // the reply line holding the echo
        QString received;      // a line that should have been the echo and was not
        int transcriptIndex = -1;  // its row in the transcript (-1: none)
        ResumePoint point;         // reading just before the line was read
    };
    enum class Wait { Answered, TimedOut, Halted, Stopped, NotEchoed };
    enum class LineVerdict { More, Complete, Stop, NotEchoed };

    bool RefuseToStart(const QString& path);
    // What every run does first (report emptied, state reset) and the steps
    // to its end with what follows them.
    void BeginRun();
    void RunSteps();
    ResumePoint CapturePoint(bool beforeCurrentLine) const;
    // After the run: the point it stopped at goes to the state file.
    void KeepResumeState();
    // The board's HERE by the query, whatever the compilation's state; empty
    // when no answer came.
    QString AskBoardHere();
    bool RefuseResume(const QString& text);
    void CompileStep();
    void Finishing();
    void Popping();
    void SendAndJudge();
    void HaltCheck();
    void EndCompilation();
    bool ReceiveDisplayed(QString& answer);
    bool ReceiveQuiet(QString& answer);
    // Reads the reply to `reply` until it is complete, Timeout passes, F2 is
    // pressed or a line stops the compilation.
    Wait AwaitReply(SentLine& reply, bool quiet);
    LineVerdict TakeReplyLine(SentLine& reply, const QString& line, bool quiet);
    // Reports an error or a warning found at or after `from`; true when the
    // compilation stops.
    bool Judge(const QString& line, int from, const SentLine& sent);
    void ReportEchoDiffers(const SentLine& reply);
    void ReportNotResponding();
    // Shows bytes left from before the compilation, so they are never taken
    // for a reply.
    void ShowLeftovers();
    // Adds a reply line to the transcript row of the line it belongs to.
    void Transcribe(const SentLine& sent, const QString& line);
    void WriteTranscript();
    bool EchoCheckOn() const;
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
    SentLine previous_;  // the line sent before, while its reply may still come
    bool previousValid_ = false;
    QString errorFile_;  // the file of the line the error was reported for
    QString topLevelDiskPath_;
    qint64 startTicks_ = 0;
    QString topLevelFile_;      // the name the run was started with
    ResumePoint stopPoint_;     // where the run stopped, when it can go on
    ResumePoint lastSentPoint_;
    bool resuming_ = false;  // the real path of the top-level file once opened
};

}  // namespace kel
