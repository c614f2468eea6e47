/*
 * Builds a menu with one checkable item per port and connects it to the hub. A click asks the hub
 * to select the port and then to recompute the main title. The check marks are read from the
 * connection at construction and on a click, and otherwise follow the hub's checkedPortChanged
 * signal.
 */
#include "gui/link/PortMenu.h"

#include "core/link/PortNames.h"
#include "gui/link/LinkHub.h"

namespace kel::gui {

namespace {
QString PortCaption(int port) {
    if (port == 0) return QStringLiteral("Remote");
    // COM1..COM9 carry their digit as the access key.
    if (port <= 9) return QStringLiteral("COM&%1").arg(port);
    return QStringLiteral("COM%1").arg(port);
}
}  // namespace

PortMenu::PortMenu(LinkHub& hub, QWidget* parent)
    : QMenu(QStringLiteral("Com &Port"), parent), hub_(hub) {
    setObjectName(QStringLiteral("mnuOP"));
    setToolTipsVisible(true);
    for (int port = 0; port <= kHighestPort; ++port) {
        QAction* action = addAction(PortCaption(port));
        action->setObjectName(QStringLiteral("mnuOP_%1").arg(port));
        action->setCheckable(true);
        // Qt toggles a checkable action before it emits triggered, so the marks are put back
        // before the hub acts.
        connect(action, &QAction::triggered, this, [this, port] {
            // The check mark follows the channel, not the click.
            ShowChecked(hub_.connection().CheckedPort());
            hub_.SelectPort(port);
            hub_.MainTitle();
        });
        actions_.append(action);
    }
    RefreshDevices();
    ShowChecked(hub_.connection().CheckedPort());
    connect(&hub_, &LinkHub::checkedPortChanged, this, &PortMenu::ShowChecked);
}

// The list index equals the port number because the constructor appends from 0 upwards.
QAction* PortMenu::PortAction(int port) const {
    return port >= 0 && port < actions_.size() ? actions_[port] : nullptr;
}

void PortMenu::RefreshDevices() {
    for (int port = 0; port < actions_.size(); ++port) {
        const QString tip = port == 0 ? QStringLiteral("TCP/IP connection to a remote board")
                                      : hub_.connection().DeviceForPort(port);
        actions_[port]->setStatusTip(tip);
        actions_[port]->setToolTip(tip);
    }
}

// A port of -1 matches no index and clears every mark. setChecked does not emit triggered, so no
// port is selected from here.
void PortMenu::ShowChecked(int port) {
    for (int i = 0; i < actions_.size(); ++i) actions_[i]->setChecked(i == port);
}

}  // namespace kel::gui
