#include "core/app/CommandLine.h"
#include "gui/app/MainWindow.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

// Switches for scripted runs; everything else is the source file to open.
//   --print-title-and-quit  start, print the main window's title on standard
//                           output and end without closing the window (as a
//                           program ended from outside would).
//   --close-after-start     start, then close the main window as the user would.
struct Arguments {
    bool printTitleAndQuit = false;
    bool closeAfterStart = false;
    QStringList fileWords;
};

Arguments ParseArguments(int argc, char** argv) {
    Arguments out;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--print-title-and-quit"))
            out.printTitleAndQuit = true;
        else if (arg == QLatin1String("--close-after-start"))
            out.closeAfterStart = true;
        else
            out.fileWords << arg;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KEL-PC"));
    const Arguments args = ParseArguments(argc, argv);

    kel::gui::MainWindow window;
    if (!window.startup(kel::JoinCommandLine(args.fileWords))) return 0;
    window.show();

    if (args.printTitleAndQuit) {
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
