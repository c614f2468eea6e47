#pragma once

#include "kelc/StderrPrompter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kel::kelc {

// Exit statuses of kelc.
enum ExitStatus {
    kExitFinished = 0,
    kExitBoardError = 1,     // board error or conditional-compilation error
    kExitNotResponding = 2,  // no answer, or no connection to the board
    kExitHalted = 3,         // Ctrl+C
    kExitRefused = 4,        // file not found, extension, line over 80 characters, ...
    kExitUsage = 64,         // the command line itself is wrong
};

// The command line, parsed. Values left unset come from the settings file.
struct KelcOptions {
    QString command;        // "compile", "unravel", "database", "upload", "download" or "reflash"
    QString file;           // for upload: the PROM file (-o)
    QString start;          // upload: start address, hexadecimal
    QString end;            // upload: end + 1 address, hexadecimal
    bool intelHex = false;  // upload: --format ihex
    QString port;           // COMn or a device path
    QString remote;         // HOST:PORT
    std::optional<int> heartbeatPort;
    QString baud;
    QString board;
    QString timeout;
    QString delay;
    std::optional<bool> quickCompile;
    std::optional<bool> noCompileDisplay;
    bool noEchoCheck = false;
    QString transcript;  // compile: write the transcript to this file
    bool resume = false;  // compile: go on from the kept failing line
    bool quiet = false;
    StderrPrompter::Questions questions = StderrPrompter::Questions::Default;
    bool strip = false;
    bool suggestions = false;  // database: scan for suggestions, print the report
    QString output;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. On a mistake returns nothing
// and sets error.
std::optional<KelcOptions> ParseKelcOptions(const QStringList& arguments, QString* error);

QString KelcHelpText();

}  // namespace kel::kelc
