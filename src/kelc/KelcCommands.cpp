/*
 * Carries out the compile, unravel and words-database commands, and holds the session code that
 * the PROM and flash commands share. Each command works on a Program filled by LoadProgram, where
 * the options of the run override the settings file. Compiling and the transfers wrap it in a
 * BoardSession: the constructor ties program, connection and link together, and Open makes the
 * connection and then the engine, which is null until Open succeeds. Unravel and database use a
 * Program of their own and open no link. Results come back as exit statuses.
 */
#include "kelc/KelcCommands.h"

#include "core/app/DerivedPaths.h"
#include "core/base/FileResolver.h"
#include "core/base/HostFolders.h"
#include "core/base/Program.h"
#include "core/base/SettingsFile.h"
#include "core/base/TextLines.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileEngine.h"
#include "core/compiler/CompileReport.h"
#include "core/compiler/ResumeState.h"
#include "core/compiler/SourceText.h"
#include "core/editor/Unravel.h"
#include "core/link/Connection.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"
#include "core/link/TerminalScreen.h"
#include "core/words/WordsBuild.h"
#include "kelc/Interrupt.h"
#include "kelc/CompileProgressDisplay.h"
#include "kelc/KelcSession.h"
#include "kelc/StderrPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace kel::kelc {

void PrintLine(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    // Flushing each line keeps the report on standard output and the answers on standard error in
    // order when both go to the same place.
    std::fflush(stream);
}

// Later steps win: defaults, then the settings file, then the options. An empty string or unset
// optional leaves the earlier value.
void LoadProgram(Program& program, const KelcOptions& o) {
    program.derived.WindowsFolder = WindowsFolder();
    SetDerivedPaths(program.derived, ProgramFolder(), LegacyFolder());
    program.settings = DefaultSettings(DefaultExternalEditor());
    ReadSettings(program.settings, program.SettingsFilePath());
    Settings& s = program.settings;
    if (!o.board.isEmpty()) s.ComputerType = o.board;
    if (!o.baud.isEmpty()) s.BaudRate = o.baud;
    if (!o.timeout.isEmpty()) s.Timeout = o.timeout;
    // Follows the board type, so that a delay kept per board is written for the board of this run.
    if (!o.delay.isEmpty()) s.BoardDelay() = o.delay;
    if (o.quickCompile) s.SetQuickCompile(*o.quickCompile);
    if (o.noCompileDisplay) s.SetNoCompileDisplay(*o.noCompileDisplay);
    // The option can only switch the check off; without it the stored setting stands.
    if (o.noEchoCheck) s.SetEchoCheck(false);
    // Taken after the overrides, so the run flag agrees with the options as well as the file.
    program.run.NoCompileDisplay = s.NoCompileDisplayOn();
    if (!o.remote.isEmpty()) {
        s.CommPort = QStringLiteral("COM0");
        // The split is at the last colon, so the address may contain colons itself: "host:5000"
        // gives "host" and "5000", "::1:5000" gives "::1" and "5000".
        s.RemoteAddress = o.remote.section(QLatin1Char(':'), 0, -2);
        s.RemotePort = o.remote.section(QLatin1Char(':'), -1);
    } else if (o.port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        // "com3" is stored as "COM3". A device path takes neither branch and leaves CommPort
        // alone; OpenLink reads it from the options.
        s.CommPort = o.port.toUpper();
    }
}

// A relative name is completed from the current folder first: "led.kel" in /work becomes
// "/WORK/LED.KEL". The extension checks of the commands depend on the upper case, since they
// compare with ".KEL" exactly.
QString ProgramName(const QString& file) {
    return QFileInfo(file).absoluteFilePath().toUpper();
}

bool OpenLink(Program& program, Connection& connection, const KelcOptions& o) {
    const bool device =
        !o.port.isEmpty() && !o.port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive);
    if (device) {
        connection.OpenSerialDevice(o.port);
    } else if (program.settings.RemoteMode()) {
        if (o.heartbeatPort)
            connection.tcp().SetHeartbeatPort(static_cast<quint16>(*o.heartbeatPort));
        connection.ConnectRemote();
    } else {
        connection.OpenSerialPort();
    }
    // The one success test for all three ways of opening; the calls above are not checked one by
    // one.
    if (connection.IsConnected()) return true;
    const QString where =
        device ? o.port
        : program.settings.RemoteMode()
            ? program.settings.RemoteAddress + QLatin1Char(':') + program.settings.RemotePort
            : program.settings.CommPort + QStringLiteral(" (") +
                  connection.DeviceForPort(PortNumber(program.settings.CommPort)) +
                  QLatin1Char(')');
    PrintLine(stderr, QStringLiteral("kelc: no connection to the board at ") + where);
    return false;
}

