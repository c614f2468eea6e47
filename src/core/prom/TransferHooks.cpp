/*
 * Tests the row with its new mark already added, so by default the 41st mark starts a new row.
 */
#include "core/prom/TransferHooks.h"

namespace kel {

QString NextProgressMarks(const QString& marks, const TransferHooks& hooks) {
    const QString longer = marks + QChar(127);
    const bool fits =
        hooks.progressFits ? hooks.progressFits(longer) : longer.size() <= kDefaultProgressMarks;
    return fits ? longer : QString(QChar(127));
}

}  // namespace kel
