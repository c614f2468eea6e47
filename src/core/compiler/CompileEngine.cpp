#include "core/compiler/CompileEngine.h"

#include "core/base/Program.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/IncludeLine.h"
#include "core/compiler/SourceText.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"

namespace kel {

namespace {

const QLatin1String kHereQuery("BASE @ HEX HERE U. BASE !");
const QChar kProgressMark(127);

}  // namespace

void AdvanceProgress(QString& caption, int maxMarks) {
    if (caption.size() < maxMarks)
        caption += kProgressMark;
    else
        caption = QString(kProgressMark);
}

QString BoardErrorText(const QString& answer) {
    const int p = answer.indexOf(QLatin1String(" ?  - ")) + 1;  // 1-based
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

QString RedefinitionWarning(const QString& answer) {
    const QLatin1String mark("NOT UNIQUE");
    const int q = answer.indexOf(mark) + 1;  // 1-based
    if (q <= 0) return {};
    const int limit = std::max(1, q - 32);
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

CompileEngine::CompileEngine(Program& program, Link& link, CompileReport& report)
    : program_(program), link_(link), report_(report) {}

CompileEngine::~CompileEngine() = default;

bool CompileEngine::IsCompiling() const {
    return !program_.run.TopLevelFile.isEmpty();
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

bool CompileEngine::CompileFile(const QString& path) {
    RunState& run = program_.run;
    if (run.BusyState == 2) {
        program_.Prompt().inform(PromptIcon::Exclamation,
                                 QStringLiteral("Wait until database complete before compiling"));
        return false;
    }
    // A compile command reached through the event loop while a compilation
    // runs must not start a second one inside it: the engine's state is single.
    if (run.BusyState == 1 || IsCompiling()) {
        program_.Prompt().inform(
            PromptIcon::Exclamation,
            QStringLiteral("Wait until compilation complete before compiling"));
        return false;
    }
    if (path.right(4) != QLatin1String(".KEL")) {
        program_.Prompt().inform(PromptIcon::Exclamation,
                                 QStringLiteral("Extension not .KEL, can not compile"));
        return false;
    }

    run.BusyState = 1;
    Outcome = CompileOutcome::None;
    TerminalScreen& screen = Screen();
    screen.ComInputTimerRunning = false;
    report_.ResetReport();
    if (hooks.focusTerminal) hooks.focusTerminal();
    if (hooks.focusReport) hooks.focusReport();

    run.CompileStatus = 0;
    SetTopLevelFolder(program_, path);
    run.TopLevelFile = path;
    Includes().Reset(path);
    condition.Reset();
    QuietBuffer = QString(kQuietBufferLength, QLatin1Char(' '));
    quietColumn_ = 0;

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
        if (IsCompiling() && run.CompileStatus == 3) HaltCheck();
    } while (IsCompiling());

    screen.ComInputTimerRunning = true;
    ShowProgressLabels(false);
    if (hooks.focusTerminal) hooks.focusTerminal();

    if (run.CompileStatus == 1 && hooks.showErrorLine)
        hooks.showErrorLine(ActiveFile(), report_.LastReportLine());
    run.BusyState = 0;
    return true;
}

void CompileEngine::CompileStep() {
    IncludeLevel& level = Includes().Current();

    // 1. Open the file of level 0 when it is not open yet.
    if (!level.handle) {
        QString name = level.fileName;
        SourceHandle handle = OpenSourceFile(program_, name);
        level.fileName = name;
        if (!handle) {
            Report(QStringLiteral("HALTED COMPILE, FILE NOT FOUND: ") + ShortenName(name));
            Outcome = CompileOutcome::FileNotFound;
            EndCompilation();
            return;
        }
        level.handle = handle;
        level.lineNumber = 0;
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
        const QString value = on ? QStringLiteral("ON") : QStringLiteral("OFF");
        program_.settings.QuickCompile = value;
        program_.settings.NoCompileDisplay = value;
        program_.run.NoCompileDisplay = on;
        ShowProgressLabels(on);
        program_.WriteSettings();
        if (hooks.compileSettingsChanged) hooks.compileSettingsChanged();
        Report(Location() + QStringLiteral(": ") + CurrentLine.left(9));
        HaltCheck();
        return;
    }

    // 7. INCLUDE, acted on before conditional compilation sees the line.
    QString name;
    if (ParseIncludeLine(CurrentLine, IncludeCommentRule::BackslashOrParenthesis, &name)) {
        if (Includes().AlreadyIncluded(name)) {
            Report(Location() + QStringLiteral(": FILE ") + name +
                   QStringLiteral(" ALREADY COMPILED"));
        } else if (Includes().CanInclude()) {
            Report(Location() + QStringLiteral(": FILE ") + name + QStringLiteral(" INCLUDED"));
            Includes().Push(name);
        }
        HaltCheck();
        return;
    }

    // 8. #CONDITION.
    if (ParseConditionLine(CurrentLine, &name)) {
        condition.ConditionName = name;
        HaltCheck();
        return;
    }

    // 9. Conditional compilation.
    switch (condition.Filter(CurrentLine)) {
        case ConditionFilter::Result::Error:
            program_.run.CompileStatus = 1;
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
    if (program_.settings.QuickCompile.startsWith(QLatin1String("ON")))
        CurrentLine = CompactLine(CurrentLine);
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
    const Wait wait = ReceiveAnswer(program_.run.NoCompileDisplay);
    // A halt asked for while waiting ends the step at once: the stop
    // sequence has already taken the board's answer.
    if (wait == Wait::Halted) return;
    if (wait == Wait::TimedOut) {
        program_.run.CompileStatus = 2;
        Outcome = CompileOutcome::NotResponding;
        link_.NotRespondingReport();
        Report(QStringLiteral("KEL") + program_.settings.ComputerType.left(4) +
               QStringLiteral(" NOT RESPONDING"));
        EndCompilation();
        return;
    }
    const QString error = BoardErrorText(AnswerLine);
    if (!error.isEmpty()) {
        program_.run.CompileStatus = 1;
        Report(Location() + QStringLiteral(": ") + error);
        Outcome = CompileOutcome::BoardError;
        EndCompilation();
    }
    const QString warning = RedefinitionWarning(AnswerLine);
    if (!warning.isEmpty()) Report(Location() + QStringLiteral(": ") + warning);
}

CompileEngine::Wait CompileEngine::ReceiveAnswer(bool quiet) {
    const qint64 deadline = Ticks() + IntegerValue(program_.settings.Timeout);
    for (;;) {
        QString answer;
        const bool done = quiet ? ReceiveQuiet(answer) : ReceiveDisplayed(answer);
        if (done) {
            AnswerLine = answer;
            if (hooks.answerReceived) hooks.answerReceived(answer);
            return Wait::Answered;
        }
        if (program_.run.CompileStatus == 3) return Wait::Halted;
        if (Ticks() >= deadline) return Wait::TimedOut;
        program_.Yield();
    }
}

void CompileEngine::HaltCheck() {
    if (program_.run.CompileStatus != 3) return;
    Report(QStringLiteral("HALTED COMPILE WITH F2"));
    Outcome = CompileOutcome::Halted;
    EndCompilation();
    link_.DiscardInput();
}

void CompileEngine::Finishing() {
    EndCompilation();
    link_.SendText(kHereQuery, true);
    const QString name = ShortenName(ActiveFile());
    if (ReceiveAnswer(true) != Wait::Answered) {
        // Without an answer there is no HERE to report: the characters at the
        // HERE position would be those of an earlier answer. LastHere keeps
        // the value of the last compilation that did get one.
        Report(name + QStringLiteral(" - FINISHED, NO ANSWER TO THE HERE QUERY"));
        Outcome = CompileOutcome::FinishedNoHere;
    } else {
        const QString here = AnswerLine.mid(26, 4);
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
    program_.run.TopLevelFile.clear();
    Includes().CloseIncludeFiles();
}

bool CompileEngine::ReceiveDisplayed(QString& answer) {
    ReceiveBuffer& input = link_.Input();
    if (input.InputCount() <= 0) return false;
    TerminalScreen& screen = Screen();
    const QByteArray bytes = input.ReadInput();
    for (const char byte : bytes) {
        const char c = static_cast<char>(byte & 0x7f);
        if (c == '\n') {
            // Bytes after the line feed in the same read are dropped: the
            // board sends nothing more before the next line.
            answer = screen.EndReceivedLine();
            return true;
        }
        if (static_cast<unsigned char>(c) < 32) continue;
        screen.StoreReceivedChar(c);
    }
    return false;
}

bool CompileEngine::ReceiveQuiet(QString& answer) {
    ReceiveBuffer& input = link_.Input();
    if (input.InputCount() <= 0) return false;
    const QByteArray bytes = input.ReadInput();
    for (const char byte : bytes) {
        const char c = static_cast<char>(byte & 0x7f);
        if (c == '\n') {
            answer = TrimTrailingSpaces(QuietBuffer);
            QuietBuffer = QString(kQuietBufferLength, QLatin1Char(' '));
            quietColumn_ = 0;
            Screen().SetScreenColumn(0);
            AdvanceProgress(ProgressCaption, ProgressWidth);
            if (hooks.progressCaption) hooks.progressCaption(ProgressCaption);
            return true;
        }
        if (static_cast<unsigned char>(c) < 32) continue;
        if (quietColumn_ < kQuietBufferLength) ++quietColumn_;
        QuietBuffer[quietColumn_ - 1] = QLatin1Char(c);
    }
    return false;
}

}  // namespace kel