// The switch has no default label, so a compiler that checks enum switches can point out a new
// outcome. Until it gets a case, the last return reports it as refused.
int ExitStatusFor(CompileOutcome outcome) {
    switch (outcome) {
        case CompileOutcome::Finished:
            return kExitFinished;
        case CompileOutcome::BoardError:
        case CompileOutcome::EchoDiffers:
        case CompileOutcome::ConditionError:
            return kExitBoardError;
        case CompileOutcome::NotResponding:
        case CompileOutcome::FinishedNoHere:
            return kExitNotResponding;
        case CompileOutcome::Halted:
            return kExitHalted;
        case CompileOutcome::FileNotFound:
        case CompileOutcome::LineTooLong:
        case CompileOutcome::None:
        case CompileOutcome::ResumeRefused:
            return kExitRefused;
    }
    return kExitRefused;
}

// The options are held by reference and must outlive the session. Members are built in the order
// the class declares them, so program, connection and screen have to stay declared before link.
BoardSession::BoardSession(const KelcOptions& o)
    : options(o),
      prompter(o.questions),
      connection(program),
      link(program, &connection, &screen),
      report(std::make_unique<CompileReport>()) {
    program.prompter = &prompter;
    LoadProgram(program, o);
}

// The engine goes first, while the channel is open and the callbacks its hooks use still exist.
// Member destruction alone would drop beforeOutput before the engine.
BoardSession::~BoardSession() {
    engine.reset();
    connection.CloseChannel();
}

// The engine may be used only after this returns kExitFinished. The yield function and the Ctrl+C
// handler are in place before the link is opened, so code that yields while connecting already
// sees a stop request.
int BoardSession::Open() {
    if (RefuseInTerminalMode(program)) return kExitRefused;
    program.yield = [this] {
        QCoreApplication::processEvents();
        // halting_ is set before the stop is sent and is not cleared again. If the stop itself
        // yields, the nested call therefore does not start a second one, and a session acts on one
        // request at most.
        if (!halting_ && TakeInterruptRequest()) {
            halting_ = true;
            if (interrupted)
                interrupted();
            else
                link.HaltBoard();
        }
    };
    InstallInterruptHandler();
    if (!OpenLink(program, connection, options)) return kExitNotResponding;

    // Settings the source changes (QUICK lines) go to a copy of the settings
    // file: a run from the command line, with its overrides, leaves the
    // user's settings as they are.
    settingsFolder = program.derived.WindowsFolder;
    // The temporary folder is deleted with the session, and the changed settings go with it. The
    // file is copied before WindowsFolder is switched, while SettingsFilePath() still names the
    // user's file.
    if (scratch_.isValid()) {
        const QString copy = scratch_.path() + QStringLiteral("/");
        QFile::copy(program.SettingsFilePath(), copy + QStringLiteral("KEL-PC.INI"));
        program.derived.WindowsFolder = copy;
    }

    QObject::connect(report.get(), &CompileReport::lineAdded, [this](const QString& line) {
        if (beforeOutput) beforeOutput();
        PrintLine(stdout, line);
    });
    engine = std::make_unique<CompileEngine>(program, link, *report);
    // Uses the folder saved before the switch to the scratch copy; a resume state kept in the
    // scratch folder would be gone before a later run could read it.
    engine->ResumeStatePath = ResumeStateFilePath(settingsFolder);
    // Set only now because the callback dereferences engine.
    link.onBoardRestart = [this] { engine->BoardRestarted(); };
    // Quiet drops the board's answers only; report lines are still printed.
    if (!options.quiet)
        engine->hooks.answerReceived = [this](const QString& answer) {
            if (beforeOutput) beforeOutput();
            PrintLine(stderr, answer);
        };
    return kExitFinished;
}

int RunCompile(const KelcOptions& o) {
    BoardSession session(o);
    if (const int refused = session.Open(); refused != kExitFinished) return refused;
    if (!o.transcript.isEmpty())
        session.engine->TranscriptTarget = QFileInfo(o.transcript).absoluteFilePath();
    // Declared after the session it refers to, so it is destroyed before it.
    CompileProgressDisplay progress(session);
    if (o.resume) {
        const ResumeState kept = session.engine->KeptResumeState();
        // Both names are in ProgramName form, so letter case and relative paths make no
        // difference. With no file given, or no valid kept state, the check is skipped and
        // ResumeCompile deals with the request.
        if (!o.file.isEmpty() && kept.IsValid() && kept.topLevelFile != ProgramName(o.file)) {
            PrintLine(stderr, QStringLiteral("kelc: the compilation kept for resuming is ") +
                                  kept.topLevelFile + QStringLiteral(", not ") +
                                  ProgramName(o.file));
            return kExitRefused;
        }
        session.engine->ResumeCompile();
    } else {
        session.engine->CompileFile(ProgramName(o.file));
    }
    progress.Finish();
    session.connection.CloseChannel();
    // A refused question outranks the outcome: the status is 4 even when the compilation then
    // finished.
    if (session.prompter.RefusedQuestion()) return kExitRefused;
    return ExitStatusFor(session.engine->Outcome);
}

