#pragma once

#include "sim/BoardLink.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace kel::sim {

// Serves the board on TCP at 127.0.0.1, one client at a time: a board on a
// network has one link, and a new connection replaces the old one (the PC
// reconnects after a lost connection without waiting for the old one to die).
class TcpServer : public QObject {
    Q_OBJECT
public:
    TcpServer(BoardLink& link, QObject* parent = nullptr);
    bool Listen(int port, QString* error);
    int Port() const { return server_.serverPort(); }

private:
    void Accept();
    void Write(const QByteArray& bytes);
    void CloseClient();

    BoardLink& link_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
};

// The heartbeat listener: accepts connections and ignores what comes.
class HeartbeatServer : public QObject {
    Q_OBJECT
public:
    explicit HeartbeatServer(QObject* parent = nullptr);
    bool Listen(int port, QString* error);
    int Port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
};

}  // namespace kel::sim
