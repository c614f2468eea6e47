#pragma once

#include <QApplication>

namespace kel::gui {

// The hourglass pointer while a long operation runs. SetBusyPointer suits
// hooks that switch it on and off; BusyPointer holds it for a scope and
// restores it on every way out.
inline void SetBusyPointer(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

class BusyPointer {
public:
    BusyPointer() { SetBusyPointer(true); }
    ~BusyPointer() { SetBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace kel::gui
