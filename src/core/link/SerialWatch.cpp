#include "core/link/SerialWatch.h"

#include "core/link/SerialChannel.h"

#include <QFileInfo>

namespace kel {

SerialWatch::SerialWatch(SerialChannel& channel, QObject* parent)
    : QObject(parent), channel_(channel) {
    timer_.setObjectName(QStringLiteral("timSerialWatch"));
    timer_.setInterval(kCheckIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SerialWatch::Check);
}

void SerialWatch::Watch(bool on) {
    watching_ = on;
    lost_ = false;
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void SerialWatch::PortFailed() {
    if (watching_ && !lost_) Lose();
}

void SerialWatch::Lose() {
    lost_ = true;
    channel_.Close();
    if (onLost) onLost();
}

void SerialWatch::Check() {
    if (!watching_) return;
    // A symbolic link to the device counts as the device (it is followed).
    const bool present = QFileInfo::exists(channel_.Device());
    if (!lost_) {
        if (!channel_.IsConnected() || !present) {
            Lose();
            return;
        }
        // A look at the port finds a failed read (a pseudo-terminal whose
        // other end went away) even while nothing else reads it.
        channel_.InputCount();
        if (!channel_.IsConnected()) Lose();
        return;
    }
    if (!present) return;
    if (channel_.Open()) {
        lost_ = false;
        if (onFound) onFound();
    }
}

}  // namespace kel
