#pragma once

#include "core/base/IniFile.h"
#include "core/link/PortNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace kel::test {

// Lets events run until the condition holds or a safety limit passes (a
// guard against a hung test, not a measurement). Returns the condition.
template <typename Condition>
bool RunUntil(Condition condition, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return condition();
}

// Maps port COMn to a device in the settings file's "Serial ports" section.
inline bool MapSerialPort(const QString& settingsFilePath, int n, const QString& device) {
    IniFile ini;
    ini.Load(settingsFilePath);
    ini.SetValue(kSerialPortsSection, QStringLiteral("COM%1").arg(n), device);
    return ini.Save(settingsFilePath);
}

// A board on loopback TCP: a client port and a heartbeat port, both on free
// ports. With `answerLines`, every carriage return received is answered with
// " ok" CR LF, as a board does.
struct LoopbackBoard {
    QTcpServer server;
    QTcpServer heartbeat;
    QList<QTcpSocket*> peers;
    QByteArray received;
    bool answerLines = false;

    bool Listen() {
        if (!server.listen(QHostAddress::LocalHost, 0) ||
            !heartbeat.listen(QHostAddress::LocalHost, 0))
            return false;
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            peers << s;
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                if (!answerLines) return;
                const QByteArray got = s->readAll();
                received += got;
                for (char c : got)
                    if (c == '\r') s->write(" ok\r\n");
            });
        });
        return true;
    }
    QTcpSocket* peer() const { return peers.isEmpty() ? nullptr : peers.last(); }
};

// A loopback port with nothing listening on it: connecting is refused.
inline quint16 RefusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace kel::test
