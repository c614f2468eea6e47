#pragma once

#include <QtGlobal>

namespace kel {

// The empty counting loop that paces characters to the board and that the
// delay calibration times. It counts on a volatile variable so the build
// cannot remove or shorten it; both the pacing and the calibration run this
// one loop, so a calibrated delay means the same time on every PC.
// Returns the number of rounds actually run (0 when rounds is not positive).
qint64 CountRounds(qint64 rounds);

// Spin rounds for a delay D: n = integer part (floor) of D x 8.5, and one
// spin counts from 0 to n, n + 1 rounds; a negative n gives no rounds.
qint64 SpinRoundsForDelay(double delay);

}  // namespace kel
