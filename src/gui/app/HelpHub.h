#pragma once

#include "core/help/HarvestWizard.h"
#include "core/help/HelpDesk.h"
#include "core/help/OutputFileWait.h"
#include "gui/help/BrowserWindow.h"

#include <QObject>
#include <QPointer>

class QDialog;

namespace kel::gui {

class EditorWorkspace;
class MainWindow;

// Help and the external programs of one main window: the help window, the
// Manual and Help menu items of the main and editor windows, F1 in every
// window, the Harvest Wizard and Forth Explorer. Created with the main
// window's other subsystems; found with Of().
class HelpHub : public QObject {
    Q_OBJECT
public:
    static HelpHub& Install(MainWindow& main);
    static HelpHub& Of(MainWindow& main);

    HelpDesk& desk() { return desk_; }
    // The help window, when one is open.
    BrowserWindow* browserWindow() const { return browser_; }

    // F1 in a window: the help topic of that window (see HelpTopic).
    void ContextHelp(const QString& topic) { desk_.ContextHelp(topic); }

    // The wizard run; starts its programs through `start` (tests give
    // stand-ins). Returns the name opened, empty when none was.
    QString RunHarvestWizard();
    HarvestWizardHooks& wizardHooks() { return wizardHooks_; }
    OutputFileWait& wizardWait() { return wait_; }
    // frmWizardWait while the wait runs, with its cmdCancel.
    QDialog* wizardWaitDialog() const { return waitDialog_; }
    void StartForthExplorer();

private:
    explicit HelpHub(MainWindow& main);
    void RecreateBrowser();
    void RegisterCommands();
    void ShowWaiting(bool waiting, const QString& name);

    MainWindow& main_;
    HelpDesk desk_;
    QPointer<BrowserWindow> browser_;
    HarvestWizardHooks wizardHooks_;
    OutputFileWait wait_;
    QPointer<QDialog> waitDialog_;
};

}  // namespace kel::gui
