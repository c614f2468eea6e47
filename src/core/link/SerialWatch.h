#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kel {

class SerialChannel;

// Finds a serial port again after its device went away (a USB adapter
// pulled: a read or a write failed, or the device node is gone). Once a
// second, from a timer and without blocking, it looks at the port: an open
// port whose device node is gone is closed and reported lost; a lost port
// whose device node is back is opened again with the same device and speed.
// A port closed on purpose (another port chosen, the program closing) is
// not watched.
class SerialWatch : public QObject {
public:
    static constexpr int kCheckIntervalMs = 1000;

    explicit SerialWatch(SerialChannel& channel, QObject* parent = nullptr);

    // The port was lost / opened again.
    std::function<void()> onLost;
    std::function<void()> onFound;

    // Watching starts when the port is open and ends when it is closed on
    // purpose (the owner calls these as it opens and closes the port).
    void Watch(bool on);
    bool IsWatching() const { return watching_; }
    bool IsLost() const { return lost_; }

    // One look (the timer's); also what the channel's own failure reports.
    void Check();
    void PortFailed();

private:
    void Lose();

    SerialChannel& channel_;
    QTimer timer_;
    bool watching_ = false;
    bool lost_ = false;
};

}  // namespace kel
