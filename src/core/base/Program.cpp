/*
 * Links the settings, the derived folders and the prompter. SetCurrentFile pairs a caption with
 * its disk path, CurrentDiskFile uses that path only while the pair still matches, and ChooseFile
 * falls back on it for a start folder.
 */
#include "core/base/Program.h"

#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/SettingsFile.h"

#include <QFileInfo>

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
    // Set before the box opens, so a write that fails while it is showing does not raise a second
    // one.
    settingsFailureReported_ = true;
    Prompt().Inform(PromptIcon::Exclamation,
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
    // The settings field is public and can change without SetCurrentFile; comparing captions keeps
    // a stale path from being used.
    if (!currentFilePath_.isEmpty() && file == currentFileCaption_) return currentFilePath_;
    return ResolvePath(file);
}

Prompter& Program::Prompt() const {
    static SilentPrompter silent;
    return prompter ? *prompter : silent;
}

QString Program::ChooseFile(FileChoice choice) {
    const QString key = choice.dialogKey.isEmpty() ? choice.title : choice.dialogKey;
    QString folder = choice.folder;
    if (choice.fileName.contains(QLatin1Char('/')) || choice.fileName.contains(QLatin1Char('\\'))) {
        const QString named = QString(choice.fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // "/HOME/ANN/MAIN.KEL" may resolve to /home/ann/main.kel, giving folder /home/ann and name
        // main.kel. If the file does not exist, only its folder is looked up and the name keeps
        // its spelling. A folder set by the caller is kept either way.
        const QString real = ResolvePath(named);
        const QFileInfo info(real.isEmpty() ? named : real);
        if (folder.isEmpty()) folder = real.isEmpty() ? ResolvePath(info.path()) : info.path();
        choice.fileName = info.fileName();
    }
    if (folder.isEmpty()) folder = dialogFolders_.value(key);
    if (folder.isEmpty()) {
        const QString current = CurrentDiskFile();
        if (!current.isEmpty()) folder = QFileInfo(current).absolutePath();
    }
    choice.folder = folder;
    const QString chosen = Prompt().ChooseFile(choice);
    // Cancelling returns an empty name and must not overwrite the remembered folder.
    if (!chosen.isEmpty()) dialogFolders_.insert(key, QFileInfo(chosen).absolutePath());
    return chosen;
}

}  // namespace kel
