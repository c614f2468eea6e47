/*
 * Derives both delays from one measured loop time, using a shared formula with different
 * numerators.
 */
#include "core/link/DelayCalibration.h"

#include <cmath>

namespace kel {

namespace {
int DelayFromQuotient(double numerator, qint64 t) {
    const double d = std::floor(numerator / (static_cast<double>(t) * 8.5) - 66.0);
    if (d < 0) return 0;
    // Capped before the cast, since converting an out-of-range double to int is undefined.
    if (d > 2147483647.0) return 2147483647;
    return static_cast<int>(d);
}
}  // namespace

CalibratedDelays DelaysForCalibrationTime(qint64 milliseconds) {
    const qint64 t = milliseconds <= 0 ? 1 : milliseconds;
    return {DelayFromQuotient(6600000.0, t), DelayFromQuotient(66000000.0, t)};
}

}  // namespace kel
