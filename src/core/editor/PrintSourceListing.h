#pragma once

#include "core/base/YieldHook.h"
#include "core/editor/PrintPaging.h"

#include <QString>
#include <QStringList>

namespace kel {

// A line where a Forth definition starts: it holds "CONSTANT ", "VARIABLE "
// or "VALUE ", or begins with ": " or "CODE " (exact case).
bool IsDefinitionStart(const QString& line);

// The bold heading of a listing's first page: "File: ", the shortened file
// name, 8 blanks, the date-and-time stamp and, from print column 72,
// "Page " and the page number.
QString FirstPageHeading(const QString& shortName, const QString& dateTimeText, int pageNumber);

// The lines of the text file a name means on disk (found case-insensitively),
// read by the same rules as loading it into an editor window. Returns false
// when the file cannot be read.
bool ReadPrintFileLines(const QString& name, QStringList& lines);

// Prints the listing of the file fileName names: prepares the job, then the heading and the file's
// lines (the file as it is on disk) cut into blocks that start at definitions,
// each block printed with PrintBlock and the yield hook run between blocks.
// shortName is the file name as the heading shows it. When the file cannot be
// opened the job holds only the empty line of PreparePrinter and false is
// returned.
bool PrintSourceListing(PrintPaging& paging, int linesPerPage, const QString& fileName,
                        const QString& shortName, const QString& dateTimeText,
                        const YieldHook& yield = {});

// The same for lines already read.
void PrintSourceLines(PrintPaging& paging, const QStringList& lines, const QString& shortName,
                      const QString& dateTimeText, const YieldHook& yield = {});

}  // namespace kel
