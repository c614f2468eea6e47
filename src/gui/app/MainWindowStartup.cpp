// The start-up steps that belong to other subsystems: each one calls that
// subsystem's window or link here. A step whose subsystem is not built yet
// does nothing.
#include "core/link/Link.h"
#include "gui/app/MainWindow.h"
#include "gui/link/LinkHub.h"

#include <QAction>

namespace kel::gui {

void MainWindow::CalibrateDelays() {
    Link link(program_);
    link.CalibrateDelays();
}

void MainWindow::SwitchCapsLockOn() {}

void MainWindow::CreateEditorTable() {}

void MainWindow::OpenFileInFirstEditor(const QString& file) {
    (void)file;
}

void MainWindow::OpenNewSourceWindow() {}

void MainWindow::PlaceReportWindow() {}

void MainWindow::ShowComputerDialog() {}

void MainWindow::InitialiseBoardAndFocusTerminal() {
    linkHub_->link().InitialiseBoard();
    linkHub_->FocusTerminal();
}

void MainWindow::ShowReflashCommand(bool visible) {
    if (QAction* reflash = menuAction(QStringLiteral("mnuPReflash"))) reflash->setVisible(visible);
}

}  // namespace kel::gui
