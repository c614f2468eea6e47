#include "core/compiler/CompileEngine.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/IncludeTreeCount.h"
#include "core/compiler/ReplyText.h"
#include "core/compiler/SourceText.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"

#include <QFile>

namespace kel {

namespace {

const QLatin1String kHereQuery("BASE @ HEX HERE U. BASE !");

// The text of the next complete line held, without taking it.
QString NextLineText(const ReceiveBuffer& input) {
    const QByteArray& held = input.Peek();
    return ReceivedLineText(held.left(held.indexOf('\n') + 1));
}
const QChar kProgressMark(127);

}  // namespace

void AdvanceProgress(QString& caption, int maxMarks) {
    if (caption.size() < maxMarks)
        caption += kProgressMark;
    else
        caption = QString(kProgressMark);
}

QString BoardErrorText(const QString& answer, int from) {
    const int p = answer.indexOf(QLatin1String(" ?  - "), std::max(0, from)) + 1;  // 1-based
    if (p <= 0) return {};
    // The offending word: back from the mark to the space before it, at
    // most 31 characters.
    int start = 0;
    const int limit = std::max(1, p - 31);
    for (int i = p - 1; i >= limit; --i) {
        if (answer.at(i - 1) == QLatin1Char(' ')) {
            start = i + 1;
            break;
        }
    }
    if (start == 0) start = p - 31 <= 1 ? 1 : p - 31;
    return answer.mid(start - 1);
}

QString RedefinitionWarning(const QString& answer, int from) {
    const QLatin1String mark("NOT UNIQUE");
    const int q = answer.indexOf(mark, std::max(0, from)) + 1;  // 1-based
    if (q <= 0) return {};
    // The name must be the board's too: a "NOT UNIQUE" the board merely
    // printed (".( NOT UNIQUE)") has none of its own after the echo.
    const int limit = std::max({1, q - 32, from + 1});
    if (from > 0 && q - 1 <= limit) return {};
    int start = limit;
    for (int i = q - 2; i >= limit; --i) {
        if (answer.at(i - 1) == QLatin1Char(' ')) {
            start = i + 1;
            break;
        }
    }
    const int end = q + mark.size() - 1;  // 1-based, last character of the mark
    return answer.mid(start - 1, end - start + 1);
}

QString EchoDiffersText(const QString& location, const QString& sent, const QString& echo) {
    return location + QStringLiteral(": ECHO DIFFERS, SENT ") + sent +
           QStringLiteral(" RECEIVED ") + echo;
}

QString EchoDiffersHint() {
    return QStringLiteral("The board received the line other than it was sent.\n\n") +
           QStringLiteral("If characters are missing, especially during ") +
           QStringLiteral("compilation, increase intercharacter ") +
           QStringLiteral("delay from interactive window options menu.");
}

CompileEngine::CompileEngine(Program& program, Link& link, CompileReport& report)
    : program_(program), link_(link), report_(report) {}

CompileEngine::~CompileEngine() = default;

bool CompileEngine::IsCompiling() const {
    return !program_.run.TopLevelFile.isEmpty();
}

QString CompileEngine::ActiveDiskPath() const {
    const SourceHandle& handle = Includes().Level(0).handle;
    return handle ? handle->DiskPath() : QString();
}

IncludeStack& CompileEngine::Includes() const {
    return RunIncludes(program_.run);
}

TerminalScreen& CompileEngine::Screen() {
    if (link_.screen()) return *link_.screen();
    if (!ownScreen_) ownScreen_ = std::make_unique<TerminalScreen>();
    return *ownScreen_;
}

qint64 CompileEngine::Ticks() const {
    return link_.ticks ? link_.ticks() : Link::SteadyTicks();
}

QString CompileEngine::Location() const {
    return ShortenName(ActiveFile()) + QStringLiteral(" - line ") +
           QString::number(Includes().Level(0).lineNumber);
}

void CompileEngine::Report(const QString& text) {
    report_.AddReportLine(text);
}

void CompileEngine::ShowProgressLabels(bool shown) {
    if (hooks.showProgressLabels) hooks.showProgressLabels(shown);
    if (shown && hooks.progressWidth) ProgressWidth = hooks.progressWidth();
}

bool CompileEngine::CompileFile(const QString& path, const QString& diskPath) {
    if (RefuseToStart(path)) return false;
    RunState& run = program_.run;
    // Another compilation runs: a compilation kept for resuming is no longer
    // the board's last.
    if (!ResumeStatePath.isEmpty()) MarkResumeSuperseded(ResumeStatePath, ShortenName(path));
    run.BusyState = BusyState::Compiling;
    BeginRun();
    SetTopLevelFolder(program_, path);
    run.TopLevelFile = path;
    topLevelFile_ = path;
    Includes().Reset(path);
    Includes().Current().diskPath = diskPath;
    Condition.Reset();
    topLevelDiskPath_ = diskPath;
    Progress = LineProgress{};
    Progress.total = CountIncludeTreeLines(program_, path, diskPath);
    RunSteps();
    return true;
}

bool CompileEngine::RefuseToStart(const QString& path) {
    RunState& run = program_.run;
    if (run.BusyState == BusyState::BuildingWords) {
        program_.Prompt().Inform(PromptIcon::Exclamation,
                                 QStringLiteral("Wait until database complete before compiling"));
        return true;
    }
    // A compile command reached through the event loop while a compilation
    // runs must not start a second one inside it: the engine's state is single.
    if (run.BusyState == BusyState::Compiling || IsCompiling()) {
        program_.Prompt().Inform(
            PromptIcon::Exclamation,
            QStringLiteral("Wait until compilation complete before compiling"));
        return true;
    }
    if (path.right(4) != QLatin1String(".KEL")) {
        program_.Prompt().Inform(PromptIcon::Exclamation,
                                 QStringLiteral("Extension not .KEL, can not compile"));
        return true;
    }
    if (link_.RefuseWithoutConnection()) return true;
    return false;
}

void CompileEngine::BeginRun() {
    Outcome = CompileOutcome::None;
    Screen().ComInputTimerRunning = false;
    report_.ResetReport();
    if (hooks.focusTerminal) hooks.focusTerminal();
    if (hooks.focusReport) hooks.focusReport();
    program_.run.CompileStatus = CompileStatus::Running;
    QuietBuffer = QString(kQuietBufferLength, QLatin1Char(' '));
    quietColumn_ = 0;
    previousValid_ = false;
    errorFile_.clear();
    stopPoint_ = ResumePoint{};
    LastTranscriptPath.clear();
}

void CompileEngine::RunSteps() {
    RunState& run = program_.run;
    TerminalScreen& screen = Screen();
    startTicks_ = Ticks();
    Transcript.Start(startTicks_);
    ShowLeftovers();

    if (run.NoCompileDisplay) {
        ProgressCaption.clear();
        if (hooks.progressCaption) hooks.progressCaption(ProgressCaption);
        if (hooks.centreProgressLabels) hooks.centreProgressLabels();
        ShowProgressLabels(true);
        screen.HideCursor();
    }

    do {
        CompileStep();
        program_.Yield();
        // F2 pressed while events ran: stop before another line is sent.
        if (IsCompiling() && run.CompileStatus == CompileStatus::HaltRequested) HaltCheck();
    } while (IsCompiling());

    KeepResumeState();
    WriteTranscript();
    screen.ComInputTimerRunning = true;
    ShowProgressLabels(false);
    if (hooks.focusTerminal) hooks.focusTerminal();

    if (run.CompileStatus == CompileStatus::Error && hooks.showErrorLine)
        hooks.showErrorLine(errorFile_.isEmpty() ? ActiveFile() : errorFile_,
                            report_.LastReportLine());
    run.BusyState = BusyState::Idle;
}

void CompileEngine::CompileStep() {
    IncludeLevel& level = Includes().Current();

    // 1. Open the file of level 0 when it is not open yet.
    if (!level.handle) {
        QString name = level.fileName;
        SourceHandle handle = level.diskPath.isEmpty()
                                  ? OpenSourceFile(program_, name, level.spelling)
                                  : OpenSourceAt(level.diskPath);
        level.fileName = name;
        if (!handle) {
            Report(QStringLiteral("HALTED COMPILE, FILE NOT FOUND: ") + ShortenName(name));
            Outcome = CompileOutcome::FileNotFound;
            EndCompilation();
            return;
        }
        level.handle = handle;
        level.lineNumber = 0;
        if (Includes().Depth() == 0 && topLevelDiskPath_.isEmpty())
            topLevelDiskPath_ = handle->DiskPath();
        // Names are matched whatever their case: say which file was taken
        // when several on disk differ only in letter case.
        if (!handle->LookAlikes().isEmpty())
            Report(QStringLiteral("SEVERAL FILES MATCH ") + ShortenName(name) +
                   QStringLiteral(", TAKEN: ") + handle->DiskPath());
    }

    // 2. End of file: the top-level file finishes, an included one pops.
    if (level.handle->AtEnd()) {
        level.handle->Close();
        // The bottom of the stack is the top-level file, even when an included
        // file named it again and it is being read a second time.
        if (Includes().Depth() == 0)
            Finishing();
        else
            Popping();
        HaltCheck();
        return;
    }

    // 3. The next line.
    CurrentLine = TrimTrailingSpaces(level.handle->ReadLine());
    ++level.lineNumber;
    ++Progress.done;
    // A file changed since the count can hold more lines than counted.
    Progress.total = std::max(Progress.total, Progress.done);
    Progress.msLeft = EstimateTimeLeft(Ticks() - startTicks_, Progress.done, Progress.total);
    if (hooks.linesProgress) hooks.linesProgress(Progress);

    // 4. The board's line limit.
    if (CurrentLine.size() > 80) {
        Report(Location() + QStringLiteral(": OVER 80 CHARACTERS"));
        Outcome = CompileOutcome::LineTooLong;
        EndCompilation();
        HaltCheck();
        return;
    }

    // 5. Empty and comment lines are never sent.
    const QString content = TrimSpaces(CurrentLine);
    if (content.isEmpty() || content.startsWith(QLatin1Char('\\'))) {
        HaltCheck();
        return;
    }

    // 6. QUICK ON / QUICK OFF.
    if (CurrentLine.startsWith(QLatin1String("QUICK "))) {
        const bool on = TrimTrailingSpaces(CurrentLine.mid(6, 3)) == QLatin1String("ON");
        program_.settings.SetQuickCompile(on);
        program_.settings.SetNoCompileDisplay(on);
        program_.run.NoCompileDisplay = on;
        ShowProgressLabels(on);
        program_.WriteSettings();
        if (hooks.compileSettingsChanged) hooks.compileSettingsChanged();
        Report(Location() + QStringLiteral(": ") + CurrentLine.left(9));
        HaltCheck();
        return;
    }

    // 7. INCLUDE, acted on before conditional compilation sees the line.
    QString name, spelling;
    if (ParseIncludeLine(CurrentLine, IncludeCommentRule::BackslashOrParenthesis, &name,
                         &spelling)) {
        if (Includes().AlreadyIncluded(name)) {
            Report(Location() + QStringLiteral(": FILE ") + name +
                   QStringLiteral(" ALREADY COMPILED"));
        } else if (Includes().CanInclude()) {
            Report(Location() + QStringLiteral(": FILE ") + name + QStringLiteral(" INCLUDED"));
            Includes().Push(name, spelling);
        }
        HaltCheck();
        return;
    }

    // 8. #CONDITION.
    if (ParseConditionLine(CurrentLine, &name)) {
        Condition.ConditionName = name;
        HaltCheck();
        return;
    }

    // 9. Conditional compilation.
    switch (Condition.Filter(CurrentLine)) {
        case ConditionFilter::Result::Error:
            program_.run.CompileStatus = CompileStatus::Error;
            Report(Location() + QStringLiteral(": CONDITIONAL COMPILATION ERROR"));
            Outcome = CompileOutcome::ConditionError;
            EndCompilation();
            HaltCheck();
            return;
        case ConditionFilter::Result::Skip:
            HaltCheck();
            return;
        case ConditionFilter::Result::Send:
            break;
    }

    // 10. Quick compile.
    if (program_.settings.QuickCompileOn()) CurrentLine = CompactLine(CurrentLine);
    if (CurrentLine.isEmpty()) {
        HaltCheck();
        return;
    }

    // 11. Send and judge.
    SendAndJudge();
    HaltCheck();
}

void CompileEngine::SendAndJudge() {
    link_.SendText(CurrentLine, true);
    SentLine reply;
    reply.text = CurrentLine;
    reply.location = Location();
    reply.file = ActiveFile();
    reply.transcriptIndex =
        Transcript.AddSent(Ticks(), ActiveFile(), Includes().Level(0).lineNumber, CurrentLine);
    reply.point = CapturePoint(true);
    lastSentPoint_ = reply.point;
    switch (AwaitReply(reply, program_.run.NoCompileDisplay)) {
        case Wait::Answered:
            previous_ = reply;
            previousValid_ = true;
            return;
        case Wait::TimedOut:
            stopPoint_ = reply.point;
            ReportNotResponding();
            return;
        case Wait::NotEchoed:
            stopPoint_ = reply.point;
            ReportEchoDiffers(reply);
            return;
        case Wait::Halted:
            stopPoint_ = reply.point;
            [[fallthrough]];
            // A halt asked for while waiting ends the step at once: the stop
            // sequence has already taken the board's answer.
        case Wait::Stopped:
            return;
    }
}

void CompileEngine::ReportNotResponding() {
    program_.run.CompileStatus = CompileStatus::NotResponding;
    Outcome = CompileOutcome::NotResponding;
    link_.NotRespondingReport();
    Report(BoardName(program_.settings.ComputerType) + QStringLiteral(" NOT RESPONDING"));
    EndCompilation();
}

void CompileEngine::ReportEchoDiffers(const SentLine& reply) {
    program_.run.CompileStatus = CompileStatus::Error;
    Outcome = CompileOutcome::EchoDiffers;
    errorFile_ = reply.file;
    Report(EchoDiffersText(reply.location, reply.text, reply.received));
    EndCompilation();
    program_.Prompt().Inform(PromptIcon::Exclamation, EchoDiffersHint());
}

bool CompileEngine::EchoCheckOn() const {
    return program_.settings.EchoCheckOn();
}

int ReplySettleTime(const Settings& settings, const Channel* channel) {
    constexpr int kTcpSettleMs = 5;
    if (!channel || channel->IsRemote()) return kTcpSettleMs;
    const int baud = IntegerValue(settings.BaudRate);
    // Ten bit times a character; at least two ticks, so that one tick of a
    // millisecond clock is never taken for the whole time.
    const int ms = baud > 0 ? (30000 + baud - 1) / baud : kTcpSettleMs;
    return std::max(2, ms);
}

int CompileEngine::SettleTime() const {
    return ReplySettleTime(program_.settings, link_.channel());
}

void CompileEngine::ShowLeftovers() {
    // What the channel holds and the buffer does not have yet is left over too.
    link_.Input().Fill();
    const QByteArray left = link_.Input().TakeAll();
    if (!left.isEmpty() && !program_.run.NoCompileDisplay) Screen().DrawReceived(left);
}

CompileEngine::Wait CompileEngine::AwaitReply(SentLine& reply, bool quiet) {
    ReceiveBuffer& input = link_.Input();
    const qint64 timeout = IntegerValue(program_.settings.Timeout);
    const qint64 settle = SettleTime();
    qint64 deadline = Ticks() + timeout;
    for (;;) {
        // Waits a moment on the channel rather than spinning.
        input.FillWaiting(1);
        QString line;
        while (input.HasLine()) {
            // Looking for input yields to events on a remote link, and so
            // does drawing: a halt asked for there has had its exchange with
            // the board, which took what it found, so no line left is a
            // reply of this one.
            if (program_.run.CompileStatus == CompileStatus::HaltRequested) return Wait::Halted;
            // What is not this reply (the line before still printing) is shown
            // as any reply line is, even while this one's is not.
            const bool shown = !quiet || (!program_.run.NoCompileDisplay && !reply.echoSeen &&
                                          !EchoLength(NextLineText(input), reply.text));
            if (shown)
                ReceiveDisplayed(line);
            else
                ReceiveQuiet(line);
            AnswerLine = line;
            if (hooks.answerReceived) hooks.answerReceived(line);
            deadline = Ticks() + timeout;
            switch (TakeReplyLine(reply, line, quiet)) {
                case LineVerdict::More:
                    continue;
                case LineVerdict::Complete:
                    return Wait::Answered;
                case LineVerdict::Stop:
                    return Wait::Stopped;
                case LineVerdict::NotEchoed:
                    return Wait::NotEchoed;
            }
        }
        if (program_.run.CompileStatus == CompileStatus::HaltRequested) return Wait::Halted;
        const qint64 now = Ticks();
        // A reply without the prompt or the error mark is over when the board
        // has sent nothing more for the settle time after a line feed.
        if (reply.echoSeen && input.SilentFor(settle, now)) {
            reply.settled = true;
            return Wait::Answered;
        }
        if (now >= deadline) return Wait::TimedOut;
        program_.Yield();
        // A halt asked for meanwhile has had its own exchange with the board,
        // which took what it found: what comes now is no reply of this line.
        if (program_.run.CompileStatus == CompileStatus::HaltRequested) return Wait::Halted;
    }
}

CompileEngine::LineVerdict CompileEngine::TakeReplyLine(SentLine& reply, const QString& line,
                                                        bool quiet) {
    if (reply.echoSeen) {
        Transcribe(reply, line);
        if (Judge(line, 0, reply)) return LineVerdict::Stop;
        return EndsReply(line) ? LineVerdict::Complete : LineVerdict::More;
    }
    std::optional<int> echo = EchoLength(line, reply.text);
    if (!echo && reply.barePromptsSkipped &&
        TrimSpaces(line).compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
        return LineVerdict::More;
    if (!echo && previousValid_ && previous_.settled) {
        // The line before ended by its settle time and the board was still
        // printing: this belongs to it, and is judged as if seen in time.
        Transcribe(previous_, line);
        return Judge(line, 0, previous_) ? LineVerdict::Stop : LineVerdict::More;
    }
    Transcribe(reply, line);
    if (!echo) {
        if (EchoCheckOn()) {
            reply.received = line;
            return LineVerdict::NotEchoed;
        }
        echo = 0;  // a board that does not echo exactly: the whole line is its reply
    }
    reply.echoSeen = true;
    reply.echoLine = line;
    if (quiet) {
        AdvanceProgress(ProgressCaption, ProgressWidth);
        if (hooks.progressCaption) hooks.progressCaption(ProgressCaption);
    }
    if (Judge(line, *echo, reply)) return LineVerdict::Stop;
    return EndsReply(line.mid(*echo)) ? LineVerdict::Complete : LineVerdict::More;
}

bool CompileEngine::Judge(const QString& line, int from, const SentLine& sent) {
    if (!sent.judged) return false;
    bool stop = false;
    const QString error = BoardErrorText(line, from);
    if (!error.isEmpty()) {
        program_.run.CompileStatus = CompileStatus::Error;
        Report(sent.location + QStringLiteral(": ") + error);
        Outcome = CompileOutcome::BoardError;
        errorFile_ = sent.file;
        stopPoint_ = sent.point;
        EndCompilation();
        stop = true;
    }
    const QString warning = RedefinitionWarning(line, from);
    if (!warning.isEmpty()) Report(sent.location + QStringLiteral(": ") + warning);
    return stop;
}

bool CompileEngine::SendOwnLine(const QString& line) {
    link_.SendText(line, true);
    SentLine reply;
    reply.text = line;
    reply.judged = false;
    // Lines of a compilation that ended are not waited for any more.
    previousValid_ = false;
    return AwaitReply(reply, false) == Wait::Answered;
}

CompileEngine::ResumePoint CompileEngine::CapturePoint(bool beforeCurrentLine) const {
    ResumePoint p;
    p.valid = true;
    for (int i = 0; i <= Includes().Depth(); ++i) p.levels << Includes().Level(i);
    if (beforeCurrentLine) p.levels[0].lineNumber -= 1;
    p.included = Includes().IncludedFiles;
    p.conditionName = Condition.ConditionName;
    p.conditionState = Condition.ConditionState;
    p.quickCompile = program_.settings.QuickCompile;
    p.noCompileDisplay = program_.settings.NoCompileDisplay;
    p.linesDone = Progress.done - (beforeCurrentLine ? 1 : 0);
    return p;
}

ResumeState CompileEngine::KeptResumeState() const {
    return ResumeStatePath.isEmpty() ? ResumeState{} : LoadResumeState(ResumeStatePath);
}

void CompileEngine::BoardRestarted() {
    if (!ResumeStatePath.isEmpty()) MarkResumeBoardRestarted(ResumeStatePath);
}

void CompileEngine::KeepResumeState() {
    if (ResumeStatePath.isEmpty()) return;
    const bool stopped = Outcome == CompileOutcome::BoardError ||
                         Outcome == CompileOutcome::NotResponding ||
                         Outcome == CompileOutcome::Halted || Outcome == CompileOutcome::EchoDiffers;
    ResumeState state;
    if (stopped && stopPoint_.valid) {
        state.topLevelFile = topLevelFile_;
        state.topLevelFolder = program_.run.TopLevelFolder;
        for (const IncludeLevel& level : stopPoint_.levels) {
            if (!level.handle) {
                state = ResumeState{};
                break;
            }
            ResumeState::Level l;
            l.fileName = level.fileName;
            l.diskPath = level.handle->DiskPath();
            l.spelling = level.spelling;
            l.linesRead = level.lineNumber;
            l.digest = level.handle->LinesDigest(level.lineNumber);
            state.levels << l;
        }
        state.includedFiles = stopPoint_.included;
        state.conditionName = stopPoint_.conditionName;
        state.conditionState = stopPoint_.conditionState;
        state.quickCompile = stopPoint_.quickCompile;
        state.noCompileDisplay = stopPoint_.noCompileDisplay;
        state.linesDone = stopPoint_.linesDone;
    }
    if (!state.IsValid()) {
        // A resumed run that ended otherwise leaves nothing to go on from;
        // an ordinary one has already marked what was kept as superseded.
        if (resuming_) QFile::remove(ResumeStatePath);
        return;
    }
    // The board's HERE as the stop left it: a resume goes on only on the
    // same dictionary. A board that does not respond is not asked again.
    if (Outcome != CompileOutcome::NotResponding) state.here = AskBoardHere();
    SaveResumeState(ResumeStatePath, state);
}

QString CompileEngine::AskBoardHere() {
    // The query is asked whatever stopped the run; the halt request is
    // over once the run has ended.
    const CompileStatus status = program_.run.CompileStatus;
    program_.run.CompileStatus = CompileStatus::Running;
    previousValid_ = false;
    link_.SendText(kHereQuery, true);
    SentLine query;
    query.text = kHereQuery;
    query.judged = false;
    // After a halt the answer to the stop sequence's lone CR may come only
    // now; a bare prompt holds no HERE, so it is not taken for the answer.
    query.barePromptsSkipped = true;
    AwaitReply(query, program_.run.NoCompileDisplay);
    program_.run.CompileStatus = status;
    const QString here = query.echoSeen ? query.echoLine.mid(26, 4) : QString();
    return IsHereDigits(here) ? here : QString();
}

bool CompileEngine::RefuseResume(const QString& text) {
    Outcome = CompileOutcome::ResumeRefused;
    program_.Prompt().Inform(PromptIcon::Exclamation, text);
    return false;
}

bool CompileEngine::ResumeCompile() {
    const ResumeState state = KeptResumeState();
    if (!state.IsValid()) return RefuseResume(NothingToResumeText());
    if (RefuseToStart(state.topLevelFile)) return false;
    if (!state.supersededBy.isEmpty()) return RefuseResume(ResumeSupersededText(state));
    if (state.boardRestarted) return RefuseResume(ResumeBoardRestartedText());

    // Every file of the stack again, read as far as before the failing line.
    QList<IncludeLevel> levels;
    for (int i = 0; i < state.levels.size(); ++i) {
        const ResumeState::Level& l = state.levels.at(i);
        SourceHandle handle = OpenSourceAt(l.diskPath);
        if (!handle) return RefuseResume(ResumeFileMissingText(l.fileName));
        if (handle->LinesDigest(l.linesRead) != l.digest)
            return RefuseResume(ResumeFileChangedText(l.fileName, l.linesRead + 1));
        handle->Seek(l.linesRead);
        IncludeLevel level;
        level.handle = handle;
        level.lineNumber = l.linesRead;
        level.fileName = l.fileName;
        level.diskPath = l.diskPath;
        level.spelling = l.spelling;
        // An including file goes on just after its INCLUDE line.
        level.resumePosition = l.linesRead;
        levels << level;
    }

    RunState& run = program_.run;
    run.BusyState = BusyState::Compiling;
    BeginRun();
    if (!state.here.isEmpty()) {
        const QString here = AskBoardHere();
        if (here != state.here) {
            Screen().ComInputTimerRunning = true;
            run.BusyState = BusyState::Idle;
            if (here.isEmpty()) {
                ReportNotResponding();
                return false;
            }
            MarkResumeBoardRestarted(ResumeStatePath);
            return RefuseResume(ResumeBoardRestartedText());
        }
    }

    run.TopLevelFolder = state.topLevelFolder;
    run.TopLevelFile = state.topLevelFile;
    topLevelFile_ = state.topLevelFile;
    Includes().Restore(levels, state.includedFiles);
    Condition.ConditionName = state.conditionName;
    Condition.ConditionState = state.conditionState;
    Settings& settings = program_.settings;
    if (settings.QuickCompile != state.quickCompile ||
        settings.NoCompileDisplay != state.noCompileDisplay) {
        settings.QuickCompile = state.quickCompile;
        settings.NoCompileDisplay = state.noCompileDisplay;
        program_.WriteSettings();
        if (hooks.compileSettingsChanged) hooks.compileSettingsChanged();
    }
    run.NoCompileDisplay = settings.NoCompileDisplayOn();
    topLevelDiskPath_ = state.levels.last().diskPath;
    Progress = LineProgress{};
    Progress.total = CountIncludeTreeLines(program_, state.topLevelFile, topLevelDiskPath_);
    Progress.done = state.linesDone;
    Report(ShortenName(state.FailingFile()) + QStringLiteral(" - line ") +
           QString::number(state.FailingLine()) + QStringLiteral(": RESUMED COMPILE"));
    resuming_ = true;
    RunSteps();
    resuming_ = false;
    return true;
}

void CompileEngine::Transcribe(const SentLine& sent, const QString& line) {
    Transcript.AddReply(sent.transcriptIndex, line);
}

void CompileEngine::WriteTranscript() {
    QString path = TranscriptTarget;
    if (path.isEmpty()) {
        if (!program_.settings.CompileTranscriptOn() || topLevelDiskPath_.isEmpty()) return;
        // An existing transcript is replaced whatever the case of its name.
        const QString beside = TranscriptPathFor(topLevelDiskPath_);
        path = ResolveForWrite(beside);
        if (path.isEmpty()) path = beside;
    }
    const SaveResult saved = SaveTranscript(path, Transcript);
    if (saved.ok()) {
        LastTranscriptPath = path;
        return;
    }
    program_.Prompt().Inform(
        PromptIcon::Exclamation,
        QStringLiteral("Can't write transcript ") + path + QStringLiteral(": ") + saved.reason);
}

void CompileEngine::HaltCheck() {
    if (program_.run.CompileStatus != CompileStatus::HaltRequested) return;
    // Halted between lines: it goes on with the next line, unless the file
    // to read next is not open yet (then from the last line sent).
    if (!stopPoint_.valid)
        stopPoint_ = Includes().Current().handle ? CapturePoint(false) : lastSentPoint_;
    Report(QStringLiteral("HALTED COMPILE WITH F2"));
    Outcome = CompileOutcome::Halted;
    EndCompilation();
    link_.DiscardInput();
}

void CompileEngine::Finishing() {
    EndCompilation();
    link_.SendText(kHereQuery, true);
    const QString name = ShortenName(ActiveFile());
    SentLine query;
    query.text = kHereQuery;
    query.judged = false;
    query.transcriptIndex = Transcript.AddSent(Ticks(), ActiveFile(), 0, kHereQuery);
    const Wait wait = AwaitReply(query, true);
    // The last line's reply was still coming and held an error: that ends it.
    if (wait == Wait::Stopped && program_.run.CompileStatus == CompileStatus::Error) return;
    // HERE comes only from the line that echoes the query: the board echoes
    // the 25-character query, prints one space, then four hexadecimal digits.
    const QString here = query.echoSeen ? query.echoLine.mid(26, 4) : QString();
    if (wait == Wait::Halted || !IsHereDigits(here)) {
        // Without an answer there is no HERE to report. LastHere keeps the
        // value of the last compilation that did get one.
        Report(name + QStringLiteral(" - FINISHED, NO ANSWER TO THE HERE QUERY"));
        Outcome = CompileOutcome::FinishedNoHere;
    } else {
        if (!ActiveFile().contains(QLatin1String("PROGMOT.KEL")) &&
            !ActiveFile().contains(QLatin1String("PROGINT.KEL")))
            program_.run.LastHere = here;
        Report(name + QStringLiteral(" - FINISHED at ") + here);
        Outcome = CompileOutcome::Finished;
    }
    link_.Pause(0.3);
    link_.BeepUnlessQuiet();
    if (hooks.focusTerminal) hooks.focusTerminal();
}

void CompileEngine::Popping() {
    Includes().Pop();
}

void CompileEngine::EndCompilation() {
    // A run stopped before its last line has no time left to tell of.
    if (Progress.msLeft > 0) {
        Progress.msLeft = -1;
        if (hooks.linesProgress) hooks.linesProgress(Progress);
    }
    program_.run.TopLevelFile.clear();
    Includes().CloseIncludeFiles();
}

bool CompileEngine::ReceiveDisplayed(QString& answer) {
    QByteArray raw;
    if (!link_.Input().TakeLine(&raw)) return false;
    TerminalScreen& screen = Screen();
    for (const char byte : raw) {
        const char c = static_cast<char>(byte & 0x7f);
        if (static_cast<unsigned char>(c) < 32) continue;
        screen.StoreReceivedChar(c);
    }
    screen.EndReceivedLine();
    answer = ReceivedLineText(raw);
    return true;
}

bool CompileEngine::ReceiveQuiet(QString& answer) {
    QByteArray raw;
    if (!link_.Input().TakeLine(&raw)) return false;
    for (const char byte : raw) {
        const char c = static_cast<char>(byte & 0x7f);
        if (static_cast<unsigned char>(c) < 32) continue;
        if (quietColumn_ < kQuietBufferLength) ++quietColumn_;
        QuietBuffer[quietColumn_ - 1] = QLatin1Char(c);
    }
    answer = ReceivedLineText(raw);
    QuietBuffer = QString(kQuietBufferLength, QLatin1Char(' '));
    quietColumn_ = 0;
    Screen().SetScreenColumn(0);
    return true;
}

}  // namespace kel
