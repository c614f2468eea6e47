#pragma once

#include <QString>

namespace kel {

class Program;

// The compile commands' rules that need no window: the refusal in terminal
// mode, the text chosen by "From Last definition", the scratch file of the
// two selection commands and the two toggles.

QString NotDevelopmentModeText();
// The box that refuses board operations while the program is a terminal.
void ShowNotDevelopmentMode(Program& program);
// True (after showing the box) when ComputerType is "Terminal".
bool RefuseInTerminalMode(Program& program);

inline const QString kNoTextSelectedMessage =
    QStringLiteral("No text selected. Mark text to compile first.");

// Start of the nearest line at or before the caret that begins with ": "
// (a colon definition); 0 when there is none.
int LastDefinitionStart(const QString& text, int caret);

// The name the selection commands compile: the scratch folder in upper case
// followed by "SELECTED.KEL".
QString SelectedFileName(const Program& program);

// Writes the selected text and two line breaks to SELECTED.KEL (replacing
// it). Returns the name to compile, or empty when the file could not be
// written (after telling the user).
QString WriteSelectedFile(Program& program, const QString& selectedText);

// The toggles: the new value is "OFF" when the item was checked, else "ON";
// written at once. Return whether the item is now checked.
bool ToggleQuickCompile(Program& program, bool wasChecked);
bool ToggleNoCompileDisplay(Program& program, bool wasChecked);

}  // namespace kel
