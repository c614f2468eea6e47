#pragma once

#include "core/link/Channel.h"

#include <QByteArray>

#include <functional>

namespace kel {

// Everything the board has sent and no reader has taken yet. The link keeps
// one of these in front of its channel, and every reader (the compile
// engine, the answer waits, the terminal, the PROM upload) takes from it, so
// bytes one reader does not want stay for the next instead of being lost.
//
// It is a Channel itself: code written against a channel (the terminal's
// screen) reads through it unchanged, and writes, opening and closing go
// straight to the channel behind it.
class ReceiveBuffer : public Channel {
public:
    explicit ReceiveBuffer(Channel* source = nullptr) : source_(source) {}

    void SetSource(Channel* source) { source_ = source; }
    Channel* Source() const { return source_; }

    // Monotonic milliseconds for LastArrival; a steady clock when unset.
    std::function<qint64()> ticks;

    // Moves whatever the channel has received into the buffer without
    // waiting. Returns the number of bytes added.
    int Fill();
    // Waits up to ms milliseconds for the channel to receive something, then
    // fills. Returns the number of bytes added.
    int FillWaiting(int ms);

    // --- what is held (none of these reads the channel) ---
    int Size() const { return static_cast<int>(held_.size()); }
    bool IsEmpty() const { return held_.isEmpty(); }
    const QByteArray& Peek() const { return held_; }
    // A complete line (ended by a line feed) is held.
    bool HasLine() const { return held_.contains('\n'); }
    // When the last bytes arrived (ticks), or -1 before any.
    qint64 LastArrival() const { return lastArrival_; }
    // The board has been silent for ms at `now`: nothing is held, nothing
    // waits in the channel either (bytes that came while the reader was busy
    // elsewhere are no silence), and the last bytes came ms or more ago.
    bool SilentFor(qint64 ms, qint64 now);

    // --- taking ---
    // The next complete line, its line feed included; false (line untouched)
    // while no line feed is held.
    bool TakeLine(QByteArray* line);
    // The first count bytes held (all of them when fewer are held).
    QByteArray Take(int count);
    QByteArray TakeAll();
    // Drops what is held and what the channel has waiting.
    void Discard();

    // --- Channel ---
    bool Open() override { return source_ && source_->Open(); }
    void Close() override {
        if (source_) source_->Close();
    }
    bool IsRemote() const override { return source_ && source_->IsRemote(); }
    bool IsConnected() const override { return source_ && source_->IsConnected(); }
    void Write(const QByteArray& bytes) override {
        if (source_) source_->Write(bytes);
    }
    // Fills, then counts what is held.
    int InputCount() override;
    // Fills, then takes everything held.
    QByteArray ReadInput() override;
    void DiscardInput() override { Discard(); }
    bool WaitForInput(int ms) override;

private:
    qint64 Now() const;
    int Append(const QByteArray& bytes);

    Channel* source_ = nullptr;
    QByteArray held_;
    qint64 lastArrival_ = -1;
};

}  // namespace kel
