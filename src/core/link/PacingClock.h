#pragma once

#include <QtGlobal>

#include <functional>

namespace kel {

// The clock the pacing waits on: monotonic nanoseconds and a sleep. Both
// default to the system's steady clock; tests inject a clock of their own so
// that a wait's length is checked without real time passing.
struct PacingClock {
    std::function<qint64()> now;                 // monotonic nanoseconds
    std::function<void(qint64 nanoseconds)> sleep;  // sleeps about that long (may overshoot)

    qint64 Now() const;
    void Sleep(qint64 nanoseconds) const;

    // Waits until Now() reaches the deadline: sleeps while more than the
    // spin tail is left, then reads the clock in a loop for the rest, so a
    // wait costs little processor time and still ends within microseconds
    // of its deadline.
    void WaitUntil(qint64 deadline) const;

    // The part of a wait read off the clock in a loop rather than slept:
    // what the system's sleep tends to overshoot by (with the timer slack
    // the sleep sets).
    static constexpr qint64 kSpinTailNanoseconds = 20000;

    static qint64 SteadyNanoseconds();
};

// While one lives, the calling thread's sleeps end within about a
// microsecond of their time: the system otherwise lets a sleep run late by
// the thread's timer slack (50 us unless set), most of a character's time.
// A paced send holds one for all its characters, so the slack is set and put
// back once a send rather than at every sleep; a sleep outside any scope
// makes its own. Nested scopes leave the setting to the outermost one. Does
// nothing where the system has no timer slack.
class FineSleepScope {
public:
    FineSleepScope();
    ~FineSleepScope();
    FineSleepScope(const FineSleepScope&) = delete;
    FineSleepScope& operator=(const FineSleepScope&) = delete;

    // True while a scope lives on the calling thread.
    static bool Active();

private:
    int savedSlack_ = -1;  // the thread's own slack, -1 when this scope set none
};

// The time one round of the pacing loop (CountRounds) takes on this PC, in
// nanoseconds: the fastest of many short timed runs of the loop, a
// millisecond's sleep apart, so that runs slowed by other work on the
// machine, even for a few milliseconds, do not count. Takes about 40 ms.
// At least 0.001.
double MeasureRoundNanoseconds(const PacingClock& clock);

// How long the pacing before a character lasts for the delay D: the time the
// spin of D's rounds (SpinRoundsForDelay) took on the PC that measured the
// round time, in nanoseconds.
qint64 CharacterNanoseconds(double delay, double roundNanoseconds);

// The calibration loop's length, in milliseconds, for a round time: what
// timing that loop on the tick count would have measured (at least 1).
qint64 CalibrationMillisecondsForRound(double roundNanoseconds);

}  // namespace kel
