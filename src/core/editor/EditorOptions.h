#pragma once

#include "core/base/Settings.h"

#include <QString>

namespace kel {

class Program;

// The ROM updates text of the selected board: "UPDATES.KEL" with "_" for the
// KEL7731, "#" for the KEL4810 with ANS Forth and "$" for any other type.
QString ROMUpdatesFile(const QString& computerType);

// Colours as the settings keep them: red, green and blue as decimal texts.
// The packed value is 0x00BBGGRR (red in the lowest byte).
ColourTriple ColourComponents(quint32 colourValue);
quint32 ColourValue(const ColourTriple& colour);

// "&Quiet": the item shows a check mark exactly while Settings::QuietOn();
// choosing it flips the setting and saves the settings.
void ToggleQuiet(Program& program, bool itemChecked);

// "&Use of TAB": 0 gives the Tab key to the terminal, 2, 3 or 4 spaces
// indent. Any other value of the setting counts as 0.
inline constexpr int kTabChoices[] = {0, 2, 3, 4};
int EffectiveTabSpaces(const QString& tabSpaces);
void SetTabSpaces(Program& program, int spaces);

// The font dialog's range of sizes.
inline constexpr int kSmallestFontSize = 8;
inline constexpr int kLargestFontSize = 16;

// Stores a font chosen in the font dialog (size clamped to the dialog's range).
void StoreDisplayFont(Settings& settings, const QString& name, bool bold, int pointSize);

QString ProportionalFontMessage(const QString& fontName);

}  // namespace kel
