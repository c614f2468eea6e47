/*
 * Connects a compilation's line counter to a progress bar on a terminal and lets the bar step
 * aside before other output is printed. The session's engine must exist beforehand, so the display
 * is made after the session opens.
 */
#include "kelc/CompileProgressDisplay.h"

#include "core/compiler/CompileEngine.h"
#include "core/compiler/LineProgress.h"
#include "kelc/KelcSession.h"

namespace kel::kelc {

CompileProgressDisplay::CompileProgressDisplay(BoardSession& session)
    : session_(session), bar_(QStringLiteral("compile"), StandardErrorIsTerminal()) {
    if (!StandardErrorIsTerminal() || !session_.engine) return;
    session_.beforeOutput = [this] { bar_.Clear(); };
    session_.engine->hooks.linesProgress = [this](const LineProgress& progress) {
        bar_.Show(progress.done, progress.total, LineProgressText(progress));
    };
}

CompileProgressDisplay::~CompileProgressDisplay() {
    Finish();
}

// Both callbacks hold this object's address, so they are dropped before it goes.
void CompileProgressDisplay::Finish() {
    if (session_.engine) session_.engine->hooks.linesProgress = nullptr;
    session_.beforeOutput = nullptr;
    bar_.Finish();
}

}  // namespace kel::kelc
