#include "gui/app/MainWindow.h"

#include "gui/app/CapsLockKey.h"
#include "gui/app/CompilerHub.h"
#include "gui/common/DialogFocus.h"
#include "gui/editor/EditCommandsMenu.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/FindCommands.h"
#include "gui/editor/PrintCommands.h"
#include "gui/editor/SessionRestore.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "gui/words/WordsHub.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>

namespace kel::gui {

MainWindow::MainWindow(QWidget* parent) : MainFrame(parent), prompter_(this) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(kProgramTitle);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi_);
    resize(1000, 700);

    program_.prompter = &prompter_;
    // Focus goes back where it was after every dialog of the program.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        DialogFocus::Install(*app);
    capsLock_.SetKeyboard(HostCapsLockKeyboard());
    program_.yield = [] { QCoreApplication::processEvents(); };

    CreateSubsystems();
    CreateMenus();
    WireMainCommands();
}

MainWindow::~MainWindow() {
    // The MDI area outlives the menu bar while the children go.
    disconnect(mdi_, nullptr, this, nullptr);
    // The link refers to the program state, which goes before the children.
    delete linkHub_;
}

void MainWindow::CreateSubsystems() {
    // Each subsystem that lives as long as the main window is created here.
    linkHub_ = new LinkHub(program_, mdi_, this);
    setRemoteConnectionState(linkHub_);
    // F2 and the Tab key of the editors reach the link; the terminal's Tab
    // reaches the current editor.
    EditorWorkspace& editors = EditorWorkspace::Of(*this);
    editors.haltBoard = [this] { linkHub_->link().HaltBoard(); };
    editors.focusTerminal = [this] { linkHub_->FocusTerminal(); };
    linkHub_->keyHooks().focusCurrentEditor = [&editors] { return editors.FocusCurrentEditor(); };
    // A terminal created after the editors takes the display font and place too.
    connect(linkHub_, &LinkHub::terminalCreated, this, [&editors] { editors.ApplyDisplayFont(); });
    linkHub_->dialogs().hooks().mainTitle = [this] { MainTitle(); };
    linkHub_->dialogs().hooks().showReflashCommand = [this](bool visible) {
        ShowReflashCommand(visible);
    };
    // The Edit menu, find and printing of the editor windows.
    RegisterEditCommands(editors);
    RegisterFindCommands(editors);
    RegisterPrintCommands(editors);
    CompilerHub::Install(*this);
    // The words window; a change of board closes it.
    WordsHub& words = WordsHub::Install(*this);
    linkHub_->dialogs().hooks().closeWordsViewer = [&words] { words.CloseWordsWindow(); };
}

bool MainWindow::RunStartup(const QString& commandLine, const HostEnvironment& host) {
    // The start-up places its windows by the size of the MDI area, which a
    // window not yet shown has not been given: lay the frame out first.
    if (!isVisible()) {
        ensurePolished();
        if (layout()) layout()->activate();
        // A hidden scroll area lays out its viewport only on a resize event.
        QResizeEvent resize(mdi_->size(), QSize());
        QCoreApplication::sendEvent(mdi_, &resize);
    }
    Startup sequence(program_, *this, host);
    started_ = sequence.Run(commandLine);
    if (started_ && program_.settings.RestoreSessionOn()) RestoreLastSession(commandLine);
    return started_;
}

void MainWindow::MainTitle() {
    const bool connected = remoteState_ && remoteState_->IsRemoteConnected();
    const bool lost = remoteState_ && remoteState_->IsSerialLost();
    setWindowTitle(MainTitleText(program_.settings, connected, lost));
}

QAction* MainWindow::menuAction(const QString& objectName) const {
    return menuBar()->findChild<QAction*>(objectName);
}

QMenu* MainWindow::menu(const QString& objectName) const {
    return menuBar()->findChild<QMenu*>(objectName);
}

bool MainWindow::CloseGuardsAgree() {
    for (const CloseGuard& guard : closeGuards_)
        if (guard && !guard()) return false;
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The editor windows close while the guards are asked: what they were
    // is taken first, and kept only when the close goes ahead.
    const QList<SessionWindow> session = CaptureSession(EditorWorkspace::Of(*this));
    const SessionOutline outline = CaptureOutline(EditorWorkspace::Of(*this));
    if (!CloseGuardsAgree()) {
        // Still running, so still guarded: the lock file stays.
        event->ignore();
        return;
    }
    if (started_) {
        if (program_.settings.RestoreSessionOn()) SaveSessionOfClose(session, outline);
        CloseGoesAhead(program_);
        FinalCleanUp(program_);
        // The desktop keeps Caps Lock after this program: leave it as found.
        capsLock_.RestoreFoundState();
    }
    event->accept();
}

void MainWindow::RestoreLastSession(const QString& commandLine) {
    EditorWorkspace& editors = EditorWorkspace::Of(*this);
    // A file named on the command line is what this start is for: it stays in front.
    QPointer<EditorWindow> named;
    if (!commandLine.trimmed().isEmpty()) named = editors.CurrentEditorWindow();
    const StoredSession stored = ReadSession(program_);
    RestoreSession(editors, stored.windows);
    if (named) editors.ShowEditor(named->slot());
    RestoreOutline(editors, stored.outline);
}

void MainWindow::SaveSessionOfClose(const QList<SessionWindow>& session,
                                    const SessionOutline& outline) {
    const SaveResult saved = SaveSession(program_, session, outline);
    if (!saved.ok())
        program_.Prompt().Inform(PromptIcon::Information,
                                 QStringLiteral("Can't write the session file ") +
                                     SessionFilePath(program_) + QStringLiteral(": ") +
                                     saved.reason);
}

}  // namespace kel::gui
