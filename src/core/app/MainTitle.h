#pragma once

#include "core/base/Settings.h"

namespace kel {

// Whether the TCP client of the remote connection is connected. The link
// subsystem answers it; without a link nothing is connected.
class RemoteConnectionState {
public:
    virtual ~RemoteConnectionState() = default;
    virtual bool IsRemoteConnected() const = 0;
};

// The board's name for a board type code ("4810ANS" -> "KEL4810 ANS Forth");
// an unknown code has no name.
QString BoardName(const QString& computerType);

// The main window's title for the board and connection of `settings`.
QString MainTitleText(const Settings& settings, bool remoteConnected);

}  // namespace kel
