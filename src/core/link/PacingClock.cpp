#include "core/link/PacingClock.h"

#include "core/link/DelayCalibration.h"
#include "core/link/PacingSpin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace kel {

qint64 PacingClock::SteadyNanoseconds() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 PacingClock::Now() const {
    return now ? now() : SteadyNanoseconds();
}

namespace {
thread_local int fineSleepDepth = 0;
}  // namespace

FineSleepScope::FineSleepScope() {
    if (fineSleepDepth++ > 0) return;
#if defined(__linux__)
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack > 0 && prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0) == 0) savedSlack_ = slack;
#endif
}

FineSleepScope::~FineSleepScope() {
    --fineSleepDepth;
#if defined(__linux__)
    if (savedSlack_ > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(savedSlack_), 0, 0, 0);
#endif
}

bool FineSleepScope::Active() {
    return fineSleepDepth > 0;
}

void PacingClock::Sleep(qint64 nanoseconds) const {
    if (nanoseconds <= 0) return;
    if (sleep) {
        sleep(nanoseconds);
        return;
    }
    const FineSleepScope fine;  // inside a send's scope this sets nothing
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

void PacingClock::WaitUntil(qint64 deadline) const {
    for (;;) {
        const qint64 left = deadline - Now();
        if (left <= 0) return;
        if (left > kSpinTailNanoseconds) Sleep(left - kSpinTailNanoseconds);
    }
}

double MeasureRoundNanoseconds(const PacingClock& clock) {
    // Runs of a fraction of a millisecond on a PC of today: short enough
    // that most of them see no interruption, long enough that reading the
    // clock does not count.
    constexpr qint64 kRounds = 500000;
    constexpr int kRuns = 25;
    constexpr qint64 kApartNanoseconds = 1000000;
    double fastest = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (run > 0) clock.Sleep(kApartNanoseconds);
        const qint64 t0 = clock.Now();
        CountRounds(kRounds);
        const qint64 took = clock.Now() - t0;
        const double perRound = static_cast<double>(took) / static_cast<double>(kRounds);
        if (run == 0 || perRound < fastest) fastest = perRound;
    }
    return std::max(fastest, 0.001);
}

qint64 CharacterNanoseconds(double delay, double roundNanoseconds) {
    const double ns = static_cast<double>(SpinRoundsForDelay(delay)) * roundNanoseconds;
    // A delay too long to mean anything is held to about three years.
    return ns >= 1.0e17 ? static_cast<qint64>(1.0e17) : static_cast<qint64>(std::llround(ns));
}

qint64 CalibrationMillisecondsForRound(double roundNanoseconds) {
    constexpr double kLoopRounds =
        static_cast<double>(kCalibrationOuterRounds * kCalibrationInnerRounds);
    const double ms = std::round(roundNanoseconds * kLoopRounds / 1.0e6);
    return ms < 1 ? 1 : static_cast<qint64>(ms);
}

}  // namespace kel
