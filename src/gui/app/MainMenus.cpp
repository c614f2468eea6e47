#include "core/app/About.h"
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kel::gui {

namespace {

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    return m;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

void MainWindow::createMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    QMenu* file = AddMenu(bar, "mnuFile", QStringLiteral("&File"));
    QAction* exit = AddItem(file, "mnuFExit", QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = AddMenu(bar, "mnuHelp", QStringLiteral("&Help"));
    QAction* about = AddItem(help, "mnuHAbout", QStringLiteral("&About"));
    connect(about, &QAction::triggered, this, [this] { ShowAbout(program_.Prompt()); });
}

}  // namespace kel::gui
