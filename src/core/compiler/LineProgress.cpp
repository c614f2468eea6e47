/*
 * Turns line counts and elapsed time into an estimate and the progress text that shows it; a
 * negative estimate leaves the clock out.
 */
#include "core/compiler/LineProgress.h"

namespace kel {

qint64 EstimateTimeLeft(qint64 elapsedMs, int done, int total) {
    if (done <= 0 || elapsedMs <= 0) return -1;
    const qint64 left = std::max(0, total - done);
    // Multiplying first keeps the precision: 10000 ms for 3 of 10 lines gives 10000 * 7 / 3 =
    // 23333 ms.
    return elapsedMs * left / done;
}

QString LineProgressText(const LineProgress& progress) {
    QString text = QStringLiteral("line ") + QString::number(progress.done) +
                   QStringLiteral(" of ") + QString::number(progress.total);
    if (progress.msLeft < 0) return text;
    // Whole seconds, rounded up, so "0:00 left" means done.
    const qint64 seconds = (progress.msLeft + 999) / 1000;
    // For 3724001 ms, seconds is 3725 and the text ends in "1:02:05 left".
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    const QString clock =
        h > 0 ? QString::number(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s)
              : QString::number(m) + QLatin1Char(':') + two(s);
    return text + QStringLiteral(", ") + clock + QStringLiteral(" left");
}

}  // namespace kel
