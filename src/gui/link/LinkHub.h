#pragma once

#include "core/app/MainTitle.h"
#include "core/link/Connection.h"
#include "core/link/Link.h"
#include "core/link/TerminalScreen.h"
#include "gui/link/TerminalWindow.h"

#include "core/link/SerialWatch.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace kel::gui {

class ConnectionDialogs;

// Owns the board connection, the terminal screen and the link primitives for
// the main window's lifetime, and the terminal window while it is open. The
// first use of the connection creates the terminal window, which opens the
// channel; closing the window closes the channel, and the next use creates
// both again.
//
// What the main window's commands use: PortMenu (the "Com &Port" items),
// dialogs() for "&KEL computer", "&Remote KEL computer" and the delay
// dialog, connection().serial().SetBaudRate for the baud items,
// screen().onReceived for capture to file, Terminal()->ApplyColours and
// ApplyDisplayFont for colours and font, link() for everything sent.
class LinkHub : public QObject, public RemoteConnectionState {
    Q_OBJECT
public:
    LinkHub(Program& program, QMdiArea* mdiArea, QObject* parent = nullptr);
    ~LinkHub() override;

    Link& link() { return link_; }
    Connection& connection() { return connection_; }
    TerminalScreen& screen() { return screen_; }
    // Hooks the terminal's keys reach (editor focus, help).
    TerminalKeyHooks& keyHooks() { return keyHooks_; }
    // The board, remote, delay and wizard dialogs.
    ConnectionDialogs& dialogs() { return *dialogs_; }
    // Opens a help topic (through the key hooks' help).
    void ContextHelp(const QString& topic);

    // The terminal window, created (and the channel opened) when missing.
    TerminalWindow* EnsureTerminal();
    // The terminal window if it is open, else null.
    TerminalWindow* Terminal() const { return terminal_; }
    // Gives the terminal window the focus, creating it when missing.
    void FocusTerminal();

    // The TCP client is connected (for the main title).
    bool IsRemoteConnected() const override { return connection_.tcp().IsConnected(); }

    // Switches to port n (0 remote) as the port menu and the dialogs do.
    void SelectPort(int n);
    // Recomputes the main window's title (through the dialogs' hook).
    void MainTitle();

    // Where the remote dialog shows the connection progress; unset, the
    // titles go nowhere.
    std::function<void(const QString& title)> remoteTitle;

    bool IsSerialLost() const override;
    // Finds the serial port again after its device went away.
    SerialWatch& serialWatch() { return *serialWatch_; }

Q_SIGNALS:
    // Port menu item `port` is now the only one checked (-1: none).
    void checkedPortChanged(int port);
    // A new terminal window exists.
    void terminalCreated(kel::gui::TerminalWindow* window);

private:
    void WatchSerialPort();
    SerialWatch* serialWatch_ = nullptr;
    TerminalWindow* EnsureTerminal(bool openChannel);
    void OnTerminalDestroyed();

    Program& program_;
    QMdiArea* mdi_;
    Connection connection_;
    TerminalScreen screen_;
    Link link_;
    TerminalKeyHooks keyHooks_;
    ConnectionDialogs* dialogs_ = nullptr;
    QPointer<TerminalWindow> terminal_;
    QPointer<QMdiSubWindow> subWindow_;
    bool creating_ = false;
};

}  // namespace kel::gui
