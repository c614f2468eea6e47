#pragma once

#include "core/base/YieldHook.h"

#include <QString>

#include <functional>

namespace kel {

class StartedProgram;

// How a wait for a started program's output file ended.
enum class OutputWaitResult {
    Written,             // the file is there and its writer is done with it
    EndedWithoutOutput,  // the program ended and no file was written
    Cancelled,           // the user stopped waiting
};

// The wait for the file a started program writes. Window events run all the
// time, so the rest of the program stays usable and the user can cancel.
//
// The file counts as written when the program has ended with the file
// there, or when the file has kept its size and time for SettleMs while the
// program goes on running (a wizard that stays open after writing). Without
// that second look an editor could load a file that is half written.
class OutputFileWait {
public:
    static constexpr int kPollMs = 50;
    static constexpr int kSettleMs = 500;

    // Monotonic milliseconds; a steady clock unless a test gives its own.
    std::function<qint64()> ticks;
    // The pause between two looks; by default the program's own WaitForEnd,
    // which returns at once when it ends.
    std::function<void(StartedProgram& program, int ms)> pause;
    YieldHook yield;

    // Set (from a window event) to stop the wait.
    void Cancel() { cancelled_ = true; }
    bool IsWaiting() const { return waiting_; }

    // Waits for `path` (an exact path) to be written by `program`.
    OutputWaitResult Run(const QString& path, StartedProgram& program);

private:
    bool cancelled_ = false;
    bool waiting_ = false;
};

}  // namespace kel
