#pragma once

#include <QString>

#include <functional>

namespace kel {

class Link;
class Program;
class TerminalScreen;

// How a paste into the terminal ended.
enum class PasteOutcome {
    Sent,           // every line answered, the rest typed
    BoardError,     // a line's reply held the error mark: the lines after it were not sent
    NotResponding,  // a line had no reply within Timeout (the not-responding report shown)
    Halted,         // F2 while a line waited for its reply
    NoConnection,   // the remote board is not connected (said at once)
};

// Sends text pasted into the terminal through the paced send, as if typed.
// Each line that ends in a line end goes with a carriage return and waits
// for its reply as a line of a compilation does: the reply is drawn on the
// screen and is over at the board's prompt or error mark, or when the board
// falls silent after it. Text after the last line end is typed without a
// line end. `typed`, when set, sees every text sent, carriage returns
// included, in order.
PasteOutcome SendPastedText(Program& program, Link& link, TerminalScreen& screen,
                            const QString& text,
                            const std::function<void(const QString& keys)>& typed = {});

}  // namespace kel
