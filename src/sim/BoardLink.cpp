/*
 * Carries bytes both ways between a transport and the board, straight through when no baud rate is
 * set and through two timed queues when one is. Receive thins a burst and hands the rest to
 * FeedBoard, or leaves it in the inbound queue for Tick to release when due. Whatever the board
 * answers goes through QueueOutput, which emits or queues it and then checks whether the
 * connection should close. While the board stays busy, a zero-delay timer runs its program in
 * slices, so the event loop gets a turn between them.
 */
#include "sim/BoardLink.h"

#include <algorithm>

namespace kel::sim {

BoardLink::BoardLink(Board& board, Settings settings, QObject* parent)
    : QObject(parent), board_(board), settings_(settings) {
    clock_.start();
    pacer_.setInterval(1);
    connect(&pacer_, &QTimer::timeout, this, &BoardLink::Tick);
    runner_.setInterval(0);
    runner_.setSingleShot(true);
    connect(&runner_, &QTimer::timeout, this, &BoardLink::ContinueProgram);
}

void BoardLink::StartConnection() {
    linesAtStart_ = board_.LinesAnswered();
    closing_ = false;
    outbound_.clear();
}

// Ten bit times per character: 9600 baud gives 1041666 ns, rounded down. Zero means no pacing.
qint64 BoardLink::CharacterTimeNs() const {
    return settings_.baud > 0 ? 10LL * 1000000000LL / settings_.baud : 0;
}

void BoardLink::Receive(const QByteArray& bytes) {
    if (closing_) return;
    if (onReceived) onReceived(bytes);
    QByteArray taken;
    const qint64 now = clock_.nsecsElapsed();
    for (char c : bytes) {
        // Everything of one read arrived at the same moment: with a minimum
        // gap, only the first of a burst survives, as in a UART overrun.
        if (settings_.minGapMs > 0) {
            // A dropped byte leaves lastTakenNs_ alone, so the gap counts from the last byte kept:
            // with 5 ms, bytes at 0, 3 and 6 ms lose only the second.
            if (lastTakenNs_ >= 0 && now - lastTakenNs_ < settings_.minGapMs * 1000000LL) continue;
            lastTakenNs_ = now;
        }
        taken.append(c);
    }
    if (taken.isEmpty()) return;
    if (settings_.baud > 0) {
        if (inbound_.empty()) nextInboundNs_ = std::max(nextInboundNs_, now + CharacterTimeNs());
        inbound_.insert(inbound_.end(), taken.begin(), taken.end());
        if (!pacer_.isActive()) pacer_.start();
        return;
    }
    FeedBoard(taken);
}

void BoardLink::FeedBoard(const QByteArray& bytes) {
    QueueOutput(board_.Feed(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), 2'000'000));
    if (board_.Busy()) runner_.start();
}

void BoardLink::ContinueProgram() {
    if (closing_) return;
    QueueOutput(board_.Continue(2'000'000));
    if (board_.Busy()) runner_.start();
}

void BoardLink::QueueOutput(const std::string& out) {
    if (!out.empty()) {
        if (settings_.baud > 0) {
            const qint64 now = clock_.nsecsElapsed();
            if (outbound_.empty())
                nextOutboundNs_ = std::max(nextOutboundNs_, now + CharacterTimeNs());
            outbound_.insert(outbound_.end(), out.begin(), out.end());
            if (!pacer_.isActive()) pacer_.start();
        } else {
            Q_EMIT Send(QByteArray(out.data(), static_cast<qsizetype>(out.size())));
        }
    }
    // Checked even without output, since a silent board still counts the lines it answers.
    CheckClose();
}

void BoardLink::Tick() {
    const qint64 now = clock_.nsecsElapsed();
    const qint64 step = CharacterTimeNs();
    QByteArray in;
    while (!inbound_.empty() && nextInboundNs_ <= now) {
        in.append(inbound_.front());
        inbound_.pop_front();
        // Stepping from the previous due time, not from now, lets a late tick catch up on several
        // characters.
        nextInboundNs_ += step;
    }
    QByteArray out;
    while (!outbound_.empty() && nextOutboundNs_ <= now) {
        out.append(outbound_.front());
        outbound_.pop_front();
        nextOutboundNs_ += step;
    }
    if (!out.isEmpty()) Q_EMIT Send(out);
    if (!in.isEmpty()) FeedBoard(in);
    if (inbound_.empty() && outbound_.empty()) pacer_.stop();
    CheckClose();
}

void BoardLink::CheckClose() {
    if (closing_ || settings_.closeAfterLines <= 0) return;
    if (board_.LinesAnswered() - linesAtStart_ < settings_.closeAfterLines) return;
    if (!outbound_.empty()) return;  // the last reply goes out first
    closing_ = true;
    Q_EMIT CloseRequested();
}

}  // namespace kel::sim
