#pragma once

#include <QtGlobal>

namespace kel {

// The empty counting loop whose rounds measure the pacing: a delay D stands
// for the time D's rounds take on this PC (PacingClock.h times one round and
// the pacing waits that long on the clock). It counts on a volatile variable
// so the build cannot remove or shorten it.
// Returns the number of rounds actually run (0 when rounds is not positive).
qint64 CountRounds(qint64 rounds);

// Spin rounds for a delay D: n = integer part (floor) of D x 8.5, and one
// spin counts from 0 to n, n + 1 rounds; a negative n gives no rounds.
qint64 SpinRoundsForDelay(double delay);

}  // namespace kel
