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

}  // namespace kel
