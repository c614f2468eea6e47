/*
 * Reads the two template text lists into rows and writes such rows to a new database file. The
 * readers stop at the first bad line with its path and number; they append to the caller's list
 * without clearing it, so rows read before the bad line stay there. WriteTemplateDatabase fills a
 * temporary file, closes it and only then renames it over the target, so a failure before the
 * rename leaves the old file in place.
 */
#include "core/words/TemplateSource.h"

#include "core/base/TextLines.h"
#include "core/words/WordsDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace kel {

namespace {

bool ReadLines(const QString& path, QStringList& lines, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const TextEncoding encoding = DetectEncoding(bytes);
    lines.clear();
    for (const QByteArray& line : SplitLines(bytes)) lines << DecodeText(line, encoding);
    return true;
}

bool Skipped(const QString& line) {
    // The mark counts only at the very start of a line: "  %% note" is not skipped, and a word
    // list refuses it for its leading blank.
    return line.trimmed().isEmpty() || line.startsWith(QLatin1String("%%"));
}

QString Where(const QString& path, int index) {
    return path + QLatin1Char(':') + QString::number(index + 1) + QStringLiteral(": ");
}

}  // namespace

bool ReadTemplateWords(const QString& path, QVector<TemplateWord>& words, QString* error) {
    QStringList lines;
    if (!ReadLines(path, lines, error)) return false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (Skipped(line)) continue;
        if (line.at(0).isSpace()) {
            if (error) *error = Where(path, i) + QStringLiteral("a line must begin with its word");
            return false;
        }
        // "DUP   Copy the top" gives end 3: the word is "DUP", the description "Copy the top" once
        // its blanks are trimmed.
        int end = 0;
        while (end < line.size() && !line.at(end).isSpace()) ++end;
        TemplateWord word{line.left(end), line.mid(end).trimmed()};
        if (word.description.isEmpty()) {
            if (error) *error = Where(path, i) + QStringLiteral("no description for ") + word.word;
            return false;
        }
        words.append(word);
    }
    return true;
}

bool CorrectionHoldsPattern(const TemplateSuggestion& row) {
    if (row.correction.isEmpty()) return false;
    // The blanks added at both ends let a whole word match there too: pattern "DUP" is found in
    // "DUP +" but not in "2DUP". Letter case counts.
    const QString padded = QLatin1Char(' ') + row.correction + QLatin1Char(' ');
    return padded.contains(QLatin1Char(' ') + row.pattern + QLatin1Char(' '));
}

bool ReadTemplateSuggestions(const QString& path, QVector<TemplateSuggestion>& rows,
                             QString* error) {
    QStringList lines;
    if (!ReadLines(path, lines, error)) return false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (Skipped(line)) continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        // "A | | use B" splits into three parts with an empty correction; "A | B" gives two and an
        // extra bar gives four, so both are refused.
        if (parts.size() != 3 || parts.at(0).trimmed().isEmpty()) {
            if (error)
                *error = Where(path, i) + QStringLiteral("expected pattern | correction | note");
            return false;
        }
        TemplateSuggestion row{parts.at(0).trimmed(), parts.at(1).trimmed(), parts.at(2).trimmed()};
        if (row.correction.isEmpty() && row.note.isEmpty()) {
            if (error) *error = Where(path, i) + QStringLiteral("neither correction nor note");
            return false;
        }
        if (CorrectionHoldsPattern(row)) {
            if (error)
                *error = Where(path, i) + QStringLiteral("the correction holds its own pattern");
            return false;
        }
        rows.append(row);
    }
    return true;
}

bool WriteTemplateDatabase(const QString& path, const QVector<TemplateWord>& words,
                           const QVector<TemplateSuggestion>& rows, QString* error) {
    // Checked before a file is touched. Letter case counts, so "Dup" and "DUP" are two words.
    QSet<QString> seen;
    for (const TemplateWord& w : words) {
        if (seen.contains(w.word)) {
            if (error) *error = QStringLiteral("word listed twice: ") + w.word;
            return false;
        }
        seen.insert(w.word);
    }
    // Made beside the target and renamed over it, so that a build tree
    // making the same template at the same moment never sees half a file.
    const QString temporary =
        path + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
    // A leftover from a run that had the same process number must not end up in the new file.
    QFile::remove(temporary);
    bool ok = WordsDatabase::CreateEmpty(temporary, error);
    if (ok) {
        WordsDatabase database;
        ok = database.Open(temporary) && database.BeginBatch();
        IndexedTable& rom = database.Rom();
        // ok is tested first, so a failed open or the first failed Update ends both loops. Fields
        // not set here stay null from AddNew.
        for (int i = 0; ok && i < words.size(); ++i) {
            rom.AddNew();
            rom.SetField(words::kWord, words.at(i).word);
            rom.SetField(words::kDefinition, words.at(i).description);
            ok = rom.Update();
        }
        IndexedTable& suggest = database.Suggest();
        for (int i = 0; ok && i < rows.size(); ++i) {
            suggest.AddNew();
            suggest.SetField(words::kError, rows.at(i).pattern);
            // An empty text is not a null, so the field is left as AddNew made it.
            if (!rows.at(i).correction.isEmpty())
                suggest.SetField(words::kCorrection, rows.at(i).correction);
            if (!rows.at(i).note.isEmpty()) suggest.SetField(words::kSuggestNotes, rows.at(i).note);
            ok = suggest.Update();
        }
        if (ok) ok = database.CommitBatch();
        if (!ok && error) *error = database.LastError();
        database.Close();
    }
    // The database is closed by now, and the temporary file lies in the target's folder, so the
    // rename stays within one file system.
    if (ok)
        ok = std::rename(QFile::encodeName(temporary).constData(),
                         QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        // A failed rename has set no text of its own, while a text from the steps above is kept.
        // The caller's string has to come in empty for this line to fill it.
        if (error && error->isEmpty()) *error = QStringLiteral("cannot write ") + path;
        QFile::remove(temporary);
    }
    return ok;
}

}  // namespace kel
