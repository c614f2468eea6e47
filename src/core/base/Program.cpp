#include "core/base/Program.h"

#include "core/base/HostFolders.h"
#include "core/base/SettingsFile.h"

namespace kel {

QString Program::SettingsFilePath() const {
    return derived.WindowsFolder + QStringLiteral("KEL-PC.INI");
}

QString Program::ScratchFolder() const {
    return kel::ScratchFolder(derived.ProgramFolder, derived.WindowsFolder);
}

void Program::WriteSettings() const {
    kel::WriteSettings(settings, SettingsFilePath());
}

Prompter& Program::Prompt() const {
    static SilentPrompter silent;
    return prompter ? *prompter : silent;
}

}  // namespace kel
