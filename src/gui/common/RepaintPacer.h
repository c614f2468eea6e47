#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kel::gui {

// Keeps a widget that changes many times a second (a caption counting the
// lines of a compilation, a scroll bar growing with each line) from being
// painted at every change: a change within the interval after the last one
// shown is painted at the end of that interval, together with every other
// change made meanwhile. What the widget holds changes at once; only its
// painting waits, so the window is never painted more than once an
// interval for it.
class RepaintPacer : public QObject {
public:
    RepaintPacer(QWidget* widget, int intervalMs);

    // Monotonic milliseconds; a steady clock unless a test sets one.
    std::function<qint64()> now;

    // Call before each change of the widget.
    void BeforeChange();
    // Paints what waits now, if anything does.
    void Flush();
    // True while changes wait to be painted.
    bool Waiting() const { return held_; }

private:
    qint64 Now() const;

    QPointer<QWidget> widget_;
    int intervalMs_;
    qint64 lastShown_ = -1;  // -1 before the first change
    bool held_ = false;      // this pacer holds the widget's painting
    QTimer timer_;
};

}  // namespace kel::gui
