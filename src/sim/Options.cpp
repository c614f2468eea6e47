#include "sim/Options.h"

#include <cstdlib>

namespace kel::sim {

namespace {

bool ReadInt(const std::string& text, int low, int high, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options options;
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        auto intValue = [&](int low, int high, int* out) {
            return hasValue && ReadInt(args[++i], low, high, out);
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--words") {
            options.words = true;
        } else if (arg == "--board") {
            if (!hasValue) return fail("--board needs " + BoardTypeCodeList().toStdString());
            const auto type =
                BoardTypeOfCode(QString::fromStdString(args[++i]), Qt::CaseInsensitive);
            if (!type) return fail("unknown board type: " + args[i]);
            options.board = *type;
        } else if (arg == "--pty") {
            options.pty = true;
            if (hasValue && args[i + 1].rfind("--", 0) != 0) options.ptyLink = args[++i];
        } else if (arg == "--tcp") {
            int port = kDefaultTcpPort;
            if (hasValue && args[i + 1].rfind("--", 0) != 0 && !intValue(0, 65535, &port))
                return fail("--tcp needs a port number (0 picks one)");
            options.tcpPort = port;
        } else if (arg == "--heartbeat") {
            int port = 0;
            if (!intValue(0, 65535, &port))
                return fail("--heartbeat needs a port number (0 picks one)");
            options.heartbeatPort = port;
        } else if (arg == "--silent") {
            options.silent = true;
        } else if (arg == "--cr-only") {
            options.crOnly = true;
        } else if (arg == "--min-gap") {
            if (!intValue(0, 60000, &options.minGapMs)) return fail("--min-gap needs milliseconds");
        } else if (arg == "--baud") {
            if (!intValue(1, 10000000, &options.baud)) return fail("--baud needs a rate");
        } else if (arg == "--close-after") {
            if (!intValue(1, 1000000000, &options.closeAfterLines))
                return fail("--close-after needs a number of lines");
        } else if (arg == "--flash" || arg == "--record" || arg == "--memory-dump") {
            if (!hasValue || args[i + 1].empty()) return fail(arg + " needs a file name");
            std::string& file = arg == "--flash"    ? options.flashFile
                                : arg == "--record" ? options.recordFile
                                                    : options.memoryDumpFile;
            file = args[++i];
        } else {
            return fail("unknown argument: " + arg);
        }
    }
    if (options.help || options.version || options.words) return options;
    if (options.pty && options.tcpPort) return fail("choose one link: --pty or --tcp");
    if (!options.pty && !options.tcpPort) options.pty = true;
    if (options.tcpPort && !options.heartbeatPort) options.heartbeatPort = kDefaultHeartbeatPort;
    return options;
}

std::string HelpText() {
    return R"(Usage: kelsim [--board TYPE] (--pty [LINK] | --tcp [PORT] [--heartbeat PORT]) [faults]
  or:  kelsim [--board TYPE] --words

The simulated KEL board: a small 16-bit Forth with a 64 KiB memory image that
talks to KEL-PC as a KEL4810 or KEL7731 does. Every received character is
echoed; at a carriage return the line is interpreted and answered with the
response and CR LF (" ok" at the prompt, "WORD ?  - reason" on an error,
"NAME NOT UNIQUE" on a redefinition). Runs until it is terminated.

Board:
  --board TYPE      4810ANS (default), 4810Fig or 7731Fig. The user dictionary
                    starts at 8800 hex on the KEL4810, 8000 hex on the KEL7731.
  --words           print every word the board knows after COLD, one a line,
                    oldest first, and end

Link (one of them; --pty is the default):
  --pty [LINK]      make a pseudo-terminal; with LINK also make a symbolic link
                    of that name to it (an existing symbolic link is replaced)
  --tcp [PORT]      serve TCP on 127.0.0.1 at PORT (default 4000; 0 picks a
                    free port); a new connection replaces the one before
  --heartbeat PORT  heartbeat listener on 127.0.0.1 (default 5300 with --tcp;
                    0 picks a free port): accepts connections, ignores data

Faults:
  --silent          echo and answer nothing
  --cr-only         end replies with CR only: no line feed is ever sent
  --min-gap MS      drop a received character that arrives less than MS
                    milliseconds after the last one taken (a UART overrun)
  --baud N          take and send characters no faster than N baud, 10 bit
                    times per character
  --close-after N   close the connection after answering N lines (on a
                    pseudo-terminal, close it and end the program)

Board memory and records:
  --flash FILE      the flash memory (32768 bytes) of the KEL4810F: read from
                    FILE at start when it exists (else all erased, FF), and
                    written back to FILE whenever a program changes it, as
                    REFLASH of #REFLASH.KEL does. The flash survives COLD.
  --record FILE     append every byte received from the PC to FILE, as it came
  --memory-dump FILE
                    write the board's 64 KiB memory image to FILE at the end
                    (on SIGTERM, SIGINT or the end of the link)

Output: the first lines on standard output say what kelsim serves, one item
a line, then READY:
  PTY /dev/pts/N        the pseudo-terminal's device
  LINK PATH             the symbolic link made to it
  TCP PORT              the TCP port
  HEARTBEAT PORT        the heartbeat port
  READY

Other:
  --help            print this text and end
  --version         print the program's version and end
)";
}

}  // namespace kel::sim
