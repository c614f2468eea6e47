#include "core/link/Link.h"

#include "core/link/Channel.h"
#include "core/link/DelayCalibration.h"
#include "core/link/PacingSpin.h"
#include "core/link/TerminalScreen.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kel {

namespace {
constexpr char kCarriageReturn = '\r';
const char* const kInitialise7731 = "$B400 $820 ! $A000 $81E ! $A000 $1400 BLANKS";
}  // namespace

struct Link::BusyScope {
    explicit BusyScope(Link& link) : link(link) { ++link.busyDepth_; }
    ~BusyScope() { --link.busyDepth_; }
    Link& link;
};

Link::Link(Program& program, Channel* channel, TerminalScreen* screen)
    : program_(program), channel_(channel), screen_(screen), input_(channel) {
    input_.ticks = [this] { return Ticks(); };
}

qint64 Link::SteadyTicks() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

qint64 Link::Ticks() const {
    return ticks ? ticks() : SteadyTicks();
}

void Link::EnsureConnection() {
    if (ensureConnection) ensureConnection();
}

double Link::DelayInForce() const {
    const Settings& s = program_.settings;
    return NumericValue(s.BoardDelay());
}

void Link::WriteRaw(const QByteArray& bytes) {
    if (channel_) channel_->Write(bytes);
}

double Link::RoundNanoseconds() {
    // The calibration's round time when it was stored with the delays; a
    // link without one times the loop once for itself.
    const double stored = NumericValue(program_.settings.PacingRound);
    if (stored > 0) return stored;
    if (roundNs_ <= 0) roundNs_ = MeasureRoundNanoseconds(pacingClock);
    return roundNs_;
}

qint64 Link::CharacterNanosecondsInForce() {
    return CharacterNanoseconds(DelayInForce(), RoundNanoseconds());
}

void Link::PaceUntil(qint64 deadline, qint64 rounds) {
    pacingClock.WaitUntil(deadline);
    if (onSpin) onSpin(rounds);
}

void Link::SendText(const QString& text, bool appendCR) {
    SendBytes(text.toLatin1(), appendCR);
    if (onBoardRestart && RestartsBoard(text)) onBoardRestart();
}

bool Link::RestartsBoard(const QString& text) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [](const QString& word) {
        return word.compare(QLatin1String("COLD"), Qt::CaseInsensitive) == 0;
    });
}

void Link::SendBytes(const QByteArray& bytes, bool appendCR) {
    BusyScope busy(*this);
    EnsureConnection();
    if (!channel_) return;
    // In remote mode nothing goes out unless the TCP client is connected.
    const bool canSend = !channel_->IsRemote() || channel_->IsConnected();
    if (!canSend) return;
    const double delay = DelayInForce();
    if (delay != 0) {
        // Each character goes out the pacing time after the one before began
        // to be written, so the time a write takes counts towards the gap.
        const FineSleepScope fine;  // one setting of the timer slack for the whole send
        const qint64 rounds = SpinRoundsForDelay(delay);
        const qint64 gap = CharacterNanoseconds(delay, rounds > 0 ? RoundNanoseconds() : 0);
        qint64 deadline = pacingClock.Now() + gap;
        for (char c : bytes) {
            PaceUntil(deadline, rounds);
            const qint64 start = pacingClock.Now();
            WriteRaw(QByteArray(1, c));
            deadline = start + gap;
        }
        PaceUntil(deadline, rounds);
    } else if (!bytes.isEmpty()) {
        WriteRaw(bytes);
    }
    if (appendCR) WriteRaw(QByteArray(1, kCarriageReturn));
}

bool Link::RemoteUnconnected() {
    EnsureConnection();
    return channel_ && channel_->IsRemote() && !channel_->IsConnected();
}

void Link::NoConnectionReport() {
    program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                          kNoConnectionText);
}

bool Link::RefuseWithoutConnection() {
    if (!RemoteUnconnected()) return false;
    NoConnectionReport();
    return true;
}

bool Link::WaitForAnswer() {
    BusyScope busy(*this);
    if (RefuseWithoutConnection()) return false;
    const qint64 deadline = Ticks() + static_cast<qint64>(NumericValue(program_.settings.Timeout));
    qint64 now = 0;
    do {
        input_.FillWaiting(1);
        // The answer is everything up to the last mark received so far, as
        // when it came in one read; a line begun after it stays for the next
        // reader.
        const QByteArray& held = input_.Peek();
        for (int i = static_cast<int>(held.size()) - 1; i >= 0; --i) {
            if (static_cast<unsigned char>(held[i]) < 13) {
                input_.Take(i + 1);
                return true;
            }
        }
        program_.Yield();
        now = Ticks();
    } while (now < deadline);
    NotRespondingReport();
    return false;
}

