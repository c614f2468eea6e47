#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kel {

// The text sources of the words database templates, as we write them:
//
// word lists: one word a line, the word first, then its description after
// one or more spaces; empty lines and lines beginning with "%%" are skipped.
//
// suggestion list: "pattern | correction | note" a line ("|" separates,
// so no part may hold one); an empty
// correction is stored as null (the note is then printed instead).

struct TemplateWord {
    QString word;
    QString description;
};

struct TemplateSuggestion {
    QString pattern;
    QString correction;  // empty: no replacement
    QString note;
};

// Parsed lists; false with error naming the file and line on a bad line.
bool ReadTemplateWords(const QString& path, QVector<TemplateWord>& words, QString* error);
bool ReadTemplateSuggestions(const QString& path, QVector<TemplateSuggestion>& rows,
                             QString* error);

// A correction that holds its own pattern (as whole words) would be replaced
// again and again: such a row is refused.
bool CorrectionHoldsPattern(const TemplateSuggestion& row);

// Writes a new template database at path (replaced atomically) with the
// ROM words (File and References null) and the suggestion rows. A word
// listed twice is refused.
bool WriteTemplateDatabase(const QString& path, const QVector<TemplateWord>& words,
                           const QVector<TemplateSuggestion>& rows, QString* error);

}  // namespace kel