// The prompter is declared before the program that points to it, so it outlives it. The output
// path keeps the case it was typed in, unlike the source name.
int RunUnravel(const KelcOptions& o) {
    StderrPrompter prompter(o.questions);
    Program program;
    program.prompter = &prompter;
    LoadProgram(program, o);
    const QString name = ProgramName(o.file);
    if (!name.endsWith(QLatin1String(".KEL"))) {
        prompter.Inform(PromptIcon::Exclamation, kUnravelExtensionMessage);
        return kExitRefused;
    }
    const QString output = QFileInfo(o.output).absoluteFilePath();
    const UnravelResult result = UnravelIncludes(program, name, output, o.strip);
    if (prompter.RefusedQuestion()) return kExitRefused;
    return result == UnravelResult::Finished ? kExitFinished : kExitRefused;
}

int RunDatabase(const KelcOptions& o) {
    StderrPrompter prompter(o.questions);
    Program program;
    program.prompter = &prompter;
    LoadProgram(program, o);
    // BoardSession::Open makes this check for the other commands; here no session exists, so it is
    // made directly.
    if (RefuseInTerminalMode(program)) return kExitRefused;
    const QString name = ProgramName(o.file);
    if (!name.endsWith(QLatin1String(".KEL"))) {
        prompter.Inform(PromptIcon::Exclamation, kMakeExtensionMessage);
        return kExitRefused;
    }
    BuildRequest request;
    request.sourcePath = name;
    request.databasePath = o.output.isEmpty() ? QString() : QFileInfo(o.output).absoluteFilePath();
    request.suggestionsWanted = o.suggestions;
    // A run from the command line leaves the current database of the
    // windows as it is.
    request.makeCurrentDatabase = false;
    // Nobody is there to say yes to replacing a file that is no database.
    const QString target = request.databasePath.isEmpty()
                               ? name.left(name.size() - 4) + QStringLiteral(".MDB")
                               : request.databasePath;
    // An empty result counts as no file in the way, and the build goes ahead.
    const QString existing = ResolvePath(target);
    if (!existing.isEmpty() && QFileInfo(existing).isFile() &&
        !WordsDatabase::IsDatabaseFile(existing)) {
        PrintLine(stderr, QStringLiteral("kelc: ") + existing +
                              QStringLiteral(" is not a words database; not replaced"));
        return kExitRefused;
    }

    WordsBuild build(program);
    program.run.BusyState = BusyState::BuildingWords;
    const BuildOutcome outcome = build.Run(request);
    // Reset before the outcome is looked at, so the failure return leaves the program idle too.
    program.run.BusyState = BusyState::Idle;
    if (outcome != BuildOutcome::Finished) {
        if (!build.ErrorText.isEmpty())
            PrintLine(stderr, QStringLiteral("kelc: ") + build.ErrorText);
        return kExitRefused;
    }
    if (o.suggestions) {
        // The report as the build wrote it, statistics included.
        QFile report(ResolvePath(build.ReportPath));
        if (!report.open(QIODevice::ReadOnly)) {
            PrintLine(stderr, QStringLiteral("kelc: ") + build.ReportPath + QStringLiteral(": ") +
                                  report.errorString());
            return kExitRefused;
        }
        const QByteArray bytes = report.readAll();
        // The encoding is judged once from the whole file, as a single line may hold nothing that
        // tells encodings apart.
        const TextEncoding encoding = DetectEncoding(bytes);
        for (const QByteArray& line : SplitLines(bytes))
            PrintLine(stdout, DecodeText(line, encoding));
        return kExitFinished;
    }
    // The statistics the suggestions report ends with, from the new database.
    WordsDatabase database;
    WordStatistics statistics;
    QString error;
    // Statistics are gathered only if the database opened. After a failed open error is still
    // empty, which is how the message below knows to use LastError().
    if (!database.Open(build.DatabasePath) ||
        !GatherStatistics(database.Rom(), statistics, {}, &error)) {
        PrintLine(stderr,
                  QStringLiteral("kelc: ") + (error.isEmpty() ? database.LastError() : error));
        return kExitRefused;
    }
    for (const QString& line : ReportTailLines(statistics, ShortenName(build.DisplayName)))
        PrintLine(stdout, line);
    return kExitFinished;
}

}  // namespace kel::kelc