QString Link::NotRespondingText(const QString& computerType) {
    const QChar lf(QLatin1Char('\n'));
    return BoardName(computerType) + QStringLiteral(" NOT RESPONDING.  Please Check:") + lf + lf +
           QStringLiteral("1. power supply") + lf + QStringLiteral("2. connections to PC") + lf +
           QStringLiteral("3. COM port selection from ") +
           QStringLiteral("interactive window options menu.") + lf +
           QStringLiteral("4. Baud rate from interactive window options ") +
           QStringLiteral("menu (KEL4810 & KEL7731 default to 9600 baud)") + lf +
           QStringLiteral("5. Timeout delay from ") +
           QStringLiteral("interactive window options menu.") + lf + lf +
           QStringLiteral("If characters are missing, especially during ") +
           QStringLiteral("compilation, increase intercharacter ") +
           QStringLiteral("delay from interactive window options menu.");
}

void Link::NotRespondingReport() {
    BeepUnlessQuiet();
    program_.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                          NotRespondingText(program_.settings.ComputerType));
}

void Link::BusyPause(double seconds, const std::function<qint64()>& ticks, const YieldHook& yield,
                     const std::function<void(int ms)>& sleep) {
    const qint64 target = ticks() + static_cast<qint64>(seconds * 1000.0);
    for (qint64 now = ticks(); now < target; now = ticks()) {
        RunYield(yield);
        const int ms = static_cast<int>(std::min<qint64>(target - now, kLongestSleepMs));
        if (sleep)
            sleep(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

void Link::Pause(double seconds) {
    BusyScope busy(*this);
    // A tick source set from outside does not move while the thread sleeps
    // on the real clock; without a sleep of its own the wait only reads it.
    std::function<void(int)> sleep = sleepMs;
    if (!sleep && ticks) sleep = [](int) {};
    BusyPause(
        seconds, [this] { return Ticks(); }, program_.yield, sleep);
}

void Link::BeepUnlessQuiet() {
    if (!program_.settings.QuietOn() && beep) beep();
}

void Link::CalibrateDelays() {
    // The loop's length follows from a fresh measurement of the round time,
    // which the pacing then uses too: a calibrated delay paces the same time
    // whatever the speed of the PC or the load on it at the moment.
    roundNs_ = MeasureRoundNanoseconds(pacingClock);
    const CalibratedDelays d = DelaysForCalibrationTime(CalibrationMillisecondsForRound(roundNs_));
    program_.settings.Delay4810 = QString::number(d.delay4810);
    program_.settings.Delay7731 = QString::number(d.delay7731);
    program_.settings.PacingRound = QString::number(roundNs_, 'g', 6);
}

QString Link::InitialisationLine(const QString& computerType, const QDateTime& now) {
    QString line = QStringLiteral("        DECIMAL ");
    if (now.date().year() >= 1984) {
        line += now.toString(QStringLiteral("ddMM.yy")) + QStringLiteral(" NOW ") +
                now.toString(QStringLiteral("HHmm.ss")) + QStringLiteral(" HRS ");
    }
    if (IsKel4810(computerType)) line += QStringLiteral("W! ");
    line += IsKel4810Ans(computerType) ? QStringLiteral("START") : QStringLiteral("IBM ABORT");
    return line;
}

void Link::InitialiseBoard() {
    const QString type = program_.settings.ComputerType;
    if (type == kTerminalCode) return;
    // A remote board that could not be reached: the failed connection has
    // already been reported by the socket's own message.
    if (RemoteUnconnected()) return;
    BusyScope busy(*this);
    if (busyPointer) busyPointer(true);
    SendText(QString(), true);
    Pause(0.2);
    DiscardInput();
    if (BoardTypeOfCode(type) == BoardType::Kel7731Fig) {
        SendText(QString::fromLatin1(kInitialise7731), true);
        WaitForAnswer();
    }
    const QString line = InitialisationLine(type, clock ? clock() : QDateTime::currentDateTime());
    if (screen_) screen_->ClearScreen();
    SendText(line, true);
    WaitForAnswer();
    if (busyPointer) busyPointer(false);
}

void Link::HaltBoard() {
    BusyScope busy(*this);
    RequestHalt(program_);
    if (RefuseWithoutConnection()) return;
    SendBytes(program_.derived.HaltChars, true);
    WaitForAnswer();
    SendBytes(QByteArray(1, kCarriageReturn), false);
    WaitForAnswer();
}

}  // namespace kel
