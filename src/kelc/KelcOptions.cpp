/*
 * Turns the command line into a KelcOptions and holds the help text. ParseKelcOptions reads the
 * switches first, checking values as it copies them, then the positional arguments, whose number
 * and meaning depend on the command, and last the combinations that do not go together. The first
 * problem ends the parse with one message and no options. Link settings not given stay empty or
 * unset, which LoadProgram takes as leaving the setting alone.
 */
#include "kelc/KelcOptions.h"

#include "core/base/BoardType.h"
#include "core/link/PortNames.h"
#include "core/prom/PromUploadRules.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace kel::kelc {

namespace {

bool IsNumber(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

}  // namespace

// The parser is given no descriptions, so this text has to be changed by hand along with the
// option list in ParseKelcOptions.
QString KelcHelpText() {
    return QStringLiteral(
        "Usage: kelc compile FILE [options]\n"
        "  or:  kelc compile --resume [FILE] [options]\n"
        "  or:  kelc unravel FILE [--strip] -o OUT\n"
        "  or:  kelc database FILE [-o DB] [--suggestions]\n"
        "  or:  kelc upload START END -o FILE [--format srec|ihex] [options]\n"
        "  or:  kelc download FILE [options]\n"
        "  or:  kelc reflash FILE [options]\n"
        "\n"
        "Commands:\n"
        "  compile   sends FILE and every file it includes to the board, as the\n"
        "            editor's Compile > This window does (search paths, conditional\n"
        "            compilation, QUICK, Quick compile). Report lines go to standard\n"
        "            output as they are added, the board's answers to standard error.\n"
        "  unravel   writes FILE with every INCLUDE replaced by the included file's\n"
        "            lines to OUT; --strip also removes comments and runs of blanks.\n"
        "  database  builds the words database of FILE and everything it includes,\n"
        "            as the editor's Definitions > Make database does, beside FILE\n"
        "            (or as DB), then prints the statistics of the words used and\n"
        "            not used; --suggestions also scans for improvements and prints\n"
        "            the whole suggestions report, which is written beside FILE\n"
        "            (.SUG).\n"
        "  upload    saves board memory from START up to END (exclusive; both\n"
        "            hexadecimal, as the PROMs dialog shows them) as a PROM file:\n"
        "            Motorola S-records (srec, the default, .MOT) or Intel hex\n"
        "            (ihex, .INT), as \"PROMs\", \"Upload from KEL\" does with\n"
        "            PROGMOT.KEL or PROGINT.KEL.\n"
        "  download  sends a PROM file to the PROM programmer on the link, line by\n"
        "            line with CR LF, paced by the KEL7731 delay (--delay sets it).\n"
        "  reflash   replaces the application in a KEL4810F's flash with the program\n"
        "            of an S-record file (COLD, #REFLASH.KEL, REFLASH and the image).\n"
        "\n"
        "Progress goes to standard error, as a bar when it is a terminal.\n"
        "\n"
        "The link and the settings come from the settings file (KELPC_HOME, as for\n"
        "the program); the options below override them for this run only (kelc\n"
        "never writes the settings file).\n"
        "\n"
        "Options:\n"
        "  --port COMn|DEVICE   serial port by its name (the settings file's\n"
        "                       \"Serial ports\" section maps it) or a device path\n"
        "  --remote HOST:PORT   the board over TCP/IP\n"
        "  --heartbeat PORT     heartbeat port of the remote board (default 5300)\n"
        "  --baud N             serial line speed\n"
        "  --board TYPE         4810ANS, 4810Fig or 7731Fig\n"
        "  --timeout MS         how long to wait for each answer\n"
        "  --delay D            intercharacter delay for the board\n"
        "  --quick | --no-quick           Quick compile on or off\n"
        "  --no-display | --display       No compile display on or off\n"
        "  --no-echo-check      do not compare each line's echo with what was sent\n"
        "                       (for boards that do not echo exactly)\n"
        "  --transcript FILE    compile: write every line sent, with its time in\n"
        "                       milliseconds, file, line number and the board's\n"
        "                       reply lines, to FILE as tab-separated text\n"
        "                       (without it, the setting \"Compile transcript\"\n"
        "                       writes it beside the top-level file as NAME.TSV)\n"
        "  --resume             compile: go on from the line where the last\n"
        "                       compilation stopped on a board error, a halt or a\n"
        "                       board not responding (kept in the settings folder),\n"
        "                       after the fix; refused when a file changed before\n"
        "                       that line, the board was restarted or another\n"
        "                       compilation ran since (FILE, when given, must be\n"
        "                       the program that stopped)\n"
        "  --quiet              do not print the board's answers\n"
        "  --questions default|fail\n"
        "                       questions get their default answer (default), or are\n"
        "                       refused and the run ends with status 4\n"
        "  -h, --help           this text\n"
        "  --version            the program's version\n"
        "\n"
        "Messages the windows show in a box are printed on standard error.\n"
        "Ctrl+C sends the board's stop sequence (as F2 does); a second one ends kelc.\n"
        "\n"
        "Exit status: 0 finished; 1 board error or conditional-compilation error;\n"
        "2 board not responding (for upload: the records stopped before their end);\n"
        "3 halted; 4 refused (file not found, extension not .KEL, line over 80\n"
        "characters, terminal mode, a refused question, a PROM file that cannot be\n"
        "written, an S-record file the board cannot take). upload gives 1 when a\n"
        "record the board sent fails its check.\n"
        "64 wrong command line.\n");
}

// Returns the options, or an empty optional with the reason in error, which may be null. Files are
// not looked at here; a missing one shows up when the command runs.
std::optional<KelcOptions> ParseKelcOptions(const QStringList& arguments, QString* error) {
    KelcOptions o;
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return std::optional<KelcOptions>();
    };
    // The options' texts are in KelcHelpText(); the parser only reads them.
    auto flag = [](const char* name) { return QCommandLineOption(QString::fromLatin1(name)); };
    // The value name is what makes the parser expect a value after the option; flag leaves it out.
    auto valued = [](const char* name) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    };
    QCommandLineParser parser;
    parser.addOptions(
        {QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
         QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(),
                            QStringLiteral("file")),
         flag("version"),
         valued("port"),
         valued("remote"),
         valued("heartbeat"),
         valued("baud"),
         valued("board"),
         valued("timeout"),
         valued("delay"),
         flag("quick"),
         flag("no-quick"),
         flag("no-display"),
         flag("display"),
         flag("no-echo-check"),
         valued("transcript"),
         flag("resume"),
         flag("quiet"),
         valued("questions"),
         valued("format"),
         flag("strip"),
         flag("suggestions")});
    // parse takes the first entry as the program's name and skips it, so one is put in front.
    // Unlike process, it reports an error by its return value and does not end the program, which
    // leaves the exit status to the caller.
    if (!parser.parse(QStringList{QStringLiteral("kelc")} + arguments))
        return fail(parser.errorText());
    const auto isSet = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    const auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };
    // Of two switches that undo each other, the later on the line counts.
    const auto lastOf = [&](const char* on, const char* off) -> std::optional<bool> {
        // optionNames lists the switches in the order given, repeats included: --quick --no-quick
        // ends as false, the reverse as true. With neither, the result stays unset and the
        // settings file decides.
        std::optional<bool> last;
        for (const QString& name : parser.optionNames()) {
            if (name == QLatin1String(on)) last = true;
            if (name == QLatin1String(off)) last = false;
        }
        return last;
    };

    o.help = isSet("help");
    o.version = isSet("version");
    o.port = value("port");
    if (isSet("remote")) {
        o.remote = value("remote");
        // The port is what follows the last colon, the same split LoadProgram makes. board:5000
        // passes; board fails for want of a colon, and board: because empty text is no number.
        if (!o.remote.contains(QLatin1Char(':')) ||
            !IsNumber(o.remote.section(QLatin1Char(':'), -1)))
            return fail(QStringLiteral("--remote needs HOST:PORT"));
    }
    if (isSet("heartbeat")) {
        // Checked before the conversion, since toInt would turn bad text into 0 and hide the
        // mistake.
        if (!IsNumber(value("heartbeat"))) return fail(QStringLiteral("--heartbeat needs a port"));
        o.heartbeatPort = value("heartbeat").toInt();
    }
    o.baud = value("baud");
    if (isSet("baud") && !IsNumber(o.baud)) return fail(QStringLiteral("--baud needs a number"));
    o.board = value("board");
    // The message takes its codes from BoardTypeCodeList rather than spelling them out, so it
    // follows that list when the codes change.
    if (isSet("board") && !BoardTypeOfCode(o.board))
        return fail(QStringLiteral("--board needs ") + BoardTypeCodeList());
    o.timeout = value("timeout");
    if (isSet("timeout") && !IsNumber(o.timeout))
        return fail(QStringLiteral("--timeout needs milliseconds"));
    o.delay = value("delay");
    if (isSet("delay")) {
        bool ok = false;
        // The delay may have a fraction, such as 0.5, so it is tested as a double; the text is
        // what is kept and later copied to the settings.
        o.delay.toDouble(&ok);
        if (!ok) return fail(QStringLiteral("--delay needs a number"));
    }
    o.quickCompile = lastOf("quick", "no-quick");
    o.noCompileDisplay = lastOf("no-display", "display");
    o.noEchoCheck = isSet("no-echo-check");
    o.transcript = value("transcript");
    // An empty name, as from --transcript=, is refused because RunCompile reads an empty
    // transcript as none given.
    if (isSet("transcript") && o.transcript.isEmpty())
        return fail(QStringLiteral("--transcript needs a file name"));
    o.resume = isSet("resume");
    o.quiet = isSet("quiet");
    if (isSet("questions")) {
        const QString v = value("questions");
        if (v != QLatin1String("default") && v != QLatin1String("fail"))
            return fail(QStringLiteral("--questions needs default or fail"));
        o.questions = v == QLatin1String("fail") ? StderrPrompter::Questions::Fail
                                                 : StderrPrompter::Questions::Default;
    }
    if (isSet("format")) {
        const QString v = value("format");
        if (v != QLatin1String("srec") && v != QLatin1String("ihex"))
            return fail(QStringLiteral("--format needs srec or ihex"));
        o.intelHex = v == QLatin1String("ihex");
    }
    o.strip = isSet("strip");
    o.suggestions = isSet("suggestions");
    o.output = value("output");
    const QStringList positional = parser.positionalArguments();
    // Help and version are answered before the command is checked, so kelc --help needs no command
    // or file. A bad value among the options above has already failed by now.
    if (o.help || o.version) return o;
    o.command = positional.value(0);
    if (o.command == QLatin1String("upload")) {
        // The command itself counts as one: upload 0 1FFF has three positional arguments.
        if (positional.size() != 3)
            return fail(QStringLiteral("upload needs START and END (see kelc --help)"));
        o.start = positional.at(1);
        o.end = positional.at(2);
        const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
        const auto start = ReadHexAddress(o.start);
        const auto end = ReadHexAddress(o.end);
        // The pattern limits each address to one to four hexadecimal digits: 1FFF passes, 12000
        // and 0x10 do not. Both addresses must also have been read, as the next check dereferences
        // them.
        if (!hex.match(o.start).hasMatch() || !hex.match(o.end).hasMatch() || !start || !end)
            return fail(QStringLiteral("upload: START and END are hexadecimal, 0 to FFFF"));
        // END is exclusive, so 100 to 200 covers the 256 bytes from 100 to 1FF, and equal
        // addresses would cover none.
        if (*end <= *start) return fail(QStringLiteral("upload: END must be above START"));
        if (o.output.isEmpty()) return fail(QStringLiteral("upload needs -o FILE"));
        // The file upload writes comes from -o, so it is copied to the field where the other
        // commands have their positional file.
        o.file = o.output;
    } else {
        // "compile --resume" takes its file from the kept state.
        const bool resumeAlone = o.resume && positional.size() == 1;
        // compile PROG.KEL has two arguments and passes; compile --resume has one and leaves file
        // empty, since value(1) then gives empty text. A second file makes three and is refused.
        if (positional.size() != 2 && !resumeAlone)
            return fail(QStringLiteral("expected a command and a file (see kelc --help)"));
        o.file = positional.value(1);
        // The count is tested first, so a lone unknown word gets the message about a command and a
        // file; with a file beside it, the word itself is reported.
        if (!QStringList{"compile", "unravel", "database", "download", "reflash"}.contains(
                o.command))
            return fail(QStringLiteral("unknown command ") + o.command);
    }
    // These checks wait until the command is known. The one for --resume also catches database
    // --resume, which the count check above lets through without a file.
    if (o.suggestions && o.command != QLatin1String("database"))
        return fail(QStringLiteral("--suggestions is an option of database"));
    if (o.resume && o.command != QLatin1String("compile"))
        return fail(QStringLiteral("--resume goes with compile"));
    if (o.command == QLatin1String("unravel") && o.output.isEmpty())
        return fail(QStringLiteral("unravel needs -o OUT"));
    if (!o.port.isEmpty() && !o.remote.isEmpty())
        return fail(QStringLiteral("--port and --remote exclude each other"));
    // com3 and COM3 name the same port, so the prefix is matched in any case and the name raised
    // before its number is read. Text without the prefix is a device path, left for the link to
    // open.
    if (!o.port.isEmpty() && o.port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        const int n = PortNumber(o.port.toUpper());
        if (n < 1 || n > kHighestPort) return fail(QStringLiteral("--port COMn: n is 1 to 20"));
    }
    return o;
}

}  // namespace kel::kelc
