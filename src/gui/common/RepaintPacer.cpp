/*
 * Turns the widget's updates off when a change comes too soon after the last one shown, and lets a
 * single-shot timer turn them on again when the interval ends.
 */
#include "gui/common/RepaintPacer.h"

#include <chrono>

namespace kel::gui {

RepaintPacer::RepaintPacer(QWidget* widget, int intervalMs)
    : QObject(widget), widget_(widget), intervalMs_(intervalMs) {
    setObjectName(QStringLiteral("RepaintPacer"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RepaintPacer::Flush);
}

qint64 RepaintPacer::Now() const {
    if (now) return now();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RepaintPacer::BeforeChange() {
    if (!widget_ || held_) return;  // already waiting: shown with the others
    const qint64 t = Now();
    const qint64 since = t - lastShown_;
    // With an interval of 100 and a change shown at 1000, one at 1030 holds the painting and
    // starts the timer for 70; a clock that went backwards counts as due.
    if (lastShown_ < 0 || since >= intervalMs_ || since < 0) {
        lastShown_ = t;  // painted as usual
        return;
    }
    // Painting enabled again paints the whole widget once.
    widget_->setUpdatesEnabled(false);
    held_ = true;
    timer_.start(static_cast<int>(intervalMs_ - since));
}

void RepaintPacer::Flush() {
    timer_.stop();
    if (!held_) return;
    held_ = false;
    if (widget_) widget_->setUpdatesEnabled(true);
    lastShown_ = Now();
}

}  // namespace kel::gui
