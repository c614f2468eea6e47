#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kel {

// One entry of the words window's list: a space, the word cut or padded to
// 11 characters, then a marker for user words ("|" when referenced,
// character 31 when never); ROM words (null File) have none.
QString WordsListEntry(const QString& word, const QVariant& file, const QVariant& references);

// The key of a list entry for the at-or-after seek: the padded word column.
QString WordsListKey(const QString& entry);

// txtFile's text for a record's File.
QString WordsFileText(const QVariant& file);

// txtReferences' text: the count, "UNREFERENCED", or "not counted" for the
// notation entries of the ROM table.
QString WordsReferencesText(const QString& word, const QVariant& references);

// The entry a user typing the first letters of a word means: the first
// whose word column starts with typed, letter case aside; -1 when none.
int FindListEntry(const QStringList& entries, const QString& typed);

}  // namespace kel
