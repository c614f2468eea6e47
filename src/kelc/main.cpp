// kelc: the headless command line of KEL-PC. Compiles a program to the board,
// unravels its INCLUDEs, builds its words database, and moves PROM files and
// flash images, from a terminal or a build script, on the same core code the
// windows use.
#include "core/app/Startup.h"
#include "kelc/KelcCommands.h"
#include "kelc/KelcOptions.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelc"));
    QCoreApplication::setApplicationVersion(kel::kCurrentVersion);
    using namespace kel::kelc;

    QString error;
    const auto options = ParseKelcOptions(app.arguments().mid(1), &error);
    if (!options) {
        std::fprintf(stderr, "kelc: %s\n", qPrintable(error));
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(KelcHelpText().toLocal8Bit().constData(), stdout);
        return kExitFinished;
    }
    if (options->version) {
        std::printf("kelc %s\n", qPrintable(kel::kCurrentVersion));
        return kExitFinished;
    }
    const QString& command = options->command;
    if (command == QLatin1String("compile")) return RunCompile(*options);
    if (command == QLatin1String("upload")) return RunUpload(*options);
    if (command == QLatin1String("download")) return RunDownload(*options);
    if (command == QLatin1String("reflash")) return RunReflash(*options);
    if (command == QLatin1String("database")) return RunDatabase(*options);
    return RunUnravel(*options);
}
