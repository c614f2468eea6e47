#include "gui/link/LinkHub.h"

#include <QTimer>
#include "gui/common/BusyPointer.h"

#include "core/link/SerialChannel.h"
#include "gui/link/ConnectionDialogs.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace kel::gui {

namespace {
const QString kTerminalCaption = QStringLiteral("Interactive");
}  // namespace

LinkHub::LinkHub(Program& program, QMdiArea* mdiArea, QObject* parent)
    : QObject(parent),
      program_(program),
      mdi_(mdiArea),
      connection_(program),
      link_(program, &connection_, &screen_) {
    link_.beep = [] { QApplication::beep(); };
    link_.busyPointer = SetBusyPointer;
    link_.ensureConnection = [this] { EnsureTerminal(); };

    screen_.yield = [this] { program_.Yield(); };
    screen_.bell = [this] { link_.BeepUnlessQuiet(); };
    screen_.onSerialErrorShown = [this](bool shown) {
        if (terminal_) terminal_->ShowSerialErrorLabel(shown);
    };

    connection_.clearScreen = [this] { screen_.ClearScreen(); };
    connection_.pause = [this](double seconds) { link_.Pause(seconds); };
    connection_.remoteTitle = [this](const QString& title) {
        if (remoteTitle) {
            remoteTitle(title);
            return;
        }
        // No remote dialog open (a start in remote mode): the terminal's
        // title shows the progress while it connects.
        if (!subWindow_) return;
        const bool connecting = title.startsWith(Connection::TryingToConnectTitle(0));
        subWindow_->setWindowTitle(connecting ? kTerminalCaption + QStringLiteral(" - ") + title
                                              : kTerminalCaption);
    };
    connection_.onCheckedPortChanged = [this](int port) {
        Q_EMIT checkedPortChanged(port);
        // A port changed on purpose is no port lost; the new one is watched
        // once the open that follows the choice is done.
        serialWatch_->Watch(false);
        QTimer::singleShot(0, this, [this] { WatchSerialPort(); });
    };
    serialWatch_ = new SerialWatch(connection_.serial(), this);
    serialWatch_->onLost = [this] {
        screen_.ShowSerialError();
        screen_.DrawReceived("\r\ndisconnected\r\n");
        if (dialogs_->hooks().mainTitle) dialogs_->hooks().mainTitle();
    };
    serialWatch_->onFound = [this] {
        screen_.DrawReceived("\r\nreconnected to " + connection_.serial().Device().toLocal8Bit() +
                             "\r\n");
        if (dialogs_->hooks().mainTitle) dialogs_->hooks().mainTitle();
    };
    dialogs_ = new ConnectionDialogs(program_, *this, mdi_ ? mdi_->window() : nullptr, this);
    // The title says whether the board on the network is connected: it
    // follows the socket, also when the board goes away.
    connection_.tcp().onStateChanged = [this] {
        if (dialogs_->hooks().mainTitle) dialogs_->hooks().mainTitle();
    };
    connection_.serial().onLineEvent = [this](int event) {
        if (ShowsSerialError(event)) screen_.ShowSerialError();
    };
}

bool LinkHub::IsSerialLost() const {
    return serialWatch_ && serialWatch_->IsLost();
}

void LinkHub::WatchSerialPort() {
    const bool serial = connection_.CheckedPort() >= 1;
    if (!serial) {
        serialWatch_->Watch(false);
        return;
    }
    // A port that did not open is no device that went away.
    if (connection_.serial().IsConnected() && !serialWatch_->IsWatching())
        serialWatch_->Watch(true);
}

LinkHub::~LinkHub() {
    // The title's hook goes with the dialogs and the main window.
    connection_.tcp().onStateChanged = nullptr;
    serialWatch_->Watch(false);
    delete dialogs_;
    // The terminal window refers to the objects held here: it goes first.
    if (terminal_) {
        disconnect(terminal_, nullptr, this, nullptr);
        if (subWindow_)
            delete subWindow_;
        else
            delete terminal_;
    }
    screen_.SetSurface(nullptr);
    connection_.CloseChannel();
}

TerminalWindow* LinkHub::EnsureTerminal() {
    return EnsureTerminal(true);
}

TerminalWindow* LinkHub::EnsureTerminal(bool openChannel) {
    if (terminal_ || creating_) return terminal_;
    creating_ = true;
    auto* window = new TerminalWindow(program_, link_, link_.Input(), screen_, &keyHooks_);
    terminal_ = window;
    if (mdi_) {
        subWindow_ = mdi_->addSubWindow(window);
        subWindow_->setAttribute(Qt::WA_DeleteOnClose);
        subWindow_->resize(660, 440);
        subWindow_->show();
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    connect(window, &QObject::destroyed, this, &LinkHub::OnTerminalDestroyed);
    if (openChannel) connection_.OpenForTerminal();
    creating_ = false;
    Q_EMIT terminalCreated(window);
    return terminal_;
}

void LinkHub::OnTerminalDestroyed() {
    // The channel lives as long as the terminal window.
    connection_.CloseChannel();
}

void LinkHub::FocusTerminal() {
    TerminalWindow* window = EnsureTerminal();
    if (!window) return;
    if (mdi_ && subWindow_) mdi_->setActiveSubWindow(subWindow_);
    window->setFocus();
}

void LinkHub::ContextHelp(const QString& topic) {
    if (keyHooks_.contextHelp) keyHooks_.contextHelp(topic);
}

void LinkHub::MainTitle() {
    dialogs_->MainTitle();
}

void LinkHub::SelectPort(int n) {
    // The port chosen is opened next: the configured one (a remote address,
    // perhaps) is not connected to first.
    EnsureTerminal(false);
    connection_.SelectPort(n);
}

}  // namespace kel::gui
