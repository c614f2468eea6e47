/*
 * Splits a raw reply by matching the echo from the front and the line end from the back; what lies
 * between is the response.
 */
#include "sim/Reply.h"

namespace kel::sim {

Reply SplitReply(std::string_view line, std::string_view raw) {
    Reply reply;
    std::string echo(line);
    for (char& c : echo) {
        if (c == '\t') c = ' ';
    }
    echo += ' ';
    constexpr std::string_view kEnd = "\r\n";
    constexpr std::string_view kOk = " ok\r\n";
    // The length test must come first: on a reply shorter than two bytes the subtraction below
    // would wrap and substr would throw.
    if (raw.size() < echo.size() + kEnd.size() || raw.substr(0, echo.size()) != echo ||
        raw.substr(raw.size() - kEnd.size()) != kEnd)
        return reply;
    reply.wellFormed = true;
    std::string_view rest = raw.substr(echo.size());
    if (rest.size() >= kOk.size() && rest.substr(rest.size() - kOk.size()) == kOk) {
        reply.ok = true;
        rest.remove_suffix(kOk.size());
    } else {
        rest.remove_suffix(kEnd.size());
    }
    reply.response = std::string(rest);
    return reply;
}

}  // namespace kel::sim
