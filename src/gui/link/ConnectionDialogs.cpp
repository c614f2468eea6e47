/*
 * Creates the connection dialogs on demand and passes their requests on to the rest of the
 * program. A Show function reuses the dialog that its QPointer still holds, or builds a new one
 * once that pointer has gone null, and Place then brings it to the front. Requests for other parts
 * go through the hooks, and a hook nobody has filled does nothing.
 */
#include "gui/link/ConnectionDialogs.h"

#include "core/link/ConnectionChoices.h"
#include "gui/link/ComputerDialog.h"
#include "gui/link/DelayDialog.h"
#include "gui/link/LinkHub.h"
#include "gui/link/RemoteDialog.h"
#include "gui/link/WizardRequestDialog.h"

#include <QWidget>

namespace kel::gui {

ConnectionDialogs::ConnectionDialogs(Program& program, LinkHub& hub, QWidget* mainWindow,
                                     QObject* parent)
    : QObject(parent), program_(program), hub_(hub), mainWindow_(mainWindow) {}

// The dialogs are children of the main window, not of this object, yet hold a reference to it, so
// they must go first. Deleting a null pointer does nothing.
ConnectionDialogs::~ConnectionDialogs() {
    // Their closing rules write settings; a program going away keeps them.
    for (QWidget* w : std::initializer_list<QWidget*>{computer_, remote_, delay_, wizard_})
        delete w;
}

void ConnectionDialogs::Place(QWidget* dialog) {
    // The size must be settled before centring: a dialog of 300 by 200 is moved to 150 left of and
    // 100 above the centre.
    dialog->adjustSize();
    if (mainWindow_) {
        const QRect area = mainWindow_->frameGeometry();
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

ComputerDialog* ConnectionDialogs::ShowComputerDialog() {
    if (!computer_) computer_ = new ComputerDialog(*this, mainWindow_);
    Place(computer_);
    return computer_;
}

RemoteDialog* ConnectionDialogs::ShowRemoteDialog() {
    if (!remote_) remote_ = new RemoteDialog(*this, mainWindow_);
    Place(remote_);
    return remote_;
}

DelayDialog* ConnectionDialogs::ShowDelayDialog() {
    if (!delay_) delay_ = new DelayDialog(*this, mainWindow_);
    Place(delay_);
    return delay_;
}

WizardRequestDialog* ConnectionDialogs::ShowWizardRequest() {
    if (!wizard_) wizard_ = new WizardRequestDialog(*this, mainWindow_);
    Place(wizard_);
    return wizard_;
}

void ConnectionDialogs::WizardOrTerminal() {
    if (ShouldAskWizardQuestion(program_))
        ShowWizardRequest();
    else
        hub_.FocusTerminal();
}

void ConnectionDialogs::UpdateDelayDialog() {
    if (delay_) delay_->UpdateDelayDialog();
}

void ConnectionDialogs::MainTitle() {
    // Calling an empty std::function would throw.
    if (hooks_.mainTitle) hooks_.mainTitle();
}

void ConnectionDialogs::ShowReflashCommand(bool visible) {
    if (hooks_.showReflashCommand) hooks_.showReflashCommand(visible);
}

void ConnectionDialogs::CloseWordsViewer() {
    if (hooks_.closeWordsViewer) hooks_.closeWordsViewer();
}

void ConnectionDialogs::StartHarvestWizard() {
    if (hooks_.startHarvestWizard) hooks_.startHarvestWizard();
}

}  // namespace kel::gui
