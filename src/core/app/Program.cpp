/*
 * Supplies the paths, settings write and prompter that other code asks of Program.
 */
#include "core/app/Program.h"

#include "core/app/HostFolders.h"
#include "core/app/SettingsFile.h"

namespace kel {

QString Program::SettingsFilePath() const {
    // Joined without a separator, so WindowsFolder must already end in one.
    return derived.WindowsFolder + QStringLiteral("KEL-PC.INI");
}

QString Program::ScratchFolder() const {
    return kel::ScratchFolder(derived.ProgramFolder, derived.WindowsFolder);
}

void Program::WriteSettings() const {
    kel::WriteSettings(settings, SettingsFilePath());
}

Prompter& Program::Prompt() const {
    // Stands in when no prompter is set, so callers need no null check.
    static SilentPrompter silent;
    return prompter ? *prompter : silent;
}

}  // namespace kel
