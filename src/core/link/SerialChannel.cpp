#include "core/link/SerialChannel.h"

#include "core/base/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace kel {

int LineEventForSerialError(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::ReadError:
            return kEventFrame;  // the line delivered garbage
        case QSerialPort::WriteError:
            return kEventTransmitFull;  // the line took no more
        case QSerialPort::ResourceError:
            return kEventDeviceControl;  // the device went away
        case QSerialPort::UnknownError:
            return kEventDeviceControl;
        default:
            return kNoLineEvent;
    }
}

QString SerialPermissionHint(const QString& device) {
    return QStringLiteral("The serial port ") + device +
           QStringLiteral(
               " cannot be opened: permission denied. To use serial ports your user must be "
               "in the dialout group (for example: sudo adduser $USER dialout, then log out "
               "and in again); the port may also be in use by another program. Until then "
               "the board cannot answer.");
}

bool ShowsSerialError(int lineEvent) {
    return lineEvent >= kEventBreak && lineEvent != kEventReceiveOverflow;
}

SerialChannel::SerialChannel(QObject* parent) : QObject(parent) {
    port_.setObjectName(QStringLiteral("MSComm1"));
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialChannel::OnError);
}

SerialChannel::~SerialChannel() {
    Close();
}

void SerialChannel::Configure(const QString& device, const QString& baudRate) {
    device_ = device;
    SetBaudRate(baudRate);
}

void SerialChannel::SetBaudRate(const QString& baudRate) {
    const int baud = IntegerValue(baudRate);
    baud_ = baud > 0 ? baud : 9600;
    if (port_.isOpen()) port_.setBaudRate(baud_);
}

qint32 SerialChannel::BaudRate() const {
    return port_.isOpen() ? port_.baudRate() : baud_;
}

bool SerialChannel::Open() {
    Close();
    // Qt buffers what is written without limit, so there is no transmit
    // buffer size to set; the receive buffer is bounded.
    port_.setReadBufferSize(kReceiveBufferSize);
    port_.setPortName(device_);
    port_.setBaudRate(baud_);
    port_.setParity(QSerialPort::NoParity);
    port_.setDataBits(QSerialPort::Data8);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    openDenied_ = false;
    // A device that is not there is not opened at all: the open would first
    // take the port's lock file, and another program trying the same absent
    // port at that moment would be told "permission denied".
    const bool absent = QDir::isAbsolutePath(device_) && !QFileInfo::exists(device_);
    if (device_.isEmpty() || absent || !port_.open(QIODevice::ReadWrite)) {
        port_.clearError();
        return false;
    }
    // A pseudo-terminal refuses the RTS request; that is no reason to fail.
    port_.setRequestToSend(true);
    port_.clearError();
    return true;
}

void SerialChannel::Close() {
    if (port_.isOpen()) port_.close();
    port_.clearError();
}

void SerialChannel::Write(const QByteArray& bytes) {
    if (!port_.isOpen() || bytes.isEmpty()) return;
    port_.write(bytes);
    // Hand the bytes to the device now: the pacing between characters only
    // means something if each character leaves when it is written.
    port_.flush();
}

int SerialChannel::InputCount() {
    if (!port_.isOpen()) return 0;
    // Pull whatever the device holds into the buffer without waiting, so
    // polling works inside loops that let no events run. The time-out of
    // that zero wait is no line event.
    if (port_.bytesAvailable() == 0) {
        port_.waitForReadyRead(0);
        if (port_.error() == QSerialPort::TimeoutError) port_.clearError();
    }
    return static_cast<int>(port_.bytesAvailable());
}

QByteArray SerialChannel::ReadInput() {
    if (!port_.isOpen()) return {};
    InputCount();
    return port_.readAll();
}

bool SerialChannel::WaitForInput(int ms) {
    if (!port_.isOpen()) return false;
    if (port_.bytesAvailable() == 0) {
        port_.waitForReadyRead(ms);
        if (port_.error() == QSerialPort::TimeoutError) port_.clearError();
    }
    return port_.bytesAvailable() > 0;
}

void SerialChannel::DiscardInput() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();
}

void SerialChannel::ReportLineEvent(int lineEvent) {
    if (lineEvent != kNoLineEvent && onLineEvent) onLineEvent(lineEvent);
}

void SerialChannel::OnError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError) return;
    // The error handler clears every error, so a refused open is noted here.
    if (error == QSerialPort::PermissionError && !port_.isOpen()) openDenied_ = true;
    const int event = port_.isOpen() ? LineEventForSerialError(error) : kNoLineEvent;
    // A port that failed stays usable for the next attempt.
    if (error == QSerialPort::ResourceError) port_.close();
    port_.clearError();
    ReportLineEvent(event);
}

}  // namespace kel
