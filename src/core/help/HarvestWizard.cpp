#include "core/help/HarvestWizard.h"

#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/editor/FileDialogs.h"
#include "core/help/WebAddresses.h"

#include <QFile>

namespace kel {

namespace {

// Where a program is to be had, as the message names it.
QString AddressOrNote(const QString& address, const QString& note) {
    return address.isEmpty() ? note : address;
}

// The save dialog for the wizard's output: the exact path chosen (empty when
// cancelled). The dialog cannot return an empty name without a cancel.
QString ChooseOutputFile(Program& program) {
    FileChoice choice;
    choice.kind = FileChoice::Kind::Save;
    choice.title = QStringLiteral("Save created datalogger file as");
    choice.fileName = QStringLiteral("Logger.kel");
    choice.filters = {QStringLiteral("Source Files (*.kel)")};
    return program.ChooseFile(choice);
}

}  // namespace

QString HarvestWizardMissingText(const QString& wizardPath, const QString& downloadAddress) {
    return QStringLiteral("Unable to find file ") + wizardPath + QStringLiteral(".\n\n") +
           QStringLiteral("The Harvest Wizard can write ready-to-use code for\n") +
           QStringLiteral("many applications. Download it free of charge from\n") +
           AddressOrNote(downloadAddress, QStringLiteral("the maker's download page")) +
           QLatin1Char('.');
}

QString ForthExplorerMissingText(const QString& explorerPath, const QString& sellerAddress) {
    return QStringLiteral("Unable to find file ") + explorerPath + QStringLiteral(".\n\n") +
           QStringLiteral("Forth Explorer is a powerful cross-reference tool available as\n") +
           QStringLiteral("a low cost add-on from ") +
           AddressOrNote(sellerAddress, QStringLiteral("its seller")) + QLatin1Char('.');
}

QString RunHarvestWizard(Program& program, const HarvestWizardHooks& hooks, OutputFileWait& wait) {
    const QString wizard = ResolvePath(program.derived.HarvestWizardPath);
    if (wizard.isEmpty() || !FileExists(wizard)) {
        const WebAddresses addresses = ReadWebAddresses(program.SettingsFilePath());
        program.Prompt().Inform(
            PromptIcon::Exclamation,
            HarvestWizardMissingText(program.derived.HarvestWizardPath, addresses.WizardDownload));
        return {};
    }

    // The program keeps the upper-case name (captions, the open); the wizard
    // writes under the path as chosen, which names real folders.
    const QString chosenPath = ChooseOutputFile(program);
    if (chosenPath.isEmpty()) return {};  // cancelled: nothing to open
    const QString name = chosenPath.toUpper();

    bool replaced = false;
    switch (ConfirmOverwrite(program, name)) {
        case OverwriteAnswer::Cancel:
            return {};  // the wizard is not started
        case OverwriteAnswer::Overwrite: {
            // A file left in place would be taken for the wizard's output.
            QFile old(ResolvePath(name));
            if (!old.remove()) {
                program.Prompt().Inform(PromptIcon::Exclamation,
                                        QStringLiteral("Can't delete file ") + name +
                                            QStringLiteral(": ") + old.errorString());
                return {};
            }
            replaced = true;
            break;
        }
        case OverwriteAnswer::NoSuchFile:
            break;
    }

    std::unique_ptr<StartedProgram> started =
        hooks.start ? hooks.start(wizard, {chosenPath}) : nullptr;
    if (!started) {
        program.Prompt().Inform(PromptIcon::Information,
                                QStringLiteral("Can't start program ") + wizard);
        return {};
    }
    if (hooks.waiting) hooks.waiting(true, name);
    const OutputWaitResult result = wait.Run(chosenPath, *started);
    if (hooks.waiting) hooks.waiting(false, name);
    started.reset();  // a wizard still open goes on by itself

    if (result == OutputWaitResult::Cancelled) return {};
    if (result == OutputWaitResult::EndedWithoutOutput) {
        program.Prompt().Inform(
            PromptIcon::Information,
            QStringLiteral("The Harvest Wizard ended without writing ") + name + QLatin1Char('.'));
        return {};
    }
    if (replaced && hooks.closeEditorsShowing) hooks.closeEditorsShowing(name);
    if (hooks.openSourceWindow) hooks.openSourceWindow(name);
    return name;
}

void StartForthExplorer(Program& program, const DetachedStarter& start) {
    const QString explorer = ResolvePath(program.derived.ForthExplorerPath);
    if (explorer.isEmpty() || !FileExists(explorer)) {
        const WebAddresses addresses = ReadWebAddresses(program.SettingsFilePath());
        program.Prompt().Inform(
            PromptIcon::Exclamation,
            ForthExplorerMissingText(program.derived.ForthExplorerPath, addresses.ExplorerSeller));
        return;
    }
    if (start) start(explorer, {});  // not watched; a failure is ignored
}

}  // namespace kel
