/*
 * Polls for a file until its writer has ended, the file has stopped changing or the user cancels.
 * Each round lets window events run, reads the cancel flag, looks at the program and then at the
 * file, and pauses. Cancel just sets the flag, so it takes effect after the next yield.
 */
#include "core/help/OutputFileWait.h"

#include "core/help/StartedProgram.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

namespace kel {

namespace {

qint64 SteadyMs() {
    static QElapsedTimer timer;
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}

}  // namespace

OutputWaitResult OutputFileWait::Run(const QString& path, StartedProgram& program) {
    cancelled_ = false;
    waiting_ = true;
    const auto now = [this] { return ticks ? ticks() : SteadyMs(); };
    // No file has size -1, so the first sight of the file starts the settling time and cannot end
    // it.
    qint64 lastSize = -1;
    QDateTime lastModified;
    qint64 unchangedSince = 0;
    OutputWaitResult result = OutputWaitResult::Cancelled;
    for (;;) {
        RunYield(yield);
        if (cancelled_) break;
        // The program's end is read before the file, so a file written just
        // before the end is seen.
        const bool ended = !program.Running();
        // Made anew each round, because a QFileInfo caches what it has read and would hide later
        // growth.
        const QFileInfo file(path);
        if (file.exists()) {
            if (ended) {
                result = OutputWaitResult::Written;
                break;
            }
            if (file.size() != lastSize || file.lastModified() != lastModified) {
                lastSize = file.size();
                lastModified = file.lastModified();
                unchangedSince = now();
            } else if (now() - unchangedSince >= kSettleMs) {
                result = OutputWaitResult::Written;
                break;
            }
        } else if (ended) {
            result = OutputWaitResult::EndedWithoutOutput;
            break;
        }
        if (pause)
            pause(program, kPollMs);
        else
            program.WaitForEnd(kPollMs);
    }
    waiting_ = false;
    return result;
}

}  // namespace kel
