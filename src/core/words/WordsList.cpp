#include "core/words/WordsList.h"

#include <QStringList>

namespace kel {

QString WordsListEntry(const QString& word, const QVariant& file, const QVariant& references) {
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

}  // namespace kel
