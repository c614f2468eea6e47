#include "core/link/PacingSpin.h"

#include <cmath>

namespace kel {

// Aligned to a cache line so the loop sits at the same place within the
// processor's fetch blocks in every program that links it: where a short loop
// falls across those boundaries changes its speed, and kel-pc and kelc must
// time the same loop.
#if defined(__GNUC__)
__attribute__((aligned(64)))
#endif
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
