#pragma once

#include "core/base/Program.h"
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
    // Sees every pacing spin with the rounds it ran (tests, diagnostics).
    std::function<void(qint64 rounds)> onSpin;

    // The delay in force: Delay7731 for a KEL7731, else Delay4810.
    double DelayInForce() const;

    // Sends text paced by the delay, then a carriage return when appendCR.
    void SendText(const QString& text, bool appendCR);
    void SendBytes(const QByteArray& bytes, bool appendCR);
    // Consumes received bytes until one below 13 arrives or Timeout expires;
    // on expiry shows the not-responding report. True when answered.
    bool WaitForAnswer();
    void NotRespondingReport();
    // Busy wait for the given seconds on a monotonic clock; window events
    // run meanwhile so the windows repaint and F2 is seen.
    void Pause(double seconds);
    void BeepUnlessQuiet();
    // Sets Delay4810 and Delay7731 from this PC's speed (not written).
    void CalibrateDelays();
    // Sends the initialisation for the board type and waits for the answer.
    void InitialiseBoard();
    // The F2 stop sequence.
    void HaltBoard();

    // Number of link operations in progress (sending, waiting, pausing): the
    // terminal leaves received bytes to them meanwhile.
    int BusyDepth() const { return busyDepth_; }

    static QString NotRespondingText(const QString& computerType);
    static QString InitialisationLine(const QString& computerType, const QDateTime& now);
    static qint64 SteadyTicks();
    // The busy wait behind Pause, for code that has no Link at hand.
    static void BusyPause(double seconds, const std::function<qint64()>& ticks,
                          const YieldHook& yield);

private:
    struct BusyScope;
    qint64 Ticks() const;
    void WriteRaw(const QByteArray& bytes);
    void Spin(qint64 rounds);
    void EnsureConnection();

    Program& program_;
    Channel* channel_ = nullptr;
    TerminalScreen* screen_ = nullptr;
    ReceiveBuffer input_;
    int busyDepth_ = 0;
};

}  // namespace kel
