#include "core/base/Program.h"

#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/SettingsFile.h"

namespace kel {

QString Program::SettingsFilePath() const {
    return derived.WindowsFolder + QStringLiteral("KEL-PC.INI");
}

QString Program::ScratchFolder() const {
    return kel::ScratchFolder(derived.ProgramFolder, derived.WindowsFolder);
}

bool Program::WriteSettings() const {
    QString reason;
    if (kel::WriteSettings(settings, SettingsFilePath(), &reason)) return true;
    ReportSettingsWriteFailure(reason);
    return false;
}

void Program::ReportSettingsWriteFailure(const QString& reason) const {
    if (settingsFailureReported_) return;
    settingsFailureReported_ = true;
    Prompt().inform(PromptIcon::Exclamation,
                    QStringLiteral("Can't write the settings file ") + SettingsFilePath() +
                        QStringLiteral(": ") + reason +
                        QStringLiteral(". The file is left as it was; settings changed now "
                                       "are kept only until the program ends."));
}

void Program::SetCurrentFile(const QString& caption, const QString& diskPath) {
    settings.CurrentFile = caption;
    currentFileCaption_ = caption;
    currentFilePath_ = diskPath;
}

QString Program::CurrentDiskFile() const {
    const QString& file = settings.CurrentFile;
    if (!currentFilePath_.isEmpty() && file == currentFileCaption_) return currentFilePath_;
    return ResolvePath(file);
}

Prompter& Program::Prompt() const {
    static SilentPrompter silent;
    return prompter ? *prompter : silent;
}

}  // namespace kel
