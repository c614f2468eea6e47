/*
 * Turns the argument list into switches, file words and at most one error text, and turns a typed
 * file name into the form kept in the settings. ParseProgramArguments only sorts the words; acting
 * on the switches is left to the caller. The file words can be put back together with
 * JoinCommandLine and passed to NormaliseCommandLine, which supplies the upper case and the
 * extension.
 */
#include "core/app/CommandLine.h"

#include <QCommandLineParser>

namespace kel {

QString NormaliseCommandLine(const QString& commandLine) {
    QString name = commandLine.toUpper().trimmed();
    if (name.isEmpty()) return {};
    // Only the last four characters are searched for a dot: "prog.f" ends in "OG.F" and stays
    // "PROG.F", while "a.forth" ends in "ORTH" and becomes "A.FORTH.KEL".
    if (!name.right(4).contains(QLatin1Char('.'))) name += QStringLiteral(".KEL");
    return name;
}

QString JoinCommandLine(const QStringList& arguments) {
    return arguments.join(QLatin1Char(' '));
}

ProgramArguments ParseProgramArguments(const QStringList& arguments) {
    // The texts of the options are in ProgramHelpText().
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption printTitle(QStringLiteral("print-title-and-quit"));
    const QCommandLineOption closeAfterStart(QStringLiteral("close-after-start"));
    QCommandLineParser parser;
    parser.addOptions({help, version, printTitle, closeAfterStart});
    // The parser takes the first entry as the program's name and skips it, so one is put in front;
    // without it the first real argument would be lost. parse() reports a mistake through its
    // result, where process() would end the program itself.
    const bool understood = parser.parse(QStringList{QStringLiteral("kel-pc")} + arguments);

    ProgramArguments out;
    out.help = parser.isSet(help);
    out.version = parser.isSet(version);
    out.printTitleAndQuit = parser.isSet(printTitle);
    out.closeAfterStart = parser.isSet(closeAfterStart);
    // The parser's own error goes in first, and the loop below writes only into an empty error, so
    // the first problem found is the one reported.
    if (!understood) out.error = parser.errorText();
    // After "--" every word is a file word to the parser; a name that starts
    // with "--" is still refused, never opened.
    for (const QString& word : parser.positionalArguments()) {
        if (!word.startsWith(QLatin1String("--")))
            out.fileWords << word;
        else if (out.error.isEmpty())
            out.error = QStringLiteral("unknown option: ") + word;
    }
    return out;
}

QString ProgramHelpText() {
    return QStringLiteral(
        "Usage: kel-pc [FILE]\n"
        "  or:  kel-pc --help | --version\n"
        "\n"
        "The development environment for the KEL4810, KEL4810F and KEL7731 boards:\n"
        "edit Forth source, compile it on the board over a serial port or TCP, and\n"
        "talk to the board's Forth in the terminal window. FILE is opened in the\n"
        "first editor window (\".KEL\" is added when its name has no extension);\n"
        "without it the file of the last session is opened.\n"
        "\n"
        "Options:\n"
        "  --help                  print this text and end\n"
        "  --version               print the program's version and end\n"
        "  --close-after-start     start, then close the main window (for scripts)\n"
        "  --print-title-and-quit  start, print the main window's title and end\n"
        "\n"
        "Environment:\n"
        "  KELPC_HOME              folder of the settings file KEL-PC.INI\n"
        "                          (default ~/.config/KEL-PC)\n"
        "  KELPC_PROGRAM_FOLDER    folder of the templates, board sources and manual\n"
        "                          (default the installed share/kel-pc)\n");
}

}  // namespace kel
