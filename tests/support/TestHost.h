#pragma once

#include "core/app/Startup.h"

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

}  // namespace kel::test
