#pragma once

#include <QString>

namespace kel {

// Where the program keeps and finds its files on this host. Every folder the
// program uses is decided here and nowhere else, so another platform changes
// this file only.
//
// Separators: names read from sources and settings may separate folders with
// "\" or "/"; paths the program builds use "/" only.

// The settings and lock file folder: $KELPC_HOME when set, else the user's
// configuration folder (~/.config/KEL-PC/). Always ends in "/". The folder
// may not exist yet: EnsureFolder() creates it.
QString WindowsFolder();

// The folder of templates, board-side sources and manual pages, without a
// trailing separator: $KELPC_PROGRAM_FOLDER when set, else the installed data
// folder (beside the program, then the configured install prefix) when it
// exists, else data/ of the source tree (a program run from its build).
QString ProgramFolder();

// The folder of the earlier program's configuration (KEL.CFG) and the last
// default search folder: ~/KEL/, ending in "/".
QString LegacyFolder();

// The folder for the program's scratch files (SELECTED.KEL, PRINT.TXT):
// the program folder when it is writable, else the settings folder. Ends in
// "/".
QString ScratchFolder(const QString& programFolder, const QString& windowsFolder);

// The program the external-editor command starts when the settings name
// none: the desktop's "open" command (xdg-open) found on the PATH, else
// /usr/bin/xdg-open.
QString DefaultExternalEditor();

// True for "\" and "/".
bool IsSeparator(QChar c);

// The name with every "\" turned into "/".
QString ToHostSeparators(const QString& name);

// The folder with "/" appended unless it already ends in a separator (an
// empty folder stays empty).
QString WithTrailingSeparator(const QString& folder);

// folder and name joined by exactly one "/" (an empty folder gives name).
QString JoinPath(const QString& folder, const QString& name);

// Creates the folder and its parents when missing; true when it exists after.
bool EnsureFolder(const QString& folder);

}  // namespace kel
