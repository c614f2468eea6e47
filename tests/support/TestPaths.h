#pragma once

#include "TestBuildPaths.h"
#include "QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kel::test {

// The private settings folder of this test process (ends in a separator).
inline QString TestHome() {
    return QString::fromLocal8Bit(qgetenv("KELPC_HOME"));
}

inline QString FixturePath(const QString& relative) {
    return QStringLiteral(KELPC_TEST_FIXTURES) + QLatin1Char('/') + relative;
}

// Writes bytes to a file, creating folders on the way; returns success.
inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace kel::test
