#include "core/link/Connection.h"

#include "core/base/Program.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"

namespace kel {

Connection::Connection(Program& program) : program_(program), tcp_(program) {}

Connection::~Connection() = default;

QString Connection::DeviceForPort(int n) const {
    return kel::DeviceForPort(program_.SettingsFilePath(), n);
}

Channel& Connection::Active() {
    if (checkedPort_ == 0) return tcp_;
    return serial_;
}

void Connection::SetCheckedPort(int port) {
    checkedPort_ = port;
    if (onCheckedPortChanged) onCheckedPortChanged(port);
}

// The port must be set before the input is dropped, because DiscardInput acts on the channel
// checkedPort_ names. In the other order the previous channel would be emptied and old bytes of
// the new one kept.
void Connection::AfterOpening(int port) {
    SetCheckedPort(port);
    DiscardInput();
    if (clearScreen) clearScreen();
}

void Connection::PauseFor(double seconds) {
    if (pause) {
        pause(seconds);
        return;
    }
    Link::BusyPause(seconds, &Link::SteadyTicks, program_.yield);
}

void Connection::SelectPort(int n) {
    if (n < 0 || n > kHighestPort) return;
    SetCheckedPort(-1);
    // RemoteMode is asked here, before CommPort changes, to close the old channel, and again after
    // the change to open the new one. One answer kept for both would be wrong when switching
    // between serial and remote.
    if (!program_.settings.RemoteMode())
        serial_.Close();
    else
        tcp_.Close();
    program_.settings.CommPort = QStringLiteral("COM%1").arg(n);
    program_.WriteSettings();
    if (!program_.settings.RemoteMode())
        OpenSerialPort();
    else
        ConnectRemote();
}

void Connection::OpenSerialPort() {
    const int n = PortNumber(program_.settings.CommPort);
    OpenSerialDevice(DeviceForPort(n));
    AfterOpening(n);
}

void Connection::OpenSerialDevice(const QString& device) {
    serial_.Configure(device, program_.settings.BaudRate);
    if (serial_.Open() || !serial_.OpenDenied()) return;
    // Opening is retried at every port change and compile; the reason is
    // told once.
    if (deniedDevicesTold_.contains(device)) return;
    deniedDevicesTold_.insert(device);
    program_.Prompt().Inform(PromptIcon::Exclamation, SerialPermissionHint(device));
}

QString Connection::TryingToConnectTitle(int round) {
    return QStringLiteral("Trying to connect ") + QStringLiteral(". ").repeated(round);
}

void Connection::ConnectRemote() {
    const int port = IntegerValue(program_.settings.RemotePort);
    // A number outside 0..65535 becomes 0; without the test the cast would wrap it, so that 70000
    // would turn into port 4464.
    tcp_.Configure(program_.settings.RemoteAddress,
                   static_cast<quint16>(port >= 0 && port < 65536 ? port : 0));
    tcp_.Open();
    int k = 1;
    // The body runs at least once, so the progress title appears even when connecting ends at
    // once. k goes 1, 2, 3, 4 and back to 1, which makes the dots grow and start again.
    do {
        if (remoteTitle) remoteTitle(TryingToConnectTitle(k));
        k = k % 4 + 1;
        program_.Yield();
        PauseFor(0.3);
    } while (tcp_.Connecting());
    if (remoteTitle)
        remoteTitle(tcp_.IsConnected() ? QStringLiteral("Remote KEL computer - connected")
                                       : QStringLiteral("Remote KEL computer - not connected"));
    AfterOpening(0);
}

void Connection::OpenForTerminal() {
    // In remote mode the stored address is connected to at once, as the
    // remote dialog's Connect does: a start or a command that found the
    // client closed could only wait for answers that cannot come.
    if (!program_.settings.RemoteMode())
        OpenSerialPort();
    else
        ConnectRemote();
}

void Connection::CloseChannel() {
    serial_.Close();
    tcp_.Close();
}

bool Connection::Open() {
    OpenForTerminal();
    return IsConnected();
}

bool Connection::IsConnected() const {
    return checkedPort_ == 0 ? tcp_.IsConnected() : serial_.IsConnected();
}

void Connection::Write(const QByteArray& bytes) {
    Active().Write(bytes);
}
int Connection::InputCount() {
    return Active().InputCount();
}
QByteArray Connection::ReadInput() {
    return Active().ReadInput();
}
void Connection::DiscardInput() {
    Active().DiscardInput();
}
bool Connection::WaitForInput(int ms) {
    return Active().WaitForInput(ms);
}

}  // namespace kel
