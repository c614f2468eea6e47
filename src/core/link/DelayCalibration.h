#pragma once

#include <QtGlobal>

namespace kel {

// The calibration loop: 1601 outer rounds of 30 000 inner rounds of the
// pacing loop (CountRounds), 48 030 000 rounds in all. Its length is worked
// out from the measured round time (CalibrationMillisecondsForRound).
inline constexpr qint64 kCalibrationOuterRounds = 1601;
inline constexpr qint64 kCalibrationInnerRounds = 30000;

struct CalibratedDelays {
    int delay4810 = 0;
    int delay7731 = 0;
};

// The delays for a calibration loop that took t milliseconds (0 counts as 1):
// integer part of 6 600 000 / (t x 8.5) - 66 and of 66 000 000 / (t x 8.5) - 66,
// each 0 when negative.
//
// What that means per character: one pacing spin of D runs floor(8.5 D) + 1
// rounds, each taking t / 48 030 000 ms. A calibrated Delay4810 therefore
// paces about (6 600 000 / t - 561) x t / 48 030 000 ms = 0.137 ms - 561
// rounds per character (0.114 ms when t = 2000 ms, D = 322), and a calibrated
// Delay7731 ten times as long plus the same offset (1.35 ms when t = 2000 ms,
// D = 3816), whatever the speed of the PC.
CalibratedDelays DelaysForCalibrationTime(qint64 milliseconds);

}  // namespace kel
