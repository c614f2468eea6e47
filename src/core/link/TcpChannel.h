#pragma once

#include "core/link/Channel.h"

#include <QObject>
#include <QTcpSocket>

#include <functional>

namespace kel {

class Program;

// The TCP client to a board on the network, with its heartbeat connection:
// a second socket to the same address that nothing is sent or read on; it
// opens and closes with the client. Socket errors and the connected event
// are reported to the user through the program's prompter.
class TcpChannel : public QObject, public Channel {
    Q_OBJECT
public:
    static constexpr quint16 kHeartbeatPort = 5300;

    explicit TcpChannel(Program& program, QObject* parent = nullptr);
    ~TcpChannel() override;

    void Configure(const QString& host, quint16 port);
    void SetHeartbeatPort(quint16 port) { heartbeatPort_ = port; }
    QString Host() const { return host_; }
    quint16 Port() const { return port_; }
    quint16 HeartbeatPort() const { return heartbeatPort_; }

    // Starts the client and the heartbeat connections; they complete while
    // window events run.
    bool Open() override;
    void Close() override;
    // Closes only the client (the heartbeat socket stays as it is).
    void CloseClient();
    bool IsRemote() const override { return true; }
    bool IsConnected() const override;
    // Either socket is still looking up the host or connecting.
    bool Connecting() const;
    bool HeartbeatConnected() const;

    void Write(const QByteArray& bytes) override;
    int InputCount() override;
    QByteArray ReadInput() override;
    void DiscardInput() override;
    bool WaitForInput(int ms) override;

    // Told at every change of the client socket's state (connected, closed by
    // either side, failed), for what shows the connection, as the main
    // window's title.
    std::function<void()> onStateChanged;

    static QString ClientErrorText(const QString& host, quint16 port, const QString& error);
    static QString HeartbeatErrorText(const QString& error);
    static QString ConnectedText(const QString& host, quint16 port);

private:
    void OnClientError(QAbstractSocket::SocketError error);
    void OnHeartbeatError(QAbstractSocket::SocketError error);
    void OnClientConnected();

    Program& program_;
    QTcpSocket client_;
    QTcpSocket heartbeat_;
    QString host_;
    quint16 port_ = 0;
    quint16 heartbeatPort_ = kHeartbeatPort;
    bool polling_ = false;
};

}  // namespace kel
