/*
 * Lets the user pick a PROM file and sends it down the link one line at a time, reporting progress
 * through the hooks. Two scoped objects hold the program's transfer state and board type for the
 * length of the sending loop only, so both are released before the dialog is closed or the
 * transfer finished.
 */
#include "core/prom/PromDownload.h"

#include "core/base/Program.h"
#include "core/compiler/SourceFile.h"
#include "core/link/Link.h"
#include "core/prom/TransferEnd.h"
#include "core/prom/TransferGuard.h"

#include <QFileInfo>

namespace kel {

namespace {

// ComputerType reads "7731" while it lives, so the link paces with Delay7731.
class HeldComputerType {
public:
    explicit HeldComputerType(Program& program)
        : program_(program), previous_(program.settings.ComputerType) {
        // This changes the program's own setting, so whatever runs during a yield reads "7731"
        // too.
        program_.settings.ComputerType = QStringLiteral("7731");
    }
    // Runs however the scope is left, and overwrites any change made to the setting in the
    // meantime.
    ~HeldComputerType() { program_.settings.ComputerType = previous_; }
    HeldComputerType(const HeldComputerType&) = delete;
    HeldComputerType& operator=(const HeldComputerType&) = delete;

private:
    Program& program_;
    QString previous_;
};

}  // namespace

QString ChoosePromFileToDownload(Program& program) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::Open;
    choice.title = QStringLiteral("PROM file to download");
    // The filter lists both cases: file names on this host keep their case.
    choice.filters = QStringList{QStringLiteral("Prom files (*.int *.mot *.INT *.MOT)"),
                                 QStringLiteral("All files (*)")};
    return program.ChooseFile(choice);
}

DownloadResult DownloadPromFile(Program& program, Link& link, const QString& path,
                                const TransferHooks& hooks) {
    DownloadResult result;
    SourceFile file(path);
    if (!file.IsOpen()) {
        // Going on would end in the complete state and claim the programmer
        // holds data it never received.
        program.Prompt().Inform(PromptIcon::Exclamation, QStringLiteral("Can't open file ") + path);
        CallHook(hooks.closeDialog);
        // The outcome is still NotOpened, its initial value.
        return result;
    }
    CallHook(hooks.busy);
    QString marks;
    const qint64 size = QFileInfo(path).size();
    {
        TransferGuard guard(program);
        HeldComputerType held(program);
        while (!file.AtEnd()) {
            link.SendText(file.ReadLine() + QStringLiteral("\r\n"), false);
            ++result.linesSent;
            CallHook(hooks.advanced, file.Position(), size);
            marks = NextProgressMarks(marks, hooks);
            CallHook(hooks.progress, marks);
            program.Yield();
            // Asked after the yield, in which window events can make the request, and after the
            // line is sent and counted. A request during the last line therefore still gives
            // Cancelled, although all lines went out.
            if (hooks.cancelRequested && hooks.cancelRequested()) {
                result.outcome = DownloadOutcome::Cancelled;
                break;
            }
        }
    }
    file.Close();
    if (result.outcome == DownloadOutcome::Cancelled) {
        CallHook(hooks.closeDialog);
        return result;
    }
    // An empty file also gets here, with linesSent at 0. A cancelled transfer has returned above
    // and skips FinishTransfer.
    result.outcome = DownloadOutcome::Complete;
    FinishTransfer(link, hooks);
    return result;
}

}  // namespace kel
