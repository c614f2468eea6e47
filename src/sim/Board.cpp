#include "sim/Board.h"

#include <algorithm>

namespace kel::sim {

namespace {
constexpr std::uint8_t kStopByte = 3;
constexpr std::size_t kLineLimit = 255;
}  // namespace

Board::Board(BoardType type, Faults faults) : forth_(type), faults_(faults) {}

std::string Board::Feed(std::string_view bytes, std::uint64_t budget) {
    auto& queue = forth_.Keys();
    for (char c : bytes) queue.push_back(static_cast<std::uint8_t>(c));
    Process(budget);
    return TakeSent();
}

std::string Board::Continue(std::uint64_t budget) {
    Process(budget);
    return TakeSent();
}

void Board::Process(std::uint64_t budget) {
    auto& queue = forth_.Keys();
    for (;;) {
        if (forth_.LineActive()) {
            // A running program that has not started reading the link is
            // stopped by the stop byte; one that reads it, or waits in KEY,
            // gets every byte as data.
            if (busy_ && !forth_.LineReadKeys()) {
                const auto stop = std::find(queue.begin(), queue.end(), kStopByte);
                if (stop != queue.end()) {
                    queue.erase(queue.begin(), stop + 1);
                    forth_.Interrupt();
                    Send(forth_.TakeOutput());
                    line_.clear();
                    abandoned_ = true;
                    continue;
                }
            }
            RunLine(budget);
            if (forth_.LineActive()) return;
            continue;
        }
        busy_ = false;
        if (queue.empty()) return;
        const std::uint8_t c = queue.front();
        queue.pop_front();
        TakeLineByte(c);
    }
}

void Board::TakeLineByte(std::uint8_t c) {
    switch (c) {
        case '\r':
            if (abandoned_) {
                abandoned_ = false;
                EndLine(false);
            } else {
                Send(" ");
                StartLine();
            }
            return;
        case kStopByte:
            // Abandons the line being typed and any definition left open.
            abandoned_ = true;
            line_.clear();
            forth_.Interrupt();
            forth_.TakeOutput();
            return;
        case 8:
        case 127:
            if (!line_.empty() && !abandoned_) {
                line_.pop_back();
                Send("\b \b");
            }
            return;
        case '\t':
            c = ' ';  // a tab separates words like a space
            break;
        default:
            break;
    }
    if (c < ' ') return;  // other control characters are neither echoed nor kept
    if (abandoned_) {
        Send(std::string(1, static_cast<char>(c)));
        return;
    }
    if (line_.size() >= kLineLimit) return;
    line_.push_back(static_cast<char>(c));
    Send(std::string(1, static_cast<char>(c)));
}

void Board::StartLine() {
    forth_.BeginLine(line_);
    line_.clear();
}

void Board::RunLine(std::uint64_t budget) {
    const LineResult result = forth_.Run(budget);
    Send(forth_.TakeOutput());
    switch (result) {
        case LineResult::Finished:
            EndLine(!forth_.Compiling());
            break;
        case LineResult::Failed:
            EndLine(false);
            break;
        case LineResult::WaitingForKey:
            busy_ = false;  // goes on when the next byte arrives
            break;
        case LineResult::Busy:
            busy_ = true;
            break;
    }
}

void Board::EndLine(bool ok) {
    Send(ok ? " ok\r\n" : "\r\n");
    ++linesAnswered_;
    busy_ = false;
}

void Board::Send(std::string_view text) {
    if (faults_.silent) return;
    for (char c : text) {
        if (faults_.crOnly && c == '\n') continue;
        sent_.push_back(static_cast<char>(c & 0x7F));  // the board sends ASCII
    }
}

std::string Board::TakeSent() {
    std::string out;
    out.swap(sent_);
    return out;
}

}  // namespace kel::sim
