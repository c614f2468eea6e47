#pragma once

#include "core/link/Channel.h"
#include "core/link/SerialChannel.h"
#include "core/link/TcpChannel.h"

#include <QSet>
#include <QString>

#include <functional>

namespace kel {

class Program;

// The board's channel as the rest of the program sees it: one serial port or
// the TCP client, whichever the port menu has checked (item 0 is remote).
// Switching ports, opening and closing live here; reads and writes go to the
// channel of the checked item.
class Connection : public Channel {
public:
    explicit Connection(Program& program);
    ~Connection() override;

    SerialChannel& serial() { return serial_; }
    TcpChannel& tcp() { return tcp_; }
    const TcpChannel& tcp() const { return tcp_; }

    // --- hooks (all optional) ---
    // The port menu: item `port` is now the only one checked (-1: none).
    std::function<void(int port)> onCheckedPortChanged;
    // Clears the terminal screen.
    std::function<void()> clearScreen;
    // The remote dialog's title during and after ConnectRemote.
    std::function<void(const QString& title)> remoteTitle;
    // A busy pause of the given seconds (the link's Pause); a plain one
    // letting events run when unset.
    std::function<void(double seconds)> pause;

    // The checked port menu item: 0 remote, 1..20 a serial port, -1 none.
    int CheckedPort() const { return checkedPort_; }

    // Switches the channel to port n (0 remote, 1..20 serial), stores the
    // choice as CommPort and opens it. Errors are ignored.
    void SelectPort(int n);
    // Opens the serial port CommPort names; errors ignored.
    void OpenSerialPort();
    // Opens the given serial device. A device that cannot be opened acts as
    // a board that never answers; when access was refused, the user is told
    // why, once per device.
    void OpenSerialDevice(const QString& device);
    // Connects the TCP client and the heartbeat to RemoteAddress, showing
    // the progress in the remote dialog's title.
    void ConnectRemote();
    // Opening as the terminal window does when it is created: the serial
    // port of CommPort, or in remote mode ConnectRemote.
    void OpenForTerminal();
    // Closes whichever channel is open.
    void CloseChannel();

    // The device port n stands for.
    QString DeviceForPort(int n) const;

    bool Open() override;
    void Close() override { CloseChannel(); }
    bool IsRemote() const override { return checkedPort_ == 0; }
    bool IsConnected() const override;
    void Write(const QByteArray& bytes) override;
    int InputCount() override;
    QByteArray ReadInput() override;
    void DiscardInput() override;
    bool WaitForInput(int ms) override;

    static QString TryingToConnectTitle(int round);

private:
    Channel& Active();
    void SetCheckedPort(int port);
    void AfterOpening(int port);
    void PauseFor(double seconds);

    Program& program_;
    SerialChannel serial_;
    TcpChannel tcp_;
    int checkedPort_ = -1;
    QSet<QString> deniedDevicesTold_;
};

}  // namespace kel
