#pragma once

#include "sim/BoardType.h"
#include "sim/Forth.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kel::sim {

// Faults of a board that talks wrongly.
struct BoardFaults {
    bool silent = false;  // echo and answer nothing
    bool crOnly = false;  // no line feeds in anything sent back
};

// The board's side of the dialogue with the PC: every received character is
// echoed as it arrives (a CR is echoed as one space), and at the CR the line
// is interpreted; the reply is the response, " ok" when the line ended at
// the prompt, then CR LF. An error reply is "WORD ?  - reason". The stop
// byte 3 abandons the line in hand (and interrupts a running program that
// is not reading the link with KEY): that line is answered with a bare CR LF.
class Board {
public:
    using Faults = BoardFaults;

    explicit Board(BoardType type) : Board(type, BoardFaults{}) {}
    Board(BoardType type, BoardFaults faults);

    // Takes received bytes and runs the board until it waits for input or the
    // step budget of this call is used up; returns what the board sent back.
    std::string Feed(std::string_view bytes, std::uint64_t budget = 20'000'000);
    // Goes on with a program that used up its budget (see Busy).
    std::string Continue(std::uint64_t budget = 2'000'000);
    // A program is running and needs Continue calls (not merely waiting in KEY).
    bool Busy() const { return busy_; }

    // Lines answered so far (each reply that ended a line).
    int LinesAnswered() const { return linesAnswered_; }

    Forth& Machine() { return forth_; }
    BoardType Type() const { return forth_.Type(); }

private:
    void Process(std::uint64_t budget);
    void TakeLineByte(std::uint8_t c);
    void StartLine();
    void RunLine(std::uint64_t budget);
    void EndLine(bool ok);
    void Send(std::string_view text);
    std::string TakeSent();

    Forth forth_;
    Faults faults_;
    std::string line_;
    bool abandoned_ = false;
    bool busy_ = false;
    int linesAnswered_ = 0;
    std::string sent_;
};

}  // namespace kel::sim
