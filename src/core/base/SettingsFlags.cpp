/*
 * Converts flags to and from settings text; only the opposite word, trimmed and in either case,
 * overrides the default when reading.
 */
#include "core/base/Settings.h"

namespace kel {

bool FlagIsOn(const QString& text, bool onByDefault) {
    const QString opposite = onByDefault ? QStringLiteral("OFF") : QStringLiteral("ON");
    const bool saysOpposite = text.trimmed().compare(opposite, Qt::CaseInsensitive) == 0;
    return saysOpposite ? !onByDefault : onByDefault;
}

QString FlagText(bool on) {
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

}  // namespace kel
