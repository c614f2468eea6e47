#include "core/app/CommandLine.h"

namespace kel {

QString NormaliseCommandLine(const QString& commandLine) {
    QString name = commandLine.toUpper().trimmed();
    if (name.isEmpty()) return {};
    if (!name.right(4).contains(QLatin1Char('.'))) name += QStringLiteral(".KEL");
    return name;
}

QString JoinCommandLine(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '));
}

}  // namespace kel
