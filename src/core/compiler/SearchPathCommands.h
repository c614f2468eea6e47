#pragma once

#include <QString>

namespace kel {

class Program;

// Texts of the "Add or display paths" input box.
QString AddPathsTitle();
QString AddPathsPrompt();

// Appends a folder typed by the user to the extra search paths, ending it in
// a separator and ";" (an entry the user ended with ";" is kept as typed).
// An empty answer changes nothing.
void AddSearchPath(QString& extraSearchPaths, const QString& answer);

// The text of the search path display for the given extra paths.
QString SearchPathsDisplayText(const Program& program, const QString& extraSearchPaths);

// Shows the search paths in a message box, then writes the settings.
void DisplaySearchPaths(Program& program, const QString& extraSearchPaths);

// The two editor commands after the input box has been answered.
void AddOrDisplayPaths(Program& program, const QString& answer);
void SetDefaultPaths(Program& program);

}  // namespace kel
