/*
 * Composes the window title from the program title, the board's display name and the connection,
 * using only the values passed in.
 */
#include "core/app/MainTitle.h"

#include "core/base/Prompter.h"

namespace kel {

QString MainTitleText(const Settings& settings, bool remoteConnected, bool serialLost) {
    QString connection = settings.CommPort;
    if (serialLost) connection += QStringLiteral(" - no connection");
    // Remote mode replaces the serial text entirely, so a lost serial port does not show in the
    // title.
    if (settings.RemoteMode()) {
        // "addresss" is how the title has always read.
        connection =
            QStringLiteral("IP addresss ") + settings.RemoteAddress + QStringLiteral(" port ") +
            settings.RemotePort +
            (remoteConnected ? QStringLiteral(" - connected") : QStringLiteral(" - no connection"));
    }
    return kProgramTitle + QStringLiteral(" - ") + BoardDisplayName(settings.ComputerType) +
           QStringLiteral(" - ") + connection;
}

}  // namespace kel
