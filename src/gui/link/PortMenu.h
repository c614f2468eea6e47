#pragma once

#include <QMenu>

namespace kel::gui {

class LinkHub;

// "Com &Port" (mnuOP): "Remote" and COM1..COM20, each selecting its port;
// exactly the item of the open channel is checked, and each serial item's
// status tip names the device it stands for.
class PortMenu : public QMenu {
    Q_OBJECT
public:
    PortMenu(LinkHub& hub, QWidget* parent = nullptr);

    QAction* PortAction(int port) const;
    // Re-reads the devices of the items (after the settings file changed).
    void RefreshDevices();

private:
    void ShowChecked(int port);

    LinkHub& hub_;
    QList<QAction*> actions_;
};

}  // namespace kel::gui
