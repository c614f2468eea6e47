#pragma once

#include "core/base/Program.h"
#include "core/link/PacingClock.h"
#include "core/link/ReceiveBuffer.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace kel {

class Channel;
class TerminalScreen;

// The paced dialogue with the board: every other part of the program talks
// to the board through these operations. They read the delays, the time-out
// and the board type from the settings at every call and keep no state of
// their own between calls.
class Link {
public:
    Link(Program& program, Channel* channel = nullptr, TerminalScreen* screen = nullptr);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void SetChannel(Channel* channel) {
        channel_ = channel;
        input_.SetSource(channel);
    }
    Channel* channel() const { return channel_; }
    // What the board sent and no one has taken yet: every reader of the
    // board's bytes takes from here, never from the channel itself.
    ReceiveBuffer& Input() { return input_; }
    // Drops what is held and what the channel has waiting.
    void DiscardInput() { input_.Discard(); }
    void SetScreen(TerminalScreen* screen) { screen_ = screen; }
    TerminalScreen* screen() const { return screen_; }
    Program& program() const { return program_; }

    // --- hooks (all optional) ---
    // The system beep.
    std::function<void()> beep;
    // Shows (true) or restores (false) the busy mouse pointer.
    std::function<void(bool busy)> busyPointer;
    // The first use of the connection: creates the terminal window, which
    // opens the channel. Called before every send and wait.
    std::function<void()> ensureConnection;
    // Monotonic millisecond ticks; defaults to a steady clock.
    std::function<qint64()> ticks;
    // The PC's local date and time for the initialisation line.
    std::function<QDateTime()> clock;
    // Sees every pacing wait with the spin rounds its length stands for
    // (tests, diagnostics).
    std::function<void(qint64 rounds)> onSpin;
    // A line that restarts the board's Forth (COLD) was sent.
    std::function<void()> onBoardRestart;
    // The clock the pacing waits on; the steady clock unless a test sets one.
    PacingClock pacingClock;
    // Sleeps about ms milliseconds inside the waits of Pause; a real sleep
    // unless a test sets one (none when only ticks is set).
    std::function<void(int ms)> sleepMs;

    // The delay in force: Delay7731 for a KEL7731, else Delay4810.
    double DelayInForce() const;
    // How long one round of the pacing loop takes on this PC: the one the
    // calibration stored with the delays (PacingRound), else measured on the
    // pacing clock at the first paced send and kept for the life of the
    // link, so every character of every send waits the same time for the
    // same delay.
    double RoundNanoseconds();
    void SetRoundNanoseconds(double ns) { roundNs_ = ns; }
    // The pacing before each character for the delay in force.
    qint64 CharacterNanosecondsInForce();

    // Sends text paced by the delay, then a carriage return when appendCR.
    void SendText(const QString& text, bool appendCR);
    void SendBytes(const QByteArray& bytes, bool appendCR);
    // Consumes received bytes until one below 13 arrives or Timeout expires;
    // on expiry shows the not-responding report. True when answered.
    bool WaitForAnswer();
    void NotRespondingReport();
    // The board is reached over TCP and the client is not connected: no
    // answer can come, so nothing waits for one.
    bool RemoteUnconnected();
    // Says so at once, instead of waiting for the time-out and blaming the
    // board's power supply and cables.
    void NoConnectionReport();
    // For commands that need the board: true, after NoConnectionReport,
    // when RemoteUnconnected.
    bool RefuseWithoutConnection();
    // Waits the given seconds on a monotonic clock, sleeping a few
    // milliseconds at a time; window events run between the sleeps so the
    // windows repaint and F2 is seen.
    void Pause(double seconds);
    void BeepUnlessQuiet();
    // Sets Delay4810, Delay7731 and PacingRound from this PC's speed (not
    // written).
    void CalibrateDelays();
    // Sends the initialisation for the board type and waits for the answer.
    void InitialiseBoard();
    // The F2 stop sequence.
    void HaltBoard();

    // Number of link operations in progress (sending, waiting, pausing): the
    // terminal leaves received bytes to them meanwhile.
    int BusyDepth() const { return busyDepth_; }

    static QString NotRespondingText(const QString& computerType);
    // True for a line holding the word COLD, which restarts the board's Forth.
    static bool RestartsBoard(const QString& text);
    static inline const QString kNoConnectionText =
        QStringLiteral("No connection to the remote KEL computer");
    static QString InitialisationLine(const QString& computerType, const QDateTime& now);
    static qint64 SteadyTicks();
    // The wait behind Pause, for code that has no Link at hand; sleep
    // defaults to a real sleep.
    static void BusyPause(double seconds, const std::function<qint64()>& ticks,
                          const YieldHook& yield,
                          const std::function<void(int ms)>& sleep = {});
    // The longest sleep between two yields of a wait: short enough that the
    // windows stay responsive and a wait ends close to its time.
    static constexpr int kLongestSleepMs = 2;

    // Monotonic milliseconds: the ticks hook, else the steady clock.
    qint64 Ticks() const;

private:
    struct BusyScope;
    void WriteRaw(const QByteArray& bytes);
    void PaceUntil(qint64 deadline, qint64 rounds);
    void EnsureConnection();

    Program& program_;
    Channel* channel_ = nullptr;
    TerminalScreen* screen_ = nullptr;
    ReceiveBuffer input_;
    int busyDepth_ = 0;
    double roundNs_ = 0;  // 0 until measured
};

}  // namespace kel
