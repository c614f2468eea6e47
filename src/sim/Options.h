#pragma once

#include "sim/BoardType.h"

#include <optional>
#include <string>
#include <vector>

namespace kel::sim {

// The command line of kelsim.
struct Options {
    BoardType board = BoardType::Kel4810Ans;
    bool pty = false;
    std::string ptyLink;  // symbolic link to the pseudo-terminal, when given
    std::optional<int> tcpPort;
    std::optional<int> heartbeatPort;  // 5300 when TCP is served and none is given
    bool silent = false;
    bool crOnly = false;
    int minGapMs = 0;
    int baud = 0;
    int closeAfterLines = 0;
    std::string flashFile;       // the flash memory's image: loaded at start, saved on change
    std::string recordFile;      // every byte received from the PC is appended here
    std::string memoryDumpFile;  // the 64 KiB memory image is written here at the end
    bool help = false;
    bool version = false;
    bool words = false;  // list the board's words and end
};

constexpr int kDefaultTcpPort = 4000;
constexpr int kDefaultHeartbeatPort = 5300;

// Reads the arguments after the program name; on a mistake returns nothing
// and sets error to a one-line explanation.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

std::string HelpText();

}  // namespace kel::sim
