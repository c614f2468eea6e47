#pragma once

#include "core/base/Program.h"

#include <QStringList>

#include <functional>

namespace kel {

class Link;

// The commands of the main window's menus that belong to no other subsystem:
// capture to file, time-out, baud rate, Caps Lock, terminal colours and the
// dictionary zap. The windows call these and show the check marks.

// "&Timeout" items 0..4 and "Baud &Rate" items 0..7: the value each stores.
inline const QStringList kTimeoutValues = {"20000", "10000", "5000", "2000", "1000"};
inline const QStringList kBaudValues = {"38400", "19200", "9600", "4800",
                                        "2400",  "1200",  "600",  "300"};
// The item whose value the stored setting holds (compared as numbers, so
// " 2000" is "2 secs."), or -1 when none does: the menus show the settings'
// marks from the start, so that a click means what the mark says.
int TimeoutItemOf(const Settings& settings);
int BaudItemOf(const Settings& settings);

// Stores the item's time-out and writes the settings.
void SelectTimeout(Program& program, int item);
// Stores the item's baud rate, hands it to `applyToPort` (the open port
// changes speed at once) and writes the settings.
void SelectBaudRate(Program& program, int item,
                    const std::function<void(const QString& baudRate)>& applyToPort);
// Flips CapsLock and writes the settings; the result is the new check mark.
// The keyboard is left as it is: the setting acts at the next start.
bool ToggleCapsLock(Program& program);

// What capture needs from the windows; every hook is optional.
struct CaptureHooks {
    // Adds the file to the recent-file lists (and their menus).
    std::function<void(const QString& file)> addRecentFile;
    std::function<void()> focusTerminal;
    // Closes every editor window whose caption equals `file`.
    std::function<void(const QString& file)> closeEditorsShowing;
    // Opens the file in an editor window.
    std::function<void(const QString& file)> openInEditor;
};

inline const QString kCaptureDialogTitle = QStringLiteral("Capture to file");
inline const QString kCaptureDefaultName = QStringLiteral("TEMP.CAP");

// "&Capture to file": starts capturing when not capturing, else stops.
// Returns whether capturing afterwards (the item's check mark).
bool CaptureCommand(Program& program, const CaptureHooks& hooks);
bool StartCapture(Program& program, const CaptureHooks& hooks);
void StopCapture(Program& program, const CaptureHooks& hooks);

// The components a colour value stores (red in the low byte) and the
// colour chosen for the terminal: stores them into the triple, writes the
// settings.
void StoreTerminalColour(Program& program, ColourTriple Settings::*which, quint32 colourValue);

// "&Zap dictionary": stops whatever the board runs, then restarts its Forth
// with COLD. No wait for the answer: the terminal shows it.
void ZapDictionary(Program& program, Link& link);

}  // namespace kel
