#pragma once

#include "core/link/Channel.h"

#include <QList>
#include <functional>

namespace kel {

// An in-memory channel for the tests: records every write as it was made,
// hands out bytes a test feeds in, and can answer writes through a responder
// (an echoing board, a silent one, one that answers only CR ...).
class FakeChannel : public Channel {
public:
    bool remote = false;
    bool connected = true;
    int openCount = 0;
    int closeCount = 0;
    int discardCount = 0;
    QList<QByteArray> writes;  // one entry per Write call, in order
    QByteArray input;          // bytes waiting to be read
    // Called for every write; whatever it returns is queued as received input.
    std::function<QByteArray(const QByteArray& written)> responder;
    // Called for every write before the responder (lets tests interleave
    // other observations, e.g. pacing spins, with the writes).
    std::function<void(const QByteArray& written)> onWrite;
    // Called whenever the program looks for input, as a remote link yields
    // to window events there.
    std::function<void()> onInputCount;

    bool Open() override {
        ++openCount;
        connected = true;
        return true;
    }
    void Close() override {
        ++closeCount;
        connected = false;
    }
    bool IsRemote() const override { return remote; }
    bool IsConnected() const override { return connected; }
    void Write(const QByteArray& bytes) override {
        writes.append(bytes);
        if (onWrite) onWrite(bytes);
        if (responder) input += responder(bytes);
    }
    int InputCount() override {
        if (onInputCount) onInputCount();
        return static_cast<int>(input.size());
    }
    QByteArray ReadInput() override {
        QByteArray bytes = input;
        input.clear();
        return bytes;
    }
    void DiscardInput() override {
        ++discardCount;
        input.clear();
    }

    void Feed(const QByteArray& bytes) { input += bytes; }
    // Every byte written so far, joined.
    QByteArray Written() const {
        QByteArray all;
        for (const QByteArray& w : writes) all += w;
        return all;
    }

    // A responder that answers each carriage return with " ok" CR LF, as a
    // board does after a line it accepted.
    static QByteArray AnswerOk(const QByteArray& written) {
        return written.contains('\r') ? QByteArray(" ok\r\n") : QByteArray();
    }
};

}  // namespace kel
