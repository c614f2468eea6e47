#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kel::test {

// A pseudo-terminal pair for tests of serial code without a serial port: the
// program opens Device() as its port, the test plays the board on the master.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0) return;
        if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
            ::close(master_);
            master_ = -1;
            return;
        }
        device_ = QString::fromLocal8Bit(ptsname(master_));
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (held_ >= 0) ::close(held_);
        if (master_ >= 0) ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return master_ >= 0; }
    QString Device() const { return device_; }

    // Sends bytes to the program as the board would.
    bool Send(const QByteArray& bytes) {
        return master_ >= 0 && ::write(master_, bytes.constData(), bytes.size()) == bytes.size();
    }
    // Reads what the program wrote until `count` bytes arrived or the wait
    // limit passed (a safety net against a hung test, not a measurement).
    QByteArray Receive(int count, int limitMs = 3000) {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        while (got.size() < count && timer.elapsed() < limitMs) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<int>(n));
            }
        }
        return got;
    }
    // What the program wrote and is waiting now, without waiting for more.
    QByteArray ReceiveWaiting() {
        QByteArray got;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(master_, buf, sizeof buf)) > 0) got.append(buf, static_cast<int>(n));
        return got;
    }

    // Sends bytes before the program opens the device: the test holds the
    // device open itself, so they wait in its input as a real line's would.
    // True once they are there (the kernel hands them over on its own time).
    bool SendBeforeTheProgramOpens(const QByteArray& bytes, int limitMs = 3000) {
        if (master_ < 0) return false;
        if (held_ < 0) {
            held_ = ::open(device_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (held_ < 0) return false;
            termios raw{};
            if (tcgetattr(held_, &raw) != 0) return false;
            cfmakeraw(&raw);
            if (tcsetattr(held_, TCSANOW, &raw) != 0) return false;
        }
        if (!Send(bytes)) return false;
        pollfd p{held_, POLLIN, 0};
        return ::poll(&p, 1, limitMs) > 0 && (p.revents & POLLIN);
    }

private:
    int master_ = -1;
    int held_ = -1;  // the device, opened by the test
    QString device_;
};

}  // namespace kel::test
