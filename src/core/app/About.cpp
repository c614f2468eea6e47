/*
 * Builds the About text from two fixed parts and hands it to the prompter as information.
 */
#include "core/app/About.h"

namespace kel {

QString AboutText() {
    return QStringLiteral("KEL-PC for Windows is the property of its authors.") +
           QStringLiteral("\n\n") + kVersionLine;
}

void ShowAbout(Prompter& prompter) {
    prompter.Inform(PromptIcon::Information, AboutText());
}

}  // namespace kel
