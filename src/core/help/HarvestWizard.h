#pragma once

#include "core/help/OutputFileWait.h"
#include "core/help/StartedProgram.h"

#include <QString>

#include <functional>

namespace kel {

class Program;

// What the wizard run needs from the editor windows.
struct HarvestWizardHooks {
    ProgramStarter start = ProcessStarter();
    // Closes every editor window showing the file of that (upper-case) name.
    std::function<void(const QString& name)> closeEditorsShowing;
    // The open operation of the editor: an editor already showing the file
    // is brought forward, else the file is loaded into a new one.
    std::function<void(const QString& name)> openSourceWindow;
    // Told when the wait for the output starts (true) and ends (false), so a
    // window can offer to cancel it through the wait.
    std::function<void(bool waiting, const QString& name)> waiting;
};

// The message for a program file that is not installed; `address` is where
// it is to be had, `lead` the text before it.
QString HarvestWizardMissingText(const QString& wizardPath, const QString& downloadAddress);
QString ForthExplorerMissingText(const QString& explorerPath, const QString& sellerAddress);

// "&Harvest wizard": asks for the output file, starts the wizard with its
// path as the only argument, waits for it to be written and opens it in an
// editor window. `wait` is the wait in force, so that its Cancel can be
// reached. Returns the upper-case name opened, empty when nothing was.
QString RunHarvestWizard(Program& program, const HarvestWizardHooks& hooks, OutputFileWait& wait);

// "&Forth Explorer": starts it with no arguments when installed, else says
// where it is to be had. Failures to start are ignored.
void StartForthExplorer(Program& program, const DetachedStarter& start = DetachedProcessStarter());

}  // namespace kel
