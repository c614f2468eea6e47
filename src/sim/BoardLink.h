#pragma once

#include "sim/Board.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

namespace kel::sim {

// Stands between a transport and the board: applies the line faults that
// belong to the wire (lost characters when they come too close together, a
// baud rate) and the close-after-N-lines fault, and keeps a long-running
// program going between events.
class BoardLink : public QObject {
    Q_OBJECT
public:
    struct Settings {
        int minGapMs = 0;
        int baud = 0;
        int closeAfterLines = 0;
    };

    BoardLink(Board& board, Settings settings, QObject* parent = nullptr);

    // Bytes as they arrived from the PC, all in one piece.
    void Receive(const QByteArray& bytes);
    // Sees every received piece before the line faults act on it.
    std::function<void(const QByteArray&)> onReceived;
    // A new connection starts: the close-after count starts again.
    void StartConnection();

Q_SIGNALS:
    void Send(const QByteArray& bytes);
    void CloseRequested();

private:
    void FeedBoard(const QByteArray& bytes);
    void QueueOutput(const std::string& out);
    void Tick();
    void ContinueProgram();
    void CheckClose();
    qint64 CharacterTimeNs() const;

    Board& board_;
    Settings settings_;
    QElapsedTimer clock_;
    qint64 lastTakenNs_ = -1;
    std::deque<char> inbound_;  // waiting for the wire at the set baud rate
    std::deque<char> outbound_;
    qint64 nextInboundNs_ = 0;
    qint64 nextOutboundNs_ = 0;
    QTimer pacer_;
    QTimer runner_;
    int linesAtStart_ = 0;
    bool closing_ = false;
};

}  // namespace kel::sim
