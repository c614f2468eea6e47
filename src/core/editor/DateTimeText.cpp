/*
 * Turns a moment, given directly or read from a clock, into a fixed-width stamp.
 */
#include "core/editor/DateTimeText.h"

namespace kel {

QDateTime SystemNow() {
    return QDateTime::currentDateTime();
}

QString DateTimeText(const QDateTime& when) {
    // Month names are fixed English abbreviations, never the locale's.
    static const QString kMonths = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    const QDate date = when.date();
    const QTime time = when.time();
    const auto twoDigits = [](int value) { return QString::number(value).rightJustified(2, '0'); };
    // March takes three letters from index 3 * 2 = 6, "Mar"; 2005 % 100 is 5, padded to "05".
    return twoDigits(date.day()) + QLatin1Char(' ') + kMonths.mid(3 * (date.month() - 1), 3) +
           QLatin1Char(' ') + twoDigits(date.year() % 100) + QStringLiteral("  ") +
           twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

QString DateTimeText(const Clock& clock) {
    // Calling an empty std::function would throw, hence the test first.
    return DateTimeText(clock ? clock() : SystemNow());
}

}  // namespace kel
