/*
 * Backs the compile commands with checks and file work that report to the user only through the
 * program's prompt. A selection is compiled by way of a scratch file, whose returned name the
 * compile engine can open like any source. The toggles change the settings and save them at once.
 */
#include "core/compiler/CompileCommands.h"

#include "core/base/AtomicSave.h"
#include "core/base/FileResolver.h"
#include "core/base/Program.h"
#include "core/base/TextLines.h"

namespace kel {

QString NotDevelopmentModeText() {
    return kProgramTitle +
           QStringLiteral(
               " is in Terminal emulator, not development mode. Select computer using "
               "interactive window options menu.");
}

void ShowNotDevelopmentMode(Program& program) {
    program.Prompt().Inform(PromptIcon::Exclamation, NotDevelopmentModeText());
}

bool RefuseInTerminalMode(Program& program) {
    if (program.settings.ComputerType != kTerminalCode) return false;
    ShowNotDevelopmentMode(program);
    return true;
}

int LastDefinitionStart(const QString& text, int caret) {
    // A caret past the end is cut to the text size, so the first index tried may lie one past the
    // last character.
    int i = std::min(std::max(caret, 0), static_cast<int>(text.size()));
    while (i != 0) {
        // With "x\n: A" and caret 5, the scan steps back to 2, where the colon follows a line
        // feed. A definition at offset 0 needs no test, since the loop ends there anyway.
        if (i + 1 < text.size() && text.at(i) == QLatin1Char(':') &&
            text.at(i + 1) == QLatin1Char(' ') && text.at(i - 1) == QLatin1Char('\n'))
            break;
        --i;
    }
    return i;
}

QString SelectedFileName(const Program& program) {
    return program.ScratchFolder().toUpper() + QStringLiteral("SELECTED.KEL");
}

QString WriteSelectedFile(Program& program, const QString& selectedText) {
    const QString target =
        ResolveForWrite(program.ScratchFolder() + QStringLiteral("SELECTED.KEL"));
    // An unresolved target counts as a Create failure, which is reported without a reason.
    const SaveResult saved =
        target.isEmpty() ? SaveResult{SaveResult::Failure::Create, {}}
                         : SaveBytesAtomically(
                               target, EncodeText(selectedText, TextEncoding::Latin1) + "\r\n\r\n");
    if (!saved.ok()) {
        // A full disk is named as such; the old SELECTED.KEL stays whole.
        QString text = QStringLiteral("Can't write file ") + SelectedFileName(program);
        if (saved.failure == SaveResult::Failure::Write)
            text += QStringLiteral(": ") + saved.reason;
        program.Prompt().Inform(PromptIcon::Information, text);
        return {};
    }
    return SelectedFileName(program);
}

bool ToggleQuickCompile(Program& program, bool wasChecked) {
    program.settings.SetQuickCompile(!wasChecked);
    program.WriteSettings();
    return program.settings.QuickCompileOn();
}

bool ToggleNoCompileDisplay(Program& program, bool wasChecked) {
    program.settings.SetNoCompileDisplay(!wasChecked);
    // The engine reads this running copy during a compilation, so it must change together with the
    // setting.
    program.run.NoCompileDisplay = program.settings.NoCompileDisplayOn();
    program.WriteSettings();
    return program.settings.NoCompileDisplayOn();
}

}  // namespace kel
