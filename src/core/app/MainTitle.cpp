#include "core/app/MainTitle.h"

#include "core/base/Prompter.h"

namespace kel {

QString BoardName(const QString& computerType) {
    if (computerType == QLatin1String("4810ANS")) return QStringLiteral("KEL4810 ANS Forth");
    if (computerType == QLatin1String("4810Fig")) return QStringLiteral("KEL4810 Fig-Forth");
    if (computerType == QLatin1String("7731Fig")) return QStringLiteral("KEL7731 Fig-Forth");
    if (computerType == QLatin1String("Terminal")) return QStringLiteral("terminal emulator");
    return {};
}

QString MainTitleText(const Settings& settings, bool remoteConnected) {
    QString connection = settings.CommPort;
    if (settings.RemoteMode()) {
        // "addresss" is how the title has always read.
        connection =
            QStringLiteral("IP addresss ") + settings.RemoteAddress + QStringLiteral(" port ") +
            settings.RemotePort +
            (remoteConnected ? QStringLiteral(" - connected") : QStringLiteral(" - no connection"));
    }
    return kProgramTitle + QStringLiteral(" - ") + BoardName(settings.ComputerType) +
           QStringLiteral(" - ") + connection;
}

}  // namespace kel
