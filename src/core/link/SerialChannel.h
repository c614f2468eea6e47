#pragma once

#include "core/link/Channel.h"

#include <QObject>
#include <QSerialPort>

#include <functional>

namespace kel {

// Line events of the serial line, numbered as the board tools have always
// numbered them: 1001 break, 1002 CTS time-out, 1003 DSR time-out, 1004
// framing, 1006 overrun, 1007 CD time-out, 1008 receive buffer overflow,
// 1009 parity, 1010 transmit buffer full, 1011 unexpected device control block.
enum SerialLineEvent {
    kNoLineEvent = 0,
    kEventBreak = 1001,
    kEventCtsTimeout = 1002,
    kEventDsrTimeout = 1003,
    kEventFrame = 1004,
    kEventOverrun = 1006,
    kEventCdTimeout = 1007,
    kEventReceiveOverflow = 1008,
    kEventParity = 1009,
    kEventTransmitFull = 1010,
    kEventDeviceControl = 1011,
};

// The line event a serial port error stands for; kNoLineEvent for errors that
// are not line events (opening failures, the RTS request a pseudo-terminal
// refuses, writes to a closed port).
int LineEventForSerialError(QSerialPort::SerialPortError error);
// True for the events that show the terminal's "Serial error" label: 1001 and
// up, except a receive buffer overflow, which is ignored.
bool ShowsSerialError(int lineEvent);

// A serial port: BaudRate,n,8,1, RTS on, no flow control, binary reads of
// everything waiting, no receive events (the terminal polls).
class SerialChannel : public QObject, public Channel {
    Q_OBJECT
public:
    static constexpr qint64 kReceiveBufferSize = 32000;

    explicit SerialChannel(QObject* parent = nullptr);
    ~SerialChannel() override;

    // Called with every line event (see SerialLineEvent).
    std::function<void(int lineEvent)> onLineEvent;

    void Configure(const QString& device, const QString& baudRate);
    // Changes the speed at once (on the open port too).
    void SetBaudRate(const QString& baudRate);
    QString Device() const { return device_; }
    qint32 BaudRate() const;

    bool Open() override;
    // True when the last Open() failed because the system refused access to
    // the device (on Linux: the user is not in the device's group, usually
    // dialout, or another program holds the port).
    bool OpenDenied() const { return openDenied_; }
    void Close() override;
    bool IsRemote() const override { return false; }
    bool IsConnected() const override { return port_.isOpen(); }
    void Write(const QByteArray& bytes) override;
    int InputCount() override;
    QByteArray ReadInput() override;
    void DiscardInput() override;
    bool WaitForInput(int ms) override;

    // Reports a line event as the port does (tests and diagnostics).
    void ReportLineEvent(int lineEvent);

private:
    void OnError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    QString device_;
    qint32 baud_ = 9600;
    bool openDenied_ = false;
};

// What the user is told, once, when a serial device cannot be opened for lack
// of permission.
QString SerialPermissionHint(const QString& device);

}  // namespace kel
