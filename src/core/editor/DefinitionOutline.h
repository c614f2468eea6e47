#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kel {

// One definition of a source text: the defining word as written (":",
// "CONSTANT", ...), the name it defines and where that name stands.
struct OutlineEntry {
    QString definingWord;
    QString name;
    int line = 0;    // 0-based
    int column = 0;  // 0-based start of the name
    bool operator==(const OutlineEntry& o) const {
        return definingWord == o.definingWord && name == o.name && line == o.line &&
               column == o.column;
    }
};

// The definitions of a text in the order they stand, found by the editor's
// Forth scan (ForthLineWords): a name after a defining word, never one inside
// a comment, a string or a conditional line.
QList<OutlineEntry> DefinitionOutline(const QStringList& lines);

// The index of the entry that holds `line` (0-based): the last one that
// starts on or before it; -1 before the first. `entries` are in line order.
int OutlineEntryAt(const QList<OutlineEntry>& entries, int line);

}  // namespace kel
