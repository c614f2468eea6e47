/*
 * Turns the argument list into a checked Options value, or into nothing plus a message at the
 * first mistake. The Qt parser splits switches, values and loose words; ReadInt then checks the
 * numbers, and a loose word is matched to --pty or --tcp after the other options have passed. Link
 * defaults are filled in last because they depend on what was given. The help is one fixed text,
 * separate from the parser's list.
 */
#include "sim/Options.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdlib>
#include <utility>

namespace kel::sim {

namespace {

// Accepts a decimal number that fills the whole text and lies from low to high, both included;
// otherwise value is left untouched. strtol lets leading blanks and a sign through: for 0 to
// 65535, "+80" gives 80, while "80x" and "70000" are refused.
bool ReadInt(const std::string& text, int low, int high, int* value) {
    // For an empty text strtol leaves end on the terminating zero, so without this test "" would
    // pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // A number too large for long comes back as LONG_MAX or LONG_MIN, outside the ranges used
    // here, so overflow is refused without looking at errno.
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
    auto flag = [](const char* name) { return QCommandLineOption(QString::fromLatin1(name)); };
    auto valued = [](const char* name) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    };
    // The options' texts are in HelpText(). --pty [LINK] and --tcp [PORT]
    // take a value that may be left out, which the parser cannot express:
    // they are switches, and the one word left over belongs to whichever of
    // them was given.
    QCommandLineParser parser;
    parser.addOptions({QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
                       flag("version"), flag("words"), valued("board"), flag("pty"), flag("tcp"),
                       valued("heartbeat"), flag("silent"), flag("cr-only"), valued("min-gap"),
                       valued("baud"), valued("close-after"), valued("flash"), valued("record"),
                       valued("memory-dump")});
    QStringList arguments{QStringLiteral("kelsim")};
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);
    // parse() returns false on unknown options and missing values, where process() would end the
    // program itself.
    if (!parser.parse(arguments)) return fail(parser.errorText().toStdString());
    const auto isSet = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    const auto value = [&](const char* name) {
        return parser.value(QString::fromLatin1(name)).toStdString();
    };
    // An absent option counts as success and keeps the field's default. For baud and close-after
    // the lowest accepted value is 1, so a 0 in the field can only mean "not given": --baud 0 is
    // refused.
    const auto intValue = [&](const char* name, int low, int high, int* out) {
        return !isSet(name) || ReadInt(value(name), low, high, out);
    };

    options.help = isSet("help");
    options.version = isSet("version");
    options.words = isSet("words");
    if (isSet("board")) {
        const auto type =
            BoardTypeOfCode(parser.value(QStringLiteral("board")), Qt::CaseInsensitive);
        if (!type) return fail("unknown board type: " + value("board"));
        options.board = *type;
    }
    options.silent = isSet("silent");
    options.crOnly = isSet("cr-only");
    if (isSet("heartbeat")) {
        int port = 0;
        if (!ReadInt(value("heartbeat"), 0, 65535, &port))
            return fail("--heartbeat needs a port number (0 picks one)");
        options.heartbeatPort = port;
    }
    if (!intValue("min-gap", 0, 60000, &options.minGapMs))
        return fail("--min-gap needs milliseconds");
    if (!intValue("baud", 1, 10000000, &options.baud)) return fail("--baud needs a rate");
    if (!intValue("close-after", 1, 1000000000, &options.closeAfterLines))
        return fail("--close-after needs a number of lines");
    for (const auto& [name, file] :
         {std::pair{"flash", &options.flashFile}, std::pair{"record", &options.recordFile},
          std::pair{"memory-dump", &options.memoryDumpFile}}) {
        if (!isSet(name)) continue;
        *file = value(name);
        // An empty name, as in --record=, is refused because an empty field stands for an option
        // that was not given.
        if (file->empty()) return fail(std::string("--") + name + " needs a file name");
    }

    const QStringList rest = parser.positionalArguments();
    const bool pty = isSet("pty");
    const bool tcp = isSet("tcp");
    // Either case implies a non-empty list, so last() is valid: "--pty a b" reports b. This runs
    // before the early return below, so --help with a stray word is still a mistake.
    if (rest.size() > 1 || (!rest.isEmpty() && !pty && !tcp))
        return fail("unknown argument: " + rest.last().toStdString());
    // These three need no link, so the conflict check is skipped and the link fields keep their
    // defaults.
    if (options.help || options.version || options.words) return options;
    if (pty && tcp) return fail("choose one link: --pty or --tcp");
    options.pty = pty;
    if (pty && !rest.isEmpty()) options.ptyLink = rest.first().toStdString();
    if (tcp) {
        int port = kDefaultTcpPort;
        if (!rest.isEmpty() && !ReadInt(rest.first().toStdString(), 0, 65535, &port))
            return fail("--tcp needs a port number (0 picks one)");
        options.tcpPort = port;
    }
    // Tests whether a port is set, not its value: after "--tcp 0" the optional holds 0 and still
    // counts as TCP, so the pseudo-terminal is not chosen.
    if (!options.pty && !options.tcpPort) options.pty = true;
    // Only TCP brings a default heartbeat. An explicit --heartbeat 0 is already set and is kept.
    if (options.tcpPort && !options.heartbeatPort) options.heartbeatPort = kDefaultHeartbeatPort;
    return options;
}

// The default ports are written out in the text, so a change to the constants in Options.h has to
// be repeated here, and an option added to the parser needs its own entry.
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
