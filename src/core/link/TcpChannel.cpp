/*
 * Runs two sockets to one host: client_ carries the data, while heartbeat_ is only connected and
 * watched here. Open starts both without waiting, and the outcome arrives later through the signal
 * handlers, which show it in prompts. Polling reads and timed waits set polling_ around the
 * socket's wait, so that OnClientError can tell an ordinary time-out from a real failure.
 */
#include "core/link/TcpChannel.h"

#include "core/base/Program.h"

namespace kel {

namespace {
bool IsConnecting(const QTcpSocket& socket) {
    return socket.state() == QAbstractSocket::HostLookupState ||
           socket.state() == QAbstractSocket::ConnectingState;
}
}  // namespace

TcpChannel::TcpChannel(Program& program, QObject* parent) : QObject(parent), program_(program) {
    client_.setObjectName(QStringLiteral("tcpClient"));
    heartbeat_.setObjectName(QStringLiteral("tcpHeartbeat"));
    connect(&client_, &QAbstractSocket::errorOccurred, this, &TcpChannel::OnClientError);
    connect(&heartbeat_, &QAbstractSocket::errorOccurred, this, &TcpChannel::OnHeartbeatError);
    connect(&client_, &QAbstractSocket::connected, this, &TcpChannel::OnClientConnected);
    connect(&client_, &QAbstractSocket::stateChanged, this, [this] {
        if (onStateChanged) onStateChanged();
    });
}

// Aborting a socket changes its state, which would call onStateChanged, so the signals are cut
// before the aborts.
TcpChannel::~TcpChannel() {
    // No reports while the program goes away.
    client_.disconnect(this);
    heartbeat_.disconnect(this);
    client_.abort();
    heartbeat_.abort();
}

// Only stores the target: a connection already made keeps its old one until the next Open.
void TcpChannel::Configure(const QString& host, quint16 port) {
    host_ = host;
    port_ = port;
}

// True means that both attempts were started, not that they succeeded; Connecting and IsConnected
// tell how they stand. Closing first matters because Qt refuses connectToHost on a socket that is
// still connecting or connected.
bool TcpChannel::Open() {
    Close();
    client_.connectToHost(host_, port_);
    heartbeat_.connectToHost(host_, heartbeatPort_);
    return true;
}

void TcpChannel::Close() {
    CloseClient();
    heartbeat_.abort();
}

void TcpChannel::CloseClient() {
    client_.abort();
}

bool TcpChannel::IsConnected() const {
    return client_.state() == QAbstractSocket::ConnectedState;
}

bool TcpChannel::Connecting() const {
    // One pending attempt is enough: this stays true while the heartbeat is connecting, even if
    // the data connection is already up.
    return IsConnecting(client_) || IsConnecting(heartbeat_);
}

bool TcpChannel::HeartbeatConnected() const {
    return heartbeat_.state() == QAbstractSocket::ConnectedState;
}

void TcpChannel::Write(const QByteArray& bytes) {
    if (!IsConnected() || bytes.isEmpty()) return;
    client_.write(bytes);
    client_.flush();
}

int TcpChannel::InputCount() {
    if (!IsConnected()) return 0;
    // The socket delivers its data through window events.
    program_.Yield();
    // Handlers run during the yield can end the connection, so it is tested again; bytes that came
    // before the other end closed still count.
    if (!IsConnected()) return static_cast<int>(client_.bytesAvailable());
    if (client_.bytesAvailable() == 0) {
        // Takes what the system holds without waiting; its time-out is no error.
        polling_ = true;
        client_.waitForReadyRead(0);
        polling_ = false;
    }
    return static_cast<int>(client_.bytesAvailable());
}

QByteArray TcpChannel::ReadInput() {
    // Bytes left in the socket after the other end closed can still be read, so a lost connection
    // alone does not end reading.
    if (!IsConnected() && client_.bytesAvailable() == 0) return {};
    return client_.readAll();
}

bool TcpChannel::WaitForInput(int ms) {
    if (!IsConnected()) return false;
    if (client_.bytesAvailable() == 0) {
        polling_ = true;
        client_.waitForReadyRead(ms);
        polling_ = false;
    }
    return client_.bytesAvailable() > 0;
}

void TcpChannel::DiscardInput() {
    if (IsConnected()) client_.readAll();
}

QString TcpChannel::ClientErrorText(const QString& host, quint16 port, const QString& error) {
    return QStringLiteral(
               "TCP/IP connection error\n\nFailed when trying to connect to IP address ") +
           host + QStringLiteral(", port ") + QString::number(port) + QStringLiteral(".\n") +
           error + QStringLiteral("\n");
}

QString TcpChannel::HeartbeatErrorText(const QString& error) {
    return QStringLiteral(
               "TCP/IP connection error\n\nFailed when trying to connect heartbeat port") +
           QStringLiteral(".\n") + error + QStringLiteral("\n");
}

QString TcpChannel::ConnectedText(const QString& host, quint16 port) {
    return QStringLiteral("Connected to IP address ") + host + QStringLiteral(", port ") +
           QString::number(port);
}

void TcpChannel::OnClientError(QAbstractSocket::SocketError error) {
    // A wait that finds no data raises this error too; without the test each empty poll would drop
    // the connection and show a prompt.
    if (polling_ && error == QAbstractSocket::SocketTimeoutError) return;
    // The text is taken before the abort so that it describes this failure, and the socket is
    // already closed when the prompt appears.
    const QString description = client_.errorString();
    client_.abort();
    program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                          ClientErrorText(host_, port_, description));
}

// Drops the heartbeat alone; the data connection stays as it is.
void TcpChannel::OnHeartbeatError(QAbstractSocket::SocketError) {
    const QString description = heartbeat_.errorString();
    heartbeat_.abort();
    program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                          HeartbeatErrorText(description));
}

// Connected to client_ only, so a heartbeat that connects shows no prompt and is seen through
// HeartbeatConnected.
void TcpChannel::OnClientConnected() {
    program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                          ConnectedText(host_, port_));
}

}  // namespace kel
