#include "gui/app/MainWindow.h"

#include <QMdiArea>

namespace kel::gui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(kProgramTitle);
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    resize(1000, 700);
}

MainWindow::~MainWindow() = default;

} // namespace kel::gui
