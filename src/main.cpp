/*
 * Starts the windowed program, or answers on the console and leaves. Arguments are parsed before
 * QApplication exists, so a usage mistake returns 2 and help or version 0 without a display.
 */
#include "core/app/CommandLine.h"
#include "core/app/Startup.h"
#include "gui/app/MainWindow.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList words;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before any window system is needed.
    const kel::ProgramArguments args = kel::ParseProgramArguments(ArgumentsOf(argc, argv));
    if (!args.error.isEmpty()) {
        std::fprintf(stderr, "kel-pc: %s\nTry 'kel-pc --help'.\n", qPrintable(args.error));
        return 2;
    }
    if (args.help) {
        std::fputs(kel::ProgramHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (args.version) {
        std::printf("kel-pc %s\n", qPrintable(kel::kCurrentVersion));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KEL-PC"));
    QApplication::setApplicationVersion(kel::kCurrentVersion);

    kel::gui::MainWindow window;
    // A false result ends the program with status 0, before the window is shown.
    if (!window.RunStartup(kel::JoinCommandLine(args.fileWords))) return 0;
    window.show();

    if (args.printTitleAndQuit) {
        // A zero timer fires only once exec() runs the event loop; calling exit before that would
        // have no effect.
        QTimer::singleShot(0, &app, [&] {
            std::printf("%s\n", window.windowTitle().toLocal8Bit().constData());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    } else if (args.closeAfterStart) {
        QTimer::singleShot(0, &window, [&] { window.close(); });
    }
    return app.exec();
}
