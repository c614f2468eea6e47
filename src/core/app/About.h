#pragma once

#include "core/base/ProgramVersion.h"
#include "core/base/Prompter.h"

namespace kel {

inline const QString kVersionLine =
    QStringLiteral("         Version ") + kCurrentVersion + QStringLiteral("      10 October 2004");

// The About box's text: the ownership line, an empty line, the version line.
QString AboutText();

// Shows the About box (information, OK).
void ShowAbout(Prompter& prompter);

}  // namespace kel
