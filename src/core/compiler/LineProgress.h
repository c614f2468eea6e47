#pragma once

#include <QString>

namespace kel {

// How far a compilation is through its include tree: lines read of the
// lines counted before sending, and the time left at the rate so far.
struct LineProgress {
    int done = 0;
    int total = 0;
    qint64 msLeft = -1;  // -1 while there is no rate yet
};

// The time left at the rate so far: the elapsed time per line read times the
// lines still to read; -1 before the first line or when no time has passed.
qint64 EstimateTimeLeft(qint64 elapsedMs, int done, int total);

// "line n of m", then ", m:ss left" (h:mm:ss from an hour up) once there is
// a rate.
QString LineProgressText(const LineProgress& progress);

}  // namespace kel
