#pragma once

#include <string>
#include <string_view>

namespace kel::sim {

// The parts of the board's reply to one line: the echo of the line, the space
// that stands for its CR, the response, " ok" when the line ended at the
// prompt, and CR LF.
struct Reply {
    bool wellFormed = false;  // starts with the echo and ends in CR LF
    bool ok = false;
    std::string response;
};

Reply SplitReply(std::string_view line, std::string_view raw);

}  // namespace kel::sim
