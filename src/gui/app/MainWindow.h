#pragma once

#include "core/app/CapsLockRestore.h"
#include "core/app/MainTitle.h"
#include "core/app/Startup.h"
#include "core/app/StartupServices.h"
#include "core/base/Program.h"
#include "core/editor/EditorSession.h"
#include "gui/app/MessageBoxPrompter.h"
#include "gui/common/MainFrame.h"

#include <QHash>
#include <QList>

#include <functional>

class QMdiArea;
class QMenu;

namespace kel::gui {

class LinkHub;

// frmMDI: the multiple-document main window that holds the editors, the
// terminal and the report window.
//
// Life: construct, adjust program() when needed (tests put a recording
// prompter there), then call RunStartup(), which runs the whole start-up
// sequence. Each step that belongs to another subsystem is one method of the
// StartupServices part of this class (MainWindowStartup.cpp): that is where
// each subsystem's window or link is called. Subsystem objects owned by the
// main window are created in CreateSubsystems().
//
// Closing: every close guard (AddCloseGuard, e.g. the editor windows' save
// questions) is asked in turn; one veto keeps the program running with its
// lock file. When the close goes ahead the lock file is removed and the
// scratch file SELECTED.KEL deleted.
class MainWindow : public MainFrame, private StartupServices {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs the start-up sequence. False when the user chose to end at once
    // (OK to the already-running question): the caller ends the program.
    bool RunStartup(const QString& commandLine,
                    const HostEnvironment& host = HostEnvironment::FromSystem());
    bool started() const { return started_; }

    QMdiArea* mdiArea() const override { return mdi_; }
    Program& program() override { return program_; }
    // The board connection, link primitives and terminal window.
    LinkHub* linkHub() const { return linkHub_; }

    // Recomputes the title from the board type and the connection.
    void MainTitle() override;
    // The link's answer to "is the TCP client connected" for the title.
    void setRemoteConnectionState(const RemoteConnectionState* state) { remoteState_ = state; }

    // The keyboard's Caps Lock as switched at start and put back at the end
    // (tests give it a keyboard of their own before RunStartup()).
    CapsLockRestore& capsLock() { return capsLock_; }

    void AddCloseGuard(CloseGuard guard) override { closeGuards_.append(std::move(guard)); }

    // The menu item or menu with the given object name (see MainMenus.cpp
    // for the names), or null.
    QAction* menuAction(const QString& objectName) const;
    QMenu* menu(const QString& objectName) const;
    // The object name of item `index` of a menu control array
    // ("mnuOTimeoutArray(1)").
    static QString ArrayItemName(const QString& arrayName, int index);

    // Connects a main menu item to its command and enables it (a second
    // registration replaces the first). Items without one stay disabled.
    void RegisterMainCommand(const QString& objectName, std::function<void()> command);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // StartupServices: the steps of other subsystems (MainWindowStartup.cpp).
    void CalibrateDelays() override;
    void ShowSettingsCheckMarks() override;
    void SwitchCapsLockOn() override;
    void CreateEditorTable() override;
    void OpenFileInFirstEditor(const QString& file) override;
    void OpenNewSourceWindow() override;
    void PlaceReportWindow() override;
    void ShowComputerDialog() override;
    void InitialiseBoardAndFocusTerminal() override;
    void ShowReflashCommand(bool visible) override;

    void CreateSubsystems();
    void CreateMenus();
    void WireMainCommands();
    void RunMainCommand(QAction* action);
    void SuspendMenuShortcuts(bool suspended);
    void ToggleCapture();
    void ChooseTerminalColour(bool background);
    bool CloseGuardsAgree();
    // Brings back the editor windows of the last close (Restore session ON).
    void RestoreLastSession(const QString& commandLine);
    // Keeps the editor windows open at the close for the next start.
    void SaveSessionOfClose(const QList<SessionWindow>& session, const SessionOutline& outline);

    Program program_;
    MessageBoxPrompter prompter_;
    QMdiArea* mdi_ = nullptr;
    LinkHub* linkHub_ = nullptr;
    const RemoteConnectionState* remoteState_ = nullptr;
    QList<CloseGuard> closeGuards_;
    CapsLockRestore capsLock_;
    QHash<QString, std::function<void()>> mainCommands_;
    bool started_ = false;
};

}  // namespace kel::gui
