#include "core/words/DatabasePaths.h"

#include "core/base/HostFolders.h"

namespace kel {

QString DefaultDatabasePathFor(const QString& programFolder, const QString& computerType) {
    return JoinPath(programFolder, QStringLiteral("KEL") + computerType.left(4) +
                                       QStringLiteral("/W") + computerType +
                                       QStringLiteral(".MDB"));
}

}  // namespace kel
