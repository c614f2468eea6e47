#include "core/link/PacingSpin.h"

#include <cmath>

namespace kel {

qint64 CountRounds(qint64 rounds) {
    volatile qint64 counter = 0;
    while (counter < rounds) counter = counter + 1;
    return counter;
}

qint64 SpinRoundsForDelay(double delay) {
    const double n = std::floor(delay * 8.5);
    if (n < 0) return 0;
    if (n > 9.0e15) return static_cast<qint64>(9.0e15);
    return static_cast<qint64>(n) + 1;
}

}  // namespace kel
