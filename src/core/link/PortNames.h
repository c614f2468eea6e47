#pragma once

#include <QString>

namespace kel {

// The settings file section that maps the port names COM1..COM20 to devices.
inline const QString kSerialPortsSection = QStringLiteral("Serial ports");
inline constexpr int kHighestPort = 20;

// The device a port number stands for when the settings file names none:
// COM1-COM4 USB serial adapters, COM5-COM8 USB modems, COM9-COM20 the PC's
// own ports.
QString DefaultDeviceForPort(int port);

// The device for port n (1..20): the key "COMn" of the settings file's
// "Serial ports" section, else the default. Empty for other numbers.
QString DeviceForPort(const QString& settingsFilePath, int port);

// The number after "COM" in a port name ("COM0" gives 0); -1 when there is none.
int PortNumber(const QString& commPort);

}  // namespace kel
