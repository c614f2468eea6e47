#pragma once

#include "gui/link/ComputerDialog.h"
#include "gui/link/DelayDialog.h"
#include "gui/link/RemoteDialog.h"
#include "gui/link/WizardRequestDialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kel {
class Program;
}

namespace kel::gui {

class LinkHub;

// What the connection dialogs reach outside the link; filled by the owners
// of those parts (main window, words viewer, external programs).
struct ConnectionDialogHooks {
    std::function<void()> mainTitle;
    std::function<void(bool visible)> showReflashCommand;
    std::function<void()> closeWordsViewer;
    std::function<void()> startHarvestWizard;
};

// Opens the four modeless dialogs that decide what the program is connected
// to (computer board, remote connection, intercharacter delay, wizard
// request), each centred over the main window, and holds their common
// follow-up.
class ConnectionDialogs : public QObject {
    Q_OBJECT
public:
    ConnectionDialogs(Program& program, LinkHub& hub, QWidget* mainWindow,
                      QObject* parent = nullptr);
    ~ConnectionDialogs() override;

    ConnectionDialogHooks& hooks() { return hooks_; }
    Program& program() { return program_; }
    LinkHub& hub() { return hub_; }

    ComputerDialog* ShowComputerDialog();
    RemoteDialog* ShowRemoteDialog();
    DelayDialog* ShowDelayDialog();
    WizardRequestDialog* ShowWizardRequest();

    // The dialogs while open, else null.
    ComputerDialog* computerDialog() const { return computer_; }
    RemoteDialog* remoteDialog() const { return remote_; }
    DelayDialog* delayDialog() const { return delay_; }
    WizardRequestDialog* wizardRequest() const { return wizard_; }

    // The follow-up of every connection choice: the wizard question when it
    // applies, else the terminal gets the focus.
    void WizardOrTerminal();
    // Shows the board's delay in the delay dialog when it is open.
    void UpdateDelayDialog();

    void MainTitle();
    void ShowReflashCommand(bool visible);
    void CloseWordsViewer();
    void StartHarvestWizard();

private:
    void Place(QWidget* dialog);

    Program& program_;
    LinkHub& hub_;
    QPointer<QWidget> mainWindow_;
    ConnectionDialogHooks hooks_;
    QPointer<ComputerDialog> computer_;
    QPointer<RemoteDialog> remote_;
    QPointer<DelayDialog> delay_;
    QPointer<WizardRequestDialog> wizard_;
};

}  // namespace kel::gui
