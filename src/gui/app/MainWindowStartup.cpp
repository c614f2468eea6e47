// The start-up steps that belong to other subsystems: each one calls that
// subsystem's window or link here. A step whose subsystem is not built yet
// does nothing.
#include "core/link/Link.h"
#include "gui/app/CompilerHub.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorOptionsInstall.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"

#include <QAction>
#include <QMenu>

namespace kel::gui {

void MainWindow::CalibrateDelays() {
    linkHub_->link().CalibrateDelays();
}

void MainWindow::SwitchCapsLockOn() {
    capsLock_.SwitchOnWhenOff();
}

void MainWindow::CreateEditorTable() {
    EditorWorkspace& editors = EditorWorkspace::Of(*this);
    if (QMenu* file = menu(QStringLiteral("mnuFile"))) editors.AttachMainRecentFiles(file);
    InstallEditorOptionsCommands(editors);
}

void MainWindow::OpenFileInFirstEditor(const QString& file) {
    EditorWorkspace& editors = EditorWorkspace::Of(*this);
    QString name = file;
    // A last file that is gone leaves the program with an empty editor.
    if (!LoadSourceFile(editors, name)) editors.NewSourceWindow();
}

void MainWindow::OpenNewSourceWindow() {
    EditorWorkspace::Of(*this).NewSourceWindow();
}

void MainWindow::PlaceReportWindow() {
    CompilerHub::Of(*this).PlaceReportWindow();
}

void MainWindow::ShowComputerDialog() {
    linkHub_->dialogs().ShowComputerDialog();
}

void MainWindow::InitialiseBoardAndFocusTerminal() {
    linkHub_->link().InitialiseBoard();
    linkHub_->FocusTerminal();
}

void MainWindow::ShowReflashCommand(bool visible) {
    if (QAction* reflash = menuAction(QStringLiteral("mnuPReflash"))) reflash->setVisible(visible);
}

}  // namespace kel::gui
