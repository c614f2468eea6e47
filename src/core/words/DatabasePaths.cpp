/*
 * Builds the path as text only, without looking whether the file is there; the folder takes the
 * board name, the file name the whole computer type.
 */
#include "core/words/DatabasePaths.h"

#include "core/base/BoardType.h"
#include "core/base/HostFolders.h"

namespace kel {

QString DefaultDatabasePathFor(const QString& programFolder, const QString& computerType) {
    return JoinPath(programFolder, BoardName(computerType) + QStringLiteral("/W") + computerType +
                                       QStringLiteral(".MDB"));
}

}  // namespace kel
