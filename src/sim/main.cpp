// kelsim: the simulated KEL board on a pseudo-terminal or on loopback TCP.
#include "BuildPaths.h"
#include "sim/Board.h"
#include "sim/BoardFiles.h"
#include "sim/BoardLink.h"
#include "sim/Options.h"
#include "sim/PtyServer.h"
#include "sim/SignalQuit.h"
#include "sim/TcpServer.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace kel::sim;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = ParseOptions(args, &error);
    // Bad options end with 2, a failure to open files or ports with 1, so a script can tell them
    // apart.
    if (!options) {
        std::fprintf(stderr, "kelsim: %s\nTry 'kelsim --help'.\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("kelsim %s\n", KELPC_VERSION);
        return 0;
    }
    // The word list needs only a Forth built from the board options; no link, file or event loop
    // is set up for it.
    if (options->words) {
        const Forth forth(options->board);
        for (const std::string& name : forth.WordNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    // A write to a peer that has gone then fails with an error, where SIGPIPE would by default end
    // the program.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    // Built after the application object, because its socket notifier needs this thread's event
    // dispatcher.
    SignalQuit quitOnSignal;

    Board board(options->board, Board::Faults{options->silent, options->crOnly});
    BoardLink link(board,
                   BoardLink::Settings{options->minGapMs, options->baud, options->closeAfterLines});
    BoardFiles files(
        board, link,
        BoardFiles::Names{options->flashFile, options->recordFile, options->memoryDumpFile});
    if (!files.Open(&error)) {
        std::fprintf(stderr, "kelsim: %s\n", error.c_str());
        return 1;
    }
    // Declared after link and so destroyed before it, since the pseudo-terminal and TCP servers
    // are built on that link.
    std::unique_ptr<PtyServer> pty;
    std::unique_ptr<TcpServer> tcp;
    std::unique_ptr<HeartbeatServer> heartbeat;

    if (options->pty) {
        pty = std::make_unique<PtyServer>(link);
        if (!pty->Open(options->ptyLink, &error)) {
            std::fprintf(stderr, "kelsim: %s\n", error.c_str());
            return 1;
        }
        QObject::connect(pty.get(), &PtyServer::Closed, &app, &QCoreApplication::quit);
        std::printf("PTY %s\n", pty->SlavePath().c_str());
        if (!options->ptyLink.empty()) std::printf("LINK %s\n", options->ptyLink.c_str());
    }
    if (options->tcpPort) {
        QString why;
        tcp = std::make_unique<TcpServer>(link);
        if (!tcp->Listen(*options->tcpPort, &why)) {
            std::fprintf(stderr, "kelsim: TCP port %d: %s\n", *options->tcpPort,
                         why.toLocal8Bit().constData());
            return 1;
        }
        // Prints the port really bound, which differs from the option when that is 0 and the
        // system picks a free one.
        std::printf("TCP %d\n", tcp->Port());
    }
    if (options->heartbeatPort) {
        QString why;
        heartbeat = std::make_unique<HeartbeatServer>();
        if (!heartbeat->Listen(*options->heartbeatPort, &why)) {
            std::fprintf(stderr, "kelsim: heartbeat port %d: %s\n", *options->heartbeatPort,
                         why.toLocal8Bit().constData());
            return 1;
        }
        std::printf("HEARTBEAT %d\n", heartbeat->Port());
    }
    std::printf("READY\n");
    // Stdout into a pipe is buffered in blocks, so without the flush a parent waiting for READY
    // would see nothing while the event loop runs.
    std::fflush(stdout);
    const int rc = app.exec();
    // Reached when the event loop has quit, for instance on a signal; board and link are still
    // alive for Finish.
    files.Finish();
    if (pty) pty->Close();
    return rc;
}
