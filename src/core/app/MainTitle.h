#pragma once

#include "core/base/Settings.h"

namespace kel {

// Whether the TCP client of the remote connection is connected. The link
// subsystem answers it; without a link nothing is connected.
class RemoteConnectionState {
public:
    virtual ~RemoteConnectionState() = default;
    virtual bool IsRemoteConnected() const = 0;
    // The serial port's device went away and is being watched for.
    virtual bool IsSerialLost() const { return false; }
};

// The main window's title for the board and connection of `settings`.
QString MainTitleText(const Settings& settings, bool remoteConnected, bool serialLost = false);

}  // namespace kel
