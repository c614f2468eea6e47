/*
 * Turns a done and total pair into a whole percentage and writes it to standard error, skipping
 * calls that would print the same thing again. On a terminal the cursor stays on the bar's row
 * between calls, until Finish adds the newline or Clear wipes the row. Without a terminal only a
 * change of tenth prints, and Clear and Finish write nothing.
 */
#include "kelc/ProgressBar.h"

#include <cstdio>

#include <unistd.h>

namespace kel::kelc {

namespace {

constexpr int kBarWidth = 40;

int Percent(qint64 done, qint64 total) {
    // An empty transfer counts as complete, which also avoids dividing by zero.
    if (total <= 0) return 100;
    if (done < 0) done = 0;
    if (done > total) done = total;
    return static_cast<int>(done * 100 / total);
}

void Write(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

ProgressBar::ProgressBar(QString what, bool terminal)
    : what_(std::move(what)), terminal_(terminal) {}

ProgressBar::~ProgressBar() {
    Finish();
}

QString ProgressBar::BarText(const QString& what, qint64 done, qint64 total) {
    const int percent = Percent(done, total);
    // Both divisions round down: 37 percent gives 14 filled cells and 26 dots, and the bar is full
    // only at 100.
    const int filled = percent * kBarWidth / 100;
    return what + QStringLiteral(" [") + QString(filled, QLatin1Char('#')) +
           QString(kBarWidth - filled, QLatin1Char('.')) + QStringLiteral("] ") +
           QString::number(percent).rightJustified(3) + QLatin1Char('%');
}

void ProgressBar::Show(qint64 done, qint64 total) {
    Show(done, total, QString());
}

void ProgressBar::Show(qint64 done, qint64 total, const QString& detail) {
    const int percent = Percent(done, total);
    if (terminal_) {
        // shown_ is tested too, so that an unchanged bar is drawn again after Clear.
        if (shown_ && percent == lastPercent_ && detail == lastDetail_) return;
        lastPercent_ = percent;
        lastDetail_ = detail;
        // Erased to the end of the line first: the detail may get shorter.
        Write(QStringLiteral("\r\x1b[K") + BarText(what_, done, total) +
              (detail.isEmpty() ? QString() : QStringLiteral("  ") + detail));
        shown_ = true;
        return;
    }
    const int tenth = percent / 10;
    // Starting from -1 lets 0% print. A jump from 9 to 35 percent prints only 30%.
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    Write(what_ + QLatin1Char(' ') + QString::number(tenth * 10) + QStringLiteral("%\n"));
}

void ProgressBar::Clear() {
    if (!terminal_ || !shown_) return;
    Write(QStringLiteral("\r\x1b[K"));
    shown_ = false;
}

void ProgressBar::Finish() {
    if (terminal_ && shown_) Write(QStringLiteral("\n"));
    shown_ = false;
}

}  // namespace kel::kelc
