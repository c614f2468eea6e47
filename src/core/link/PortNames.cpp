/*
 * Resolves a COM port to a device path: a non-blank settings entry wins, else a fixed table
 * supplies one.
 */
#include "core/link/PortNames.h"

#include "core/base/IniFile.h"

namespace kel {

QString DefaultDeviceForPort(int port) {
    if (port >= 1 && port <= 4) return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
    // Each range counts from zero again, so COM5 becomes /dev/ttyACM0.
    if (port >= 5 && port <= 8) return QStringLiteral("/dev/ttyACM%1").arg(port - 5);
    if (port >= 9 && port <= kHighestPort) return QStringLiteral("/dev/ttyS%1").arg(port - 9);
    return {};
}

QString DeviceForPort(const QString& settingsFilePath, int port) {
    if (port < 1 || port > kHighestPort) return {};
    IniFile ini;
    ini.Load(settingsFilePath);
    const QString device =
        ini.Value(kSerialPortsSection, QStringLiteral("COM%1").arg(port)).trimmed();
    return device.isEmpty() ? DefaultDeviceForPort(port) : device;
}

int PortNumber(const QString& commPort) {
    if (!commPort.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) return -1;
    bool ok = false;
    const int n = commPort.mid(3).trimmed().toInt(&ok);
    // The range is left to DeviceForPort: "COM99" yields 99 here, while "COM" alone fails to parse
    // and yields -1.
    return ok ? n : -1;
}

}  // namespace kel
