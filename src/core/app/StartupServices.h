#pragma once

#include <QString>

namespace kel {

// The window and link operations the start-up sequence calls in other
// subsystems. The main window implements it; each subsystem fills in its
// operation when it exists. An operation that is not there yet does nothing.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    // Sets Delay4810 and Delay7731 from this machine's speed (link).
    virtual void CalibrateDelays() {}
    // Sets the check marks of the menus that show settings (time-out, baud
    // rate, Caps Lock) from the settings just read.
    virtual void ShowSettingsCheckMarks() {}
    // Switches the keyboard's Caps Lock on when it is off (host keyboard).
    virtual void SwitchCapsLockOn() {}
    // The editor window table with slot 1 current, and the recent-files
    // list read into the menus (editor).
    virtual void CreateEditorTable() {}
    // Opens `file` into editor slot 1 (editor).
    virtual void OpenFileInFirstEditor(const QString& file) { (void)file; }
    // Opens one new, empty source window (editor).
    virtual void OpenNewSourceWindow() {}
    // Places and empties the compilation report window (compiler).
    virtual void PlaceReportWindow() {}
    // Shows the computer selection dialog, modeless (link).
    virtual void ShowComputerDialog() {}
    // Initialises the board and gives the terminal window the focus; the
    // first use of the terminal creates it and opens the connection (link).
    virtual void InitialiseBoardAndFocusTerminal() {}
    // Recomputes the main window title.
    virtual void MainTitle() {}
    // Shows the "&Re-Flash KEL4810F" command only when `visible`.
    virtual void ShowReflashCommand(bool visible) { (void)visible; }
};

}  // namespace kel
