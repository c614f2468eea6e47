#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <functional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kel::test {

// One line to a board on its pseudo-terminal `device` (kelsim's, after the
// program under test has let go of it), ended with CR, must go out whole; and its answer: what
// came back until `complete` says it is all there or the wait limit passed
// (a safety net against a hung board, not a measurement). Empty when the
// device could not be opened.
inline QString AskOverPty(const QString& device, const QByteArray& line,
                          const std::function<bool(const QByteArray&)>& complete, int limitMs) {
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    const QByteArray bytes = line + "\r";
    QByteArray got;
    if (::write(fd, bytes.constData(), bytes.size()) != bytes.size()) {
        ADD_FAILURE() << "the line did not reach the board";
    } else {
        QElapsedTimer clock;
        clock.start();
        while (!complete(got) && clock.elapsed() < limitMs) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char buffer[512];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) got.append(buffer, static_cast<int>(n));
            }
        }
    }
    ::close(fd);
    return QString::fromLatin1(got).trimmed();
}

}  // namespace kel::test
