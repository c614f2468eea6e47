/*
 * Carries bytes between one TCP client on the local host and the board link. What the socket
 * receives goes to the link, and the link's Send and CloseRequested signals come back to Write and
 * CloseClient. These methods share client_, which Accept replaces when a new connection arrives.
 * The heartbeat server stands apart from the link and only drains its sockets.
 */
#include "sim/TcpServer.h"

namespace kel::sim {

TcpServer::TcpServer(BoardLink& link, QObject* parent) : QObject(parent), link_(link) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpServer::Accept);
    connect(&link_, &BoardLink::Send, this, &TcpServer::Write);
    connect(&link_, &BoardLink::CloseRequested, this, &TcpServer::CloseClient);
}

bool TcpServer::Listen(int port, QString* error) {
    if (server_.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) return true;
    if (error) *error = server_.errorString();
    return false;
}

void TcpServer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (client_) {
            // This comes before abort, so the old socket's signals no longer reach this object.
            // The deletion on disconnected has the socket itself as receiver and is not cut.
            client_->disconnect(this);
            client_->abort();
            client_->deleteLater();
        }
        client_ = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // client_ is already the new socket here, so anything the link sends from within this call
        // goes to the new client.
        link_.StartConnection();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (socket == client_) link_.Receive(socket->readAll());
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TcpServer::Write(const QByteArray& bytes) {
    // A socket that has disconnected stays in client_ until its deferred deletion, so the pointer
    // alone is not enough. Without a connected client the bytes are dropped.
    if (client_ && client_->state() == QAbstractSocket::ConnectedState) client_->write(bytes);
}

void TcpServer::CloseClient() {
    if (!client_) return;
    client_->flush();
    client_->disconnectFromHost();
}

HeartbeatServer::HeartbeatServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Reading and discarding keeps the socket's receive buffer from growing.
            connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool HeartbeatServer::Listen(int port, QString* error) {
    if (server_.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) return true;
    if (error) *error = server_.errorString();
    return false;
}

}  // namespace kel::sim
