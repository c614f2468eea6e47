#pragma once

#include <QByteArray>

namespace kel {

// Raw access to the link to the board: a serial port or a TCP client. A
// channel knows nothing of Forth or of answers; the link primitives build the
// dialogue on top of it. Every operation is safe on a channel that is closed
// or failed to open: writes go nowhere and nothing is ever received, so a
// missing board behaves as a board that never answers.
class Channel {
public:
    virtual ~Channel() = default;

    // Opens with the parameters the channel was configured with; false when
    // it could not be opened (the caller may ignore that).
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // True for the TCP client (remote mode), false for a serial port.
    virtual bool IsRemote() const = 0;
    // Remote: the TCP client is connected. Serial: the port is open.
    virtual bool IsConnected() const = 0;

    virtual void Write(const QByteArray& bytes) = 0;
    // Number of received bytes waiting.
    virtual int InputCount() = 0;
    // All waiting bytes, removed from the channel.
    virtual QByteArray ReadInput() = 0;
    // Drops every waiting byte.
    virtual void DiscardInput() = 0;
    // Waits up to ms milliseconds for input; true when input is waiting. A
    // channel that cannot block only looks.
    virtual bool WaitForInput(int ms) {
        (void)ms;
        return InputCount() > 0;
    }
};

}  // namespace kel
