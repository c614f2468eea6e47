// An empty main window: shown, then ended at the first turn of the event
// loop, as kel-pc --print-title-and-quit ends after its start.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("%s\n", window.windowTitle().toLocal8Bit().constData());
        std::fflush(stdout);
        QApplication::exit(0);
    });
    return app.exec();
}
