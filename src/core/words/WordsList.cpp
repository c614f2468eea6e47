/*
 * Turns the fields of a ROM record into the words window's texts and finds a list entry from typed
 * letters. WordsListEntry lays out a fixed column that WordsListKey cuts out again for
 * FindListEntry, so the two must change together.
 */
#include "core/words/WordsList.h"

#include <QStringList>

namespace kel {

QString WordsListEntry(const QString& word, const QVariant& file, const QVariant& references) {
    // "DUP" becomes a space, "DUP" and 8 spaces: 12 characters, or 13 with a marker.
    QString entry = QLatin1Char(' ') + word.left(11).leftJustified(11, QLatin1Char(' '));
    if (!file.isNull()) entry += references.isNull() ? QChar(31) : QChar(124);
    return entry;
}

QString WordsListKey(const QString& entry) {
    return entry.mid(1, 11);
}

QString WordsFileText(const QVariant& file) {
    if (file.isNull()) return QStringLiteral("In Forth ROM (or library file if indicated)");
    return QStringLiteral("File: ") + file.toString();
}

QString WordsReferencesText(const QString& word, const QVariant& references) {
    static const QStringList notation = {
        QStringLiteral("^x"),    QStringLiteral("("),    QStringLiteral("\\"),
        QStringLiteral("$xxxx"), QStringLiteral("\"x"),  QStringLiteral("Rx"),
        QStringLiteral("@Rx"),   QStringLiteral("@-Rx"), QStringLiteral("@Rx+")};
    if (!references.isNull()) return QStringLiteral("References: ") + references.toString();
    return notation.contains(word) ? QStringLiteral("not counted") : QStringLiteral("UNREFERENCED");
}

int FindListEntry(const QStringList& entries, const QString& typed) {
    // Every key starts with the empty string, so without this test nothing typed would find entry
    // 0.
    if (typed.isEmpty()) return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (WordsListKey(entries.at(i)).startsWith(typed, Qt::CaseInsensitive)) return i;
    return -1;
}

}  // namespace kel
