/*
 * Routes the help and wizard menu items and F1 to the help desk, and runs the Harvest Wizard with
 * a wait that can be cancelled. Menu commands reach desk_, which calls back through the hooks set
 * in the constructor to open the help window or a system target. The wizard's own hooks close and
 * open editor windows and show the wait dialog. Events are still handled during the wait, so a
 * second wizard command or a close of the main window can arrive in the middle of it.
 */
#include "gui/app/HelpHub.h"

#include "core/help/HelpPages.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/help/BrowserWindow.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kel::gui {

HelpHub::HelpHub(MainWindow& main) : QObject(&main), main_(main), desk_(main.program()) {
    setObjectName(QStringLiteral("HelpHub"));
    desk_.recreateBrowser = [this] { RecreateBrowser(); };
    desk_.shellOpen = [](const QString& target) {
        QDesktopServices::openUrl(QUrl(target));  // failures are ignored
    };
    wait_.yield = [] { QCoreApplication::processEvents(); };

    EditorWorkspace& editors = EditorWorkspace::Of(main);
    wizardHooks_.closeEditorsShowing = [&editors](const QString& name) {
        // The lookup repeats until no editor carries the caption. A refused close must leave the
        // loop, since the same window would be found again without end.
        while (EditorWindow* w = editors.EditorCaptioned(name)) {
            if (!w->close()) break;  // kept open by its save question
        }
    };
    wizardHooks_.openSourceWindow = [&editors](const QString& name) {
        OpenSourceWindow(editors, name);
    };
    wizardHooks_.waiting = [this](bool waiting, const QString& name) {
        ShowWaiting(waiting, name);
    };
    // A close of the main window ends the wait first.
    main.AddCloseGuard([this] {
        // Ends the wait but returns true in every case, so a running wizard never holds the main
        // window open.
        wait_.Cancel();
        return true;
    });
}

HelpHub& HelpHub::Of(MainWindow& main) {
    // The hub is a direct child of the main window, so the child list serves as the registry and a
    // hub made here is found by the next call. Of() alone registers no commands.
    if (auto* hub = main.findChild<HelpHub*>(QString(), Qt::FindDirectChildrenOnly)) return *hub;
    return *new HelpHub(main);
}

HelpHub& HelpHub::Install(MainWindow& main) {
    HelpHub& hub = Of(main);
    hub.RegisterCommands();
    return hub;
}

// The menus must exist before this runs: RegisterMainCommand drops a name it can't find, and the
// item would stay disabled.
void HelpHub::RegisterCommands() {
    EditorWorkspace& editors = EditorWorkspace::Of(main_);
    const struct {
        const char* name;
        std::function<void()> command;
    } commands[] = {
        {"mnuM4810", [this] { desk_.ShowHelpPage(kManual4810Contents); }},
        {"mnuM7731", [this] { desk_.ShowHelpPage(kManual7731Contents); }},
        {"mnuMReadme", [this] { desk_.ShowHelpPage(kLatestInformationPage); }},
        {"mnuWebsiteL", [this] { desk_.ShowHelpPage(kWebsiteOnDiskPage); }},
        {"mnuOnScreen", [this] { desk_.ContextHelp(QString()); }},
        {"mnuWebsiteR", [this] { desk_.OpenLiveWebsite(); }},
        {"mnuPrices", [this] { desk_.OpenPricesAndOrdering(); }},
    };
    for (const auto& c : commands) {
        const QString name = QString::fromLatin1(c.name);
        main_.RegisterMainCommand(name, c.command);
        // The editor's command keeps its own copy, as the table ends with this method.
        auto command = c.command;
        editors.RegisterCommand(name, [command](EditorWindow&) { command(); });
    }
    editors.RegisterCommand(QStringLiteral("mnuFwizard"),
                            [this](EditorWindow&) { RunHarvestWizard(); });
    editors.RegisterCommand(QStringLiteral("mnuDFexplore"),
                            [this](EditorWindow&) { StartForthExplorer(); });

    // F1 in the editors, the report window and the terminal and its dialogs.
    editors.contextHelp = [this](const QString& topic) { ContextHelp(topic); };
    main_.linkHub()->keyHooks().contextHelp = [this](const QString& topic) { ContextHelp(topic); };
    // "Yes" in the start-up wizard question.
    main_.linkHub()->dialogs().hooks().startHarvestWizard = [this] { RunHarvestWizard(); };
}

void HelpHub::RecreateBrowser() {
    if (browser_) {
        browser_->close();
        delete browser_;  // one help window at a time, from now on
    }
    browser_ = new BrowserWindow(&main_, desk_.BrowserURL);
    browser_->show();
}

QString HelpHub::RunHarvestWizard() {
    // The wait's yield handles events, so a menu click can call this again while the first run is
    // still on the stack.
    if (wait_.IsWaiting()) {
        if (waitDialog_) waitDialog_->raise();
        return {};  // one wizard at a time
    }
    // The kel:: is needed: inside the class the plain name means this member.
    return kel::RunHarvestWizard(main_.program(), wizardHooks_, wait_);
}

void HelpHub::StartForthExplorer() {
    kel::StartForthExplorer(main_.program());
}

void HelpHub::ShowWaiting(bool waiting, const QString& name) {
    if (!waiting) {
        // The event loop deletes the dialog later, but the pointer is cleared at once, so
        // wizardWaitDialog() is null from here on.
        if (waitDialog_) waitDialog_->deleteLater();
        waitDialog_ = nullptr;
        return;
    }
    auto* dialog = new QDialog(&main_);
    dialog->setObjectName(QStringLiteral("frmWizardWait"));
    dialog->setWindowTitle(QStringLiteral("Harvest wizard"));
    auto* layout = new QVBoxLayout(dialog);
    auto* label =
        new QLabel(QStringLiteral("Waiting for the Harvest Wizard to write ") + name, dialog);
    label->setObjectName(QStringLiteral("lblWait"));
    layout->addWidget(label);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { wait_.Cancel(); });
    // Escape and the title bar's close button reject the dialog. Both count as Cancel, or the wait
    // would go on with no dialog to stop it.
    connect(dialog, &QDialog::rejected, this, [this] { wait_.Cancel(); });
    waitDialog_ = dialog;
    dialog->show();
}

}  // namespace kel::gui
