#pragma once

#include "core/app/Startup.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QString>

namespace kel::test {

// The host folders of a start-up under one temporary root: settings in
// home/, the program folder (created) in program/, the legacy folder KEL/.
inline HostEnvironment TestHost(const QString& root) {
    HostEnvironment host;
    host.windowsFolder = root + QStringLiteral("/home/");
    host.programFolder = root + QStringLiteral("/program");
    host.legacyFolder = root + QStringLiteral("/KEL/");
    host.defaultExternalEditor = QStringLiteral("/usr/bin/xdg-open");
    QDir().mkpath(host.programFolder);
    return host;
}

// A settings file whose delays are already calibrated, so a start-up does not
// spend its time measuring the PC. Returns whether it was written.
inline bool WriteCalibratedSettings(const HostEnvironment& host) {
    return WriteFileBytes(host.windowsFolder + QStringLiteral("KEL-PC.INI"),
                          "[Parameters]\r\nKEL-PC version=3.20\r\n"
                          "Intercharacter delay - KEL4810=5\r\n"
                          "Intercharacter delay - KEL7731=50\r\n");
}

}  // namespace kel::test
