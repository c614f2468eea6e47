// The PROM and flash transfers of kelc, on the core code the PROMs dialogs use.
#include "kelc/KelcCommands.h"

#include "core/prom/PromDownload.h"
#include "core/prom/PromUpload.h"
#include "core/prom/PromUploadRules.h"
#include "core/prom/Reflash.h"
#include "kelc/KelcSession.h"
#include "kelc/ProgressBar.h"

#include <QDir>
#include <QFileInfo>

namespace kel::kelc {

namespace {

// The progress of a transfer on standard error.
TransferHooks ProgressHooks(ProgressBar& bar) {
    TransferHooks hooks;
    // The hooks hold the bar by reference, so the bar must outlive the transfer they are passed
    // to.
    hooks.advanced = [&bar](qint64 done, qint64 total) { bar.Show(done, total); };
    hooks.complete = [&bar] { bar.Finish(); };
    // Finish may run several times for one bar: from complete, from closeDialog, and from the
    // command after the transfer returns.
    hooks.closeDialog = [&bar] { bar.Finish(); };
    return hooks;
}

int UploadExitStatus(const UploadResult& result) {
    switch (result.outcome) {
        case UploadOutcome::Ended:
            // An upload can run to its end and still hold a bad record: damagedLine 12 gives
            // status 1, damagedLine 0 gives status 0.
            return result.damagedLine > 0 ? kExitBoardError : kExitFinished;
        case UploadOutcome::TimedOut:
            return kExitNotResponding;
        case UploadOutcome::Halted:
            return kExitHalted;
        case UploadOutcome::NotStarted:
        case UploadOutcome::NotWritten:
            return kExitRefused;
    }
    return kExitRefused;
}

}  // namespace

int RunUpload(const KelcOptions& o) {
    BoardSession session(o);
    if (const int refused = session.Open(); refused != kExitFinished) return refused;
    UploadRequest request;
    request.start = *ReadHexAddress(o.start);
    // The end is one past the last address, so 8000 and 9000 cover 8000 to 8FFF.
    request.end = *ReadHexAddress(o.end);
    request.motorola = !o.intelHex;
    // A relative name is taken from the current folder, as the shell gives it.
    request.fileName = QFileInfo(o.file).fileName();
    request.folder = QFileInfo(o.file).absolutePath();
    ProgressBar bar(QStringLiteral("upload"), StandardErrorIsTerminal());
    const UploadResult result =
        UploadPromFile(session.program, session.link, *session.engine, request, ProgressHooks(bar));
    bar.Finish();
    // A timed-out or halted upload also reports its file and line count, so the user can tell how
    // far it came. The other outcomes, NotStarted and NotWritten, print no such line.
    if (result.outcome == UploadOutcome::Ended || result.outcome == UploadOutcome::TimedOut ||
        result.outcome == UploadOutcome::Halted)
        PrintLine(stdout, QStringLiteral("PROM file ") + QDir::toNativeSeparators(result.filePath) +
                              QStringLiteral(": ") + QString::number(result.recordLines) +
                              QStringLiteral(" lines"));
    // Checked before the outcome, so a question refused under the Fail policy gives status 4
    // whatever the upload returned.
    if (session.prompter.RefusedQuestion()) return kExitRefused;
    return UploadExitStatus(result);
}

int RunDownload(const KelcOptions& o) {
    BoardSession session(o);
    // The download paces with the KEL7731 delay whatever the board: that is
    // the delay --delay gives here.
    if (!o.delay.isEmpty()) session.program.settings.Delay7731 = o.delay;
    const QString path = QFileInfo(o.file).absoluteFilePath();
    // Tested before Open, so a mistyped name ends the run without opening the link or installing
    // the Ctrl+C handler.
    if (!QFileInfo(path).isFile()) {
        session.prompter.Inform(PromptIcon::Exclamation, QStringLiteral("Can't open file ") + path);
        return kExitRefused;
    }
    if (const int refused = session.Open(); refused != kExitFinished) return refused;
    // Ctrl+C stops after the current line, as the dialog's Cancel does: a
    // PROM programmer is not sent the board's stop sequence.
    bool cancelled = false;
    // Replaces HaltBoard in the session's yield function. The flag travels from there through
    // cancelRequested to the download, which decides when to stop; it is not reset, so later polls
    // see it as well.
    session.interrupted = [&cancelled] { cancelled = true; };
    ProgressBar bar(QStringLiteral("download"), StandardErrorIsTerminal());
    TransferHooks hooks = ProgressHooks(bar);
    // Added here because ProgressHooks sets only the progress callbacks.
    hooks.cancelRequested = [&cancelled] { return cancelled; };
    const DownloadResult result = DownloadPromFile(session.program, session.link, path, hooks);
    bar.Finish();
    // Cancelled is singled out to give status 3; any other incomplete download gives 4.
    if (result.outcome == DownloadOutcome::Cancelled) return kExitHalted;
    if (result.outcome != DownloadOutcome::Complete) return kExitRefused;
    PrintLine(stdout, QStringLiteral("PROM programmer now contains data from file ") +
                          QFileInfo(path).fileName());
    return kExitFinished;
}

// Checks the image file before opening the link, as the download does, but passes the session's
// engine to the transfer as well. No interrupted callback is set, so Ctrl+C goes to the session's
// own HaltBoard.
int RunReflash(const KelcOptions& o) {
    BoardSession session(o);
    const QString path = QFileInfo(o.file).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        session.prompter.Inform(PromptIcon::Exclamation, QStringLiteral("Can't open file ") + path);
        return kExitRefused;
    }
    if (const int refused = session.Open(); refused != kExitFinished) return refused;
    ProgressBar bar(QStringLiteral("reflash"), StandardErrorIsTerminal());
    const ReflashResult result =
        ReflashBoard(session.program, session.link, *session.engine, path, ProgressHooks(bar));
    bar.Finish();
    // Sent is the one outcome that counts as success; the rest share status 4, with no separate
    // status for a halt or a silent board.
    if (result.outcome != ReflashOutcome::Sent) return kExitRefused;
    PrintLine(stdout,
              QStringLiteral("KEL4810F Flash memory now contains the program in the file ") +
                  QFileInfo(path).fileName());
    return kExitFinished;
}

}  // namespace kel::kelc
