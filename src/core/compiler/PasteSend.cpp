#include "core/compiler/PasteSend.h"

#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/ReplyText.h"
#include "core/link/Link.h"
#include "core/link/PastedText.h"
#include "core/link/TerminalScreen.h"

namespace kel {

namespace {

enum class Reply { Answered, BoardError, TimedOut, Halted };

// The terminal's timer would take the reply from under the wait: it stays
// stopped while a pasted line waits, as during a compilation.
class TimerStopped {
public:
    explicit TimerStopped(TerminalScreen& screen)
        : screen_(screen), was_(screen.ComInputTimerRunning) {
        screen_.ComInputTimerRunning = false;
    }
    ~TimerStopped() { screen_.ComInputTimerRunning = was_; }
    TimerStopped(const TimerStopped&) = delete;
    TimerStopped& operator=(const TimerStopped&) = delete;

private:
    TerminalScreen& screen_;
    bool was_;
};

Reply AwaitReply(Program& program, Link& link, TerminalScreen& screen, const QString& sent) {
    ReceiveBuffer& input = link.Input();
    const qint64 timeout = IntegerValue(program.settings.Timeout);
    const qint64 settle = ReplySettleTime(program.settings, link.channel());
    qint64 deadline = link.Ticks() + timeout;
    bool replied = false;
    for (;;) {
        input.FillWaiting(1);
        QByteArray raw;
        while (input.TakeLine(&raw)) {
            screen.DrawReceived(raw);
            deadline = link.Ticks() + timeout;
            const QString line = ReceivedLineText(raw);
            // The board's words start after the echo; a line that does not
            // start with the echo is the board's own words throughout.
            const int from = EchoLength(line, sent).value_or(0);
            replied = true;
            if (!BoardErrorText(line, from).isEmpty()) return Reply::BoardError;
            if (EndsReply(line.mid(from))) return Reply::Answered;
        }
        if (program.run.CompileStatus == CompileStatus::HaltRequested) return Reply::Halted;
        const qint64 now = link.Ticks();
        if (replied && input.SilentFor(settle, now))
            return Reply::Answered;
        if (now >= deadline) return Reply::TimedOut;
        program.Yield();
    }
}

}  // namespace

PasteOutcome SendPastedText(Program& program, Link& link, TerminalScreen& screen,
                            const QString& text,
                            const std::function<void(const QString& keys)>& typed) {
    const PastedText pasted = SplitPastedText(text);
    auto send = [&](const QString& keys, bool appendCR) {
        link.SendText(keys, appendCR);
        if (typed) typed(appendCR ? keys + QLatin1Char('\r') : keys);
    };
    if (!pasted.lines.isEmpty()) {
        if (link.RefuseWithoutConnection()) return PasteOutcome::NoConnection;
        TimerStopped stopped(screen);
        // What arrived before the paste is shown first and is no reply.
        screen.ShowReceived(link.Input());
        program.run.CompileStatus = CompileStatus::Running;
        for (const QString& line : pasted.lines) {
            send(line, true);
            switch (AwaitReply(program, link, screen, line)) {
                case Reply::Answered:
                    continue;
                case Reply::BoardError:
                    return PasteOutcome::BoardError;
                case Reply::TimedOut:
                    link.NotRespondingReport();
                    return PasteOutcome::NotResponding;
                case Reply::Halted:
                    return PasteOutcome::Halted;
            }
        }
    }
    if (!pasted.rest.isEmpty()) send(pasted.rest, false);
    return PasteOutcome::Sent;
}

}  // namespace kel
