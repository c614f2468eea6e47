#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kel {

class Program;

// The words databases that can tell a board's own words for a source file,
// in the order they are asked: the program's own database beside the file
// (its name with ".MDB" for the last four characters, as the build makes
// it), then the template of the current board type.
QStringList WordsDatabasesFor(const Program& program, const QString& sourcePath);

// The description of `word` when one of those databases holds it as a ROM
// word (a record without a File): its Definition text, empty when it has
// none. Nothing when no database opens or none knows the word as the
// board's. The word is looked up as written, then in upper case.
std::optional<QString> BoardWordDescription(const Program& program, const QString& sourcePath,
                                            const QString& word);

// What F12 says of such a word.
QString BoardWordMessage(const QString& word, const QString& description);

}  // namespace kel
