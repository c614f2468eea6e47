#include "gui/app/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KEL-PC"));
    kel::gui::MainWindow window;
    window.show();
    return app.exec();
}
