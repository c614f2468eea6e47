#pragma once

#include <QString>
#include <QStringList>

namespace kel {

// The source file named on the command line as the program keeps it in
// CurrentFile: upper-cased, surrounding spaces removed, ".KEL" appended when
// the last four characters hold no ".". A blank command line gives an empty
// text (no file named).
QString NormaliseCommandLine(const QString& commandLine);

// The program's arguments joined back into the one command line the program
// takes (a file name holding spaces may arrive split by the caller).
QString JoinCommandLine(const QStringList& arguments);

// kel-pc's own arguments (without the program name). Words that begin with
// "--" are switches, never a file to open: an unknown one is an error.
struct ProgramArguments {
    bool help = false;
    bool version = false;
    // Scripted runs: start, print the main window's title on standard output
    // and end without closing the window (as a program ended from outside).
    bool printTitleAndQuit = false;
    // Start, then close the main window as the user would.
    bool closeAfterStart = false;
    QStringList fileWords;  // the source file to open, as words
    QString error;          // set when an argument was not understood
};
ProgramArguments ParseProgramArguments(const QStringList& arguments);

// What "kel-pc --help" prints.
QString ProgramHelpText();

}  // namespace kel
