/*
 * Carries bytes between a BoardLink and a pseudo-terminal, driven by Qt's event loop. Open sets up
 * the master, the slave and the optional symbolic link, then the notifiers. Bytes read from the
 * master go straight to the link, while those from the link pass through pending_, which Flush
 * empties as the master accepts them. A close asked for by the link is delayed by a timer until
 * the client has read its data or the time runs out; Close then releases everything and emits
 * Closed.
 */
#include "sim/PtyServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <QTimer>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace kel::sim {

PtyServer::PtyServer(BoardLink& link, QObject* parent) : QObject(parent), link_(link) {
    // Connected before Open has run, so Write must cope with master_ still being -1.
    connect(&link_, &BoardLink::Send, this, &PtyServer::Write);
    connect(&link_, &BoardLink::CloseRequested, this, &PtyServer::CloseWhenRead);
}

PtyServer::~PtyServer() {
    Close();
}

bool PtyServer::Open(const std::string& linkPath, std::string* error) {
    auto fail = [&](const std::string& what) {
        // The message is built before Close, whose system calls may change errno. Close also
        // undoes a partial Open, and emits Closed if the master was already open.
        if (error) *error = what + ": " + std::strerror(errno);
        Close();
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return fail("posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return fail("grantpt/unlockpt");
    const char* name = ptsname(master_);
    if (!name) return fail("ptsname");
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) return fail("open " + slavePath_);
    termios raw{};
    if (tcgetattr(slave_, &raw) == 0) {
        cfmakeraw(&raw);
        cfsetispeed(&raw, B9600);
        cfsetospeed(&raw, B9600);
        tcsetattr(slave_, TCSANOW, &raw);
    }
    // Flush writes until the master takes no more; in blocking mode that would stall the event
    // loop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (!linkPath.empty()) {
        struct stat st {};
        // Only a symbolic link is replaced; any other file is left alone.
        if (lstat(linkPath.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                // The lstat succeeded, so errno must be set for the message made by fail.
                errno = EEXIST;
                return fail(linkPath + " exists and is not a symbolic link");
            }
            ::unlink(linkPath.c_str());
        }
        if (::symlink(slavePath_.c_str(), linkPath.c_str()) != 0)
            return fail("symlink " + linkPath);
        // Recorded only once the link is made, so Close never unlinks a path that Open did not
        // create.
        linkPath_ = linkPath;
    }
    readNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &PtyServer::ReadMaster);
    writeNotifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Write);
    // An idle master is nearly always writable, so the notifier would fire continuously; Flush
    // enables it only while bytes remain.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &PtyServer::Flush);
    return true;
}

void PtyServer::ReadMaster() {
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) link_.Receive(QByteArray(buffer, static_cast<qsizetype>(n)));
}

void PtyServer::Write(const QByteArray& bytes) {
    if (master_ < 0) return;
    // With nobody reading, a board's output is lost, not stored without end.
    constexpr qsizetype kPendingLimit = 64 * 1024;
    // A block that does not fit is dropped whole: with 65000 bytes pending, 500 more are kept but
    // 600 are not.
    if (pending_.size() + bytes.size() > kPendingLimit) return;
    pending_.append(bytes);
    Flush();
}

void PtyServer::Flush() {
    while (!pending_.isEmpty()) {
        const ssize_t n =
            ::write(master_, pending_.constData(), static_cast<size_t>(pending_.size()));
        if (n <= 0) break;
        pending_.remove(0, static_cast<qsizetype>(n));
    }
    if (writeNotifier_) writeNotifier_->setEnabled(!pending_.isEmpty());
}

// Closing the master drops what the client has not read yet, so the last
// reply is given up to two seconds to be taken first (the kernel moves
// written bytes to the slave's queue a little later, hence the first wait).
void PtyServer::CloseWhenRead() {
    int waiting = 0;
    const bool settling = closeTries_ < 10;
    // FIONREAD on the slave counts what the client has not read. The first ten tries, 10 ms apart,
    // wait even when it is zero.
    if (slave_ >= 0 && ::ioctl(slave_, FIONREAD, &waiting) == 0 &&
        (settling || waiting > 0 || !pending_.isEmpty()) && closeTries_++ < 200) {
        QTimer::singleShot(10, this, &PtyServer::CloseWhenRead);
        return;
    }
    Close();
}

void PtyServer::Close() {
    // Noted before the reset, so a repeated Close emits nothing.
    const bool wasOpen = master_ >= 0;
    readNotifier_.reset();
    writeNotifier_.reset();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
    master_ = slave_ = -1;
    if (!linkPath_.empty()) ::unlink(linkPath_.c_str());
    linkPath_.clear();
    if (wasOpen) Q_EMIT Closed();
}

}  // namespace kel::sim
