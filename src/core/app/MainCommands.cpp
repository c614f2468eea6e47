/*
 * Carries out main-window menu commands on the shared Program. A choice of time-out, baud rate,
 * Caps Lock or colour changes the settings in memory and writes them at once. Capture also opens
 * and closes the capture file and reaches the windows through optional hooks. The dictionary zap
 * stores nothing and talks to the board through the Link.
 */
#include "core/app/MainCommands.h"

#include "core/base/FileResolver.h"
#include "core/editor/EditorOptions.h"
#include "core/editor/RecentFiles.h"
#include "core/link/Channel.h"
#include "core/link/Link.h"

namespace kel {

namespace {
// Compares as numbers and returns the first match: a stored "9600" against kBaudValues gives 2,
// and a value not in the list gives -1.
int ItemOfValue(const QStringList& values, const QString& stored) {
    const double value = NumericValue(stored);
    for (int i = 0; i < values.size(); ++i)
        if (NumericValue(values[i]) == value) return i;
    return -1;
}
}  // namespace

int TimeoutItemOf(const Settings& settings) {
    return ItemOfValue(kTimeoutValues, settings.Timeout);
}

int BaudItemOf(const Settings& settings) {
    return ItemOfValue(kBaudValues, settings.BaudRate);
}

void SelectTimeout(Program& program, int item) {
    // Also refuses -1, which TimeoutItemOf gives for an unlisted value; with five values, 4 is the
    // last item accepted.
    if (item < 0 || item >= kTimeoutValues.size()) return;
    program.settings.Timeout = kTimeoutValues[item];
    program.WriteSettings();
}

void SelectBaudRate(Program& program, int item,
                    const std::function<void(const QString& baudRate)>& applyToPort) {
    if (item < 0 || item >= kBaudValues.size()) return;
    program.settings.BaudRate = kBaudValues[item];
    // An empty function is allowed: the rate is then stored without touching a port.
    if (applyToPort) applyToPort(program.settings.BaudRate);
    program.WriteSettings();
}

bool ToggleCapsLock(Program& program) {
    Settings& s = program.settings;
    s.SetCapsLock(!s.CapsLockOn());
    program.WriteSettings();
    return s.CapsLockOn();
}

bool CaptureCommand(Program& program, const CaptureHooks& hooks) {
    if (program.capture.IsCapturing()) {
        StopCapture(program, hooks);
        return false;
    }
    return StartCapture(program, hooks);
}

bool StartCapture(Program& program, const CaptureHooks& hooks) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::Save;
    choice.title = kCaptureDialogTitle;
    choice.fileName = kCaptureDefaultName;
    choice.filters =
        QStringList{QStringLiteral("Capture files (*.cap)"), QStringLiteral("All files (*.*)")};
    const QString chosen = program.ChooseFile(choice);
    if (chosen.isEmpty()) return false;

    // The name is kept upper-cased, as every file name the program shows;
    // the file itself is the one the user chose.
    program.settings.CaptureFile = chosen.toUpper();
    if (!program.capture.Open(ResolveForWrite(chosen))) {
        program.Prompt().Inform(PromptIcon::Information,
                                QStringLiteral("Can't open file ") + program.settings.CaptureFile);
        return false;
    }
    program.WriteSettings();
    if (hooks.addRecentFile)
        hooks.addRecentFile(program.settings.CaptureFile);
    else {
        // Without the hook the name is pushed into the settings file's list directly, so a failed
        // write has to be reported here.
        QString reason;
        if (!PushRecentFile(program.SettingsFilePath(), program.settings.CaptureFile, &reason))
            program.ReportSettingsWriteFailure(reason);
    }
    program.Prompt().Inform(PromptIcon::Information,
                            QStringLiteral("Now capturing input and appending it to end of file ") +
                                program.settings.CaptureFile);
    if (hooks.focusTerminal) hooks.focusTerminal();
    return true;
}

void StopCapture(Program& program, const CaptureHooks& hooks) {
    // Closing comes first, so that an editor opened below reads the file after capture has let go
    // of it.
    program.capture.Close();
    const QString file = program.settings.CaptureFile;
    // Editors already showing the file go before the question, so a Yes opens it anew and not
    // beside an old copy.
    if (hooks.closeEditorsShowing) hooks.closeEditorsShowing(file);
    const PromptAnswer answer =
        program.Prompt().Ask(kProgramTitle, PromptIcon::Question, PromptButtons::YesNo,
                             QStringLiteral("Stopped capturing to file ") + file +
                                 QStringLiteral(".\nDo you want to display it?"));
    if (answer == PromptAnswer::Yes && hooks.openInEditor) hooks.openInEditor(file);
}

void StoreTerminalColour(Program& program, ColourTriple Settings::*which, quint32 colourValue) {
    program.settings.*which = ColourComponents(colourValue);
    program.WriteSettings();
}

void ZapDictionary(Program& program, Link& link) {
    if (link.RefuseWithoutConnection()) return;
    const auto discard = [&link] { link.DiscardInput(); };
    // The halt characters go first, then a bare carriage return; input that arrives in the pause
    // after each is dropped. Nothing is discarded after COLD, so its answer is left for the
    // terminal.
    link.SendBytes(program.derived.HaltChars, true);
    link.Pause(0.2);
    discard();
    link.SendText(QStringLiteral("\r"), false);
    link.Pause(0.2);
    discard();
    link.SendText(QStringLiteral("COLD"), true);
}

}  // namespace kel
