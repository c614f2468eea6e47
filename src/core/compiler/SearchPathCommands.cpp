#include "core/compiler/SearchPathCommands.h"

#include "core/base/Program.h"
#include "core/compiler/SourceText.h"

namespace kel {

QString AddPathsTitle() {
    return QStringLiteral("Add or display paths");
}

QString AddPathsPrompt() {
    return QStringLiteral("Enter the full drive and path to be searched for source files. ") +
           QStringLiteral("The path entered will be added to other paths already searched.") +
           QStringLiteral("\nExample: d:\\projects\\old\\") + QStringLiteral("\n\n") +
           QStringLiteral("To display paths press return");
}

void AddSearchPath(QString& extraSearchPaths, const QString& answer) {
    if (answer.isEmpty()) return;
    extraSearchPaths += answer;
    if (extraSearchPaths.endsWith(QLatin1Char(';'))) return;
    const bool endsInSeparator =
        extraSearchPaths.endsWith(QLatin1Char('\\')) || extraSearchPaths.endsWith(QLatin1Char('/'));
    // In an empty list d:\projects\old is stored as d:\projects\old\; and src/lib as src/lib/; so
    // a file name can follow directly.
    if (!endsInSeparator) {
        // Keep to the separator the folder was typed with: a Windows-style
        // folder gets "\", everything else the native "/".
        const bool backslashStyle =
            answer.contains(QLatin1Char('\\')) && !answer.contains(QLatin1Char('/'));
        extraSearchPaths += backslashStyle ? QLatin1Char('\\') : QLatin1Char('/');
    }
    // SearchPathList drops text after the last ";", so an unterminated folder would not be
    // searched.
    extraSearchPaths += QLatin1Char(';');
}

QString SearchPathsDisplayText(const Program& program, const QString& extraSearchPaths) {
    return QStringLiteral("Source files are currently sought in these paths (in this order):") +
           QStringLiteral("\n\n") + QStringLiteral("PATH OF TOP LEVEL SOURCE FILE") +
           QLatin1Char('\n') + ListToLines(extraSearchPaths) +
           ListToLines(program.derived.DefaultSearchPaths) +
           QStringLiteral("PATHS SET WITH OPERATING SYSTEM APPEND COMMAND");
}

void DisplaySearchPaths(Program& program, const QString& extraSearchPaths) {
    program.Prompt().Inform(PromptIcon::Information,
                            SearchPathsDisplayText(program, extraSearchPaths));
    program.WriteSettings();
}

void AddOrDisplayPaths(Program& program, const QString& answer) {
    // An empty answer leaves the list alone and goes straight on to the display.
    AddSearchPath(program.settings.ExtraSearchPaths, answer);
    DisplaySearchPaths(program, program.settings.ExtraSearchPaths);
}

void SetDefaultPaths(Program& program) {
    // The default paths are held apart in program.derived, so they remain.
    program.settings.ExtraSearchPaths.clear();
    DisplaySearchPaths(program, program.settings.ExtraSearchPaths);
}

}  // namespace kel
