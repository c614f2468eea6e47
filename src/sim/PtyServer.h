#pragma once

#include "sim/BoardLink.h"

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <string>

namespace kel::sim {

// Serves the board on a pseudo-terminal: the PC opens the slave device as
// it would a serial port. The slave is kept open here in raw mode, so that
// the line discipline neither echoes nor translates, and so that a client
// closing and opening it again finds the same device.
class PtyServer : public QObject {
    Q_OBJECT
public:
    PtyServer(BoardLink& link, QObject* parent = nullptr);
    ~PtyServer() override;

    // Creates the pseudo-terminal (and the link to it, when a path is given).
    bool Open(const std::string& linkPath, std::string* error);
    const std::string& SlavePath() const { return slavePath_; }
    void Close();

Q_SIGNALS:
    void Closed();

private:
    void ReadMaster();
    void Write(const QByteArray& bytes);
    void Flush();
    void CloseWhenRead();

    BoardLink& link_;
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::string linkPath_;
    QByteArray pending_;
    int closeTries_ = 0;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
};

}  // namespace kel::sim
