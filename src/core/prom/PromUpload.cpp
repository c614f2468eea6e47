#include "core/prom/PromUpload.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/SourceFile.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"
#include "core/link/ReceiveBuffer.h"
#include "core/link/TerminalScreen.h"
#include "core/prom/PromUploadRules.h"
#include "core/prom/RecordLines.h"
#include "core/prom/RecordReceiver.h"
#include "core/prom/TransferEnd.h"
#include "core/prom/TransferGuard.h"

#include <QSaveFile>

namespace kel {

namespace {

qint64 Ticks(const Link& link) {
    return link.ticks ? link.ticks() : Link::SteadyTicks();
}

// Sends one line of the upload's own and waits for its reply, shown in the
// terminal as the compile engine shows replies.
void SendAndShowAnswer(Link& link, CompileEngine& engine, const QString& line) {
    (void)link;
    engine.SendOwnLine(line);
}

// What the link's receive buffer holds, taken into the upload's receiver.
void TakeReceived(Link& link, RecordReceiver& receiver) {
    ReceiveBuffer& input = link.Input();
    if (input.InputCount() > 0) receiver.Append(input.TakeAll());
}

struct ReceiveResult {
    UploadOutcome outcome = UploadOutcome::TimedOut;
    int lines = 0;
    int damagedLine = 0;
    QString damage;
};

ReceiveResult& EndOfRecords(QSaveFile& file, const TransferHooks& hooks, ReceiveResult& result) {
    CallHook(hooks.progress, QStringLiteral("Please wait ..."));
    file.write("\r\n\r\n");
    result.outcome = UploadOutcome::Ended;
    return result;
}

// The board ends the command's reply with its prompt after the end
// character. Taken here, it cannot be read later as the answer to a line of
// its own, which would put every answer after it one line behind.
void TakeRestOfReply(Program& program, Link& link, RecordReceiver& receiver, qint64 timeout) {
    const qint64 deadline = Ticks(link) + timeout;
    while (!receiver.Pending().contains('\n') && Ticks(link) < deadline) {
        const int before = receiver.Pending().size();
        TakeReceived(link, receiver);
        if (receiver.Pending().size() == before) program.Yield();
    }
}

// Steps 8 to 9. The end character ends the file the same way whichever
// read it comes in: what the file holds must not depend on how the bytes
// were split. the command, then the record lines until the end character,
// a silence of Timeout milliseconds or a halt request.
ReceiveResult ReceiveRecords(Program& program, Link& link, const UploadRequest& request,
                             QSaveFile& file, const TransferHooks& hooks) {
    ReceiveResult result;
    RecordReceiver receiver;
    int counter = request.start;
    const qint64 timeout = IntegerValue(program.settings.Timeout);
    link.SendText(UploadCommand(request.start, request.end, request.motorola), true);
    qint64 deadline = Ticks(link) + timeout;
    for (;;) {
        TakeReceived(link, receiver);
        receiver.DropEcho();
        // The end character first: when it arrives with the board's prompt
        // after it, "26 ok CR LF" is no record line for the file.
        if (receiver.AtEnd()) {
            TakeRestOfReply(program, link, receiver, timeout);
            return EndOfRecords(file, hooks, result);
        }
        if (const auto line = receiver.TakeLine()) {
            file.write(*line);
            ++result.lines;
            const QString text = QString::fromLatin1(line->trimmed());
            const QString problem = text.isEmpty()     ? QString()
                                    : request.motorola ? SRecordProblem(text)
                                                       : IntelHexProblem(text);
            if (!problem.isEmpty() && result.damagedLine == 0) {
                result.damagedLine = result.lines;
                result.damage = problem;
            }
            deadline = Ticks(link) + timeout;
            if (receiver.AtEnd()) {
                TakeRestOfReply(program, link, receiver, timeout);
                return EndOfRecords(file, hooks, result);
            }
            counter += 16;
            CallHook(hooks.progress, QString::number(counter, 16).toUpper());
            const qint64 total = request.end - request.start;
            CallHook(hooks.advanced, std::min<qint64>(counter - request.start, total), total);
            program.Yield();
            continue;
        }
        if (program.run.CompileStatus == CompileStatus::HaltRequested) {
            result.outcome = UploadOutcome::Halted;
            return result;
        }
        if (Ticks(link) >= deadline) return result;
        program.Yield();
    }
}

QString UploadWarning(const UploadResult& result, const QString& fileName) {
    QString text = QStringLiteral("The PROM file ") + fileName +
                   QStringLiteral(" holds what the board sent, but");
    if (result.outcome == UploadOutcome::TimedOut)
        text += QStringLiteral(" the board stopped sending before the end of the records");
    if (result.outcome == UploadOutcome::TimedOut && result.damagedLine > 0)
        text += QStringLiteral(" and");
    if (result.damagedLine > 0)
        text += QStringLiteral(" line ") + QString::number(result.damagedLine) +
                QStringLiteral(" is not a sound record (") + result.damage + QLatin1Char(')');
    return text + QStringLiteral(". Upload it again.");
}

}  // namespace

UploadResult UploadPromFile(Program& program, Link& link, CompileEngine& engine,
                            const UploadRequest& request, const TransferHooks& hooks) {
    UploadResult result;

    // 1. The file name with its format's extension.
    const QString name = WithFormatExtension(request.fileName, request.motorola);
    if (name != request.fileName) CallHook(hooks.fileNameChanged, name);
    result.filePath = ResolveForWrite(name, request.folder);
    if (result.filePath.isEmpty()) {
        program.Prompt().Inform(PromptIcon::Exclamation,
                                QStringLiteral("Can't write file ") + name);
        CallHook(hooks.closeDialog);
        return result;
    }

    // 2. The uploader source along the search paths.
    QString uploader = UploaderSourceName(request.motorola);
    if (!OpenSourceFile(program, uploader)) {
        CallHook(hooks.closeDialog);
        return result;
    }

    // 3.-6. The marker JOB and the uploader compiled after it.
    CallHook(hooks.busy);
    CallHook(hooks.progress, QStringLiteral("Compiling upload file"));
    program.run.CompileStatus = CompileStatus::Running;
    SendAndShowAnswer(link, engine, QStringLiteral(": JOB ; DIS"));
    if (IsKel4810(program.settings.ComputerType))
        SendAndShowAnswer(link, engine, QStringLiteral("$FD12 $FD14 !"));
    // The uploader's compilation leaves the folder of the user's program as
    // the top-level folder: relative names and the next lookups stay there.
    const QString topLevelFolder = program.run.TopLevelFolder;
    const bool compiled = engine.CompileFile(uploader);
    program.run.TopLevelFolder = topLevelFolder;
    // Halted while the uploader compiled: no records are asked for.
    const bool halted = compiled && engine.Outcome == CompileOutcome::Halted;

    // 7.-10. The records into the file.
    CallHook(hooks.focusDialog);
    TerminalScreen* screen = link.screen();
    {
        TransferGuard guard(program);
        QSaveFile file(result.filePath);
        if (halted) {
            result.outcome = UploadOutcome::Halted;
        } else if (!file.open(QIODevice::WriteOnly)) {
            program.Prompt().Inform(PromptIcon::Exclamation,
                                    QStringLiteral("Can't write file ") + result.filePath);
            result.outcome = UploadOutcome::NotWritten;
        } else {
            link.DiscardInput();
            CallHook(hooks.progress, HexAddressText(request.start));
            if (screen) screen->ComInputTimerRunning = false;
            program.run.CompileStatus = CompileStatus::Running;
            const ReceiveResult received = ReceiveRecords(program, link, request, file, hooks);
            result.outcome = received.outcome;
            result.recordLines = received.lines;
            result.damagedLine = received.damagedLine;
            result.damage = received.damage;
            // A write that failed (a full disk) must not pass for a PROM file.
            if (!file.flush() || !file.commit()) {
                file.cancelWriting();
                program.Prompt().Inform(PromptIcon::Exclamation,
                                        QStringLiteral("Can't write file ") + result.filePath);
                result.outcome = UploadOutcome::NotWritten;
            }
        }
    }

    // 11. JOB and everything after it removed from the board. Its answer is
    // taken and shown like the other lines of the upload, so the next line
    // sent to the board is not answered with it.
    SendAndShowAnswer(link, engine, ForgetLine(program.settings.ComputerType));

    // 12. The complete state.
    if (screen) screen->ComInputTimerRunning = true;
    if (result.outcome == UploadOutcome::TimedOut || result.damagedLine > 0)
        program.Prompt().Inform(PromptIcon::Exclamation, UploadWarning(result, name));
    CallHook(hooks.finishing);
    SignalTransferEnd(link);
    CallHook(hooks.complete);
    return result;
}

}  // namespace kel
