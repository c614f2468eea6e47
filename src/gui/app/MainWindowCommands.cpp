// The commands behind the main window's menu items. Each subsystem registers
// its items here (or from its own file through registerMainCommand); an item
// without a command stays disabled.
#include "core/app/About.h"
#include "core/app/MainCommands.h"
#include "core/editor/EditorOptions.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorOptionsCommands.h"
#include "gui/editor/ExternalProgramsCommands.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/app/HelpHub.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "gui/words/WordsHub.h"
#include "gui/app/CompilerHub.h"
#include "gui/prom/PromCommands.h"

#include <QAction>

namespace kel::gui {

// Called last in the constructor, after the subsystems and the menus exist: linkHub_ is used at
// once further down to hook the received bytes. The commands themselves look up the workspace,
// words and compiler objects when they run.
void MainWindow::wireMainCommands() {
    // Goes through closeEvent, so the close guards can still veto the exit.
    registerMainCommand(QStringLiteral("mnuFExit"), [this] { close(); });
    registerMainCommand(QStringLiteral("mnuHAbout"), [this] { ShowAbout(program_.Prompt()); });

    // File and window commands of the editor windows.
    registerMainCommand(QStringLiteral("mnuFNew"),
                        [this] { EditorWorkspace::Of(*this).NewSourceWindow(); });
    registerMainCommand(QStringLiteral("mnuFOpen"),
                        [this] { OpenCommand(EditorWorkspace::Of(*this)); });
    registerMainCommand(QStringLiteral("mnuFKill"),
                        [this] { KillCommand(EditorWorkspace::Of(*this)); });
    registerMainCommand(QStringLiteral("mnuFExternal"), [this] {
        ExternalProgramsCommands::OpenExternalEditor(EditorWorkspace::Of(*this));
    });
    registerMainCommand(QStringLiteral("mnuFDos"), [this] {
        ExternalProgramsCommands::OpenCommandShell(EditorWorkspace::Of(*this));
    });
    registerMainCommand(QStringLiteral("mnuMRomUpdates"), [this] {
        ExternalProgramsCommands::ShowRomUpdates(EditorWorkspace::Of(*this));
    });
    registerMainCommand(QStringLiteral("mnuOFont"), [this] {
        EditorOptionsCommands::ChooseDisplayFont(EditorWorkspace::Of(*this), this);
    });
    registerMainCommand(QStringLiteral("mnuWCascade"),
                        [this] { EditorWorkspace::Of(*this).CascadeSource(); });
    registerMainCommand(QStringLiteral("mnuWTileH"),
                        [this] { EditorWorkspace::Of(*this).TileHorizontal(); });
    registerMainCommand(QStringLiteral("mnuWTileV"),
                        [this] { EditorWorkspace::Of(*this).TileVertical(); });
    registerMainCommand(QStringLiteral("mnuWArrangeIcons"),
                        [this] { EditorWorkspace::Of(*this).ArrangeIcons(); });

    // The connection dialogs.
    registerMainCommand(QStringLiteral("mnuOComputer"),
                        [this] { linkHub_->dialogs().ShowComputerDialog(); });
    registerMainCommand(QStringLiteral("mnuODelay"),
                        [this] { linkHub_->dialogs().ShowDelayDialog(); });
    registerMainCommand(QStringLiteral("mnuORemote"),
                        [this] { linkHub_->dialogs().ShowRemoteDialog(); });

    // The words database.
    registerMainCommand(QStringLiteral("mnuDView"), [this] { WordsHub::Of(*this).ViewDatabase(); });
    registerMainCommand(QStringLiteral("mnuMForthWords"),
                        [this] { WordsHub::Of(*this).ForthWords(); });

    // The PROMs menu.
    auto prom = [this] {
        // Evaluated on each call, so the compiler hub, link and engine are fetched when a PROM
        // command runs, not when it is registered.
        CompilerHub& compiler = CompilerHub::Of(*this);
        return PromContext{program_,
                           linkHub_->link(),
                           compiler.engine(),
                           compiler.report(),
                           this,
                           [this](const QString& topic) { linkHub_->ContextHelp(topic); }};
    };
    // The three commands copy prom, since the local lambda is gone once this method returns; the
    // copy holds just the window pointer.
    registerMainCommand(QStringLiteral("mnuPUpload"), [prom] { ShowPromUploadDialog(prom()); });
    registerMainCommand(QStringLiteral("mnuPDownload"), [prom] { RunPromDownload(prom()); });
    registerMainCommand(QStringLiteral("mnuPReflash"), [prom] { ShowReflashDialog(prom()); });

    registerMainCommand(QStringLiteral("mnuFCapture"), [this] { captureCommand(); });
    // Capture to file sees every byte the terminal receives.
    linkHub_->screen().onReceived = [this](const QByteArray& bytes) {
        // A true result ends the handler here, so the bytes cost nothing more and the steps below
        // run only after a failed write.
        if (program_.capture.Append(bytes)) return;
        // The disk is full (or the file went away): capture ends here, once.
        menuAction(QStringLiteral("mnuFCapture"))->setChecked(false);
        // The tick is cleared before this message because a message box runs its own event loop
        // and holds the handler until the user answers.
        program_.Prompt().inform(PromptIcon::Exclamation,
                                 QStringLiteral("Capture to file stopped, can't write file ") +
                                     program_.settings.CaptureFile + QStringLiteral(": ") +
                                     program_.capture.FailureReason());
    };
    registerMainCommand(QStringLiteral("mnuDZap"),
                        [this] { ZapDictionary(program_, linkHub_->link()); });

    // Each command captures its own index by value. Index 1, for instance, serves the item named
    // "mnuOTimeoutArray(1)", so the menu must hold one item for each entry of kTimeoutValues.
    for (int i = 0; i < kTimeoutValues.size(); ++i) {
        registerMainCommand(ArrayItemName(QStringLiteral("mnuOTimeoutArray"), i), [this, i] {
            // Sets the tick outright instead of relying on the click's own toggle: choosing the
            // value already in force leaves it ticked.
            menuAction(ArrayItemName(QStringLiteral("mnuOTimeoutArray"), i))->setChecked(true);
            SelectTimeout(program_, i);
        });
    }
    for (int i = 0; i < kBaudValues.size(); ++i) {
        // Same scheme as the timeouts: the index into kBaudValues and the index in the item's name
        // must agree.
        registerMainCommand(ArrayItemName(QStringLiteral("mnuOBaudArray"), i), [this, i] {
            menuAction(ArrayItemName(QStringLiteral("mnuOBaudArray"), i))->setChecked(true);
            // The hook receives the rate as text and looks up the serial port only when it is
            // called, so SelectBaudRate itself needs no access to the link hub.
            SelectBaudRate(program_, i, [this](const QString& baud) {
                linkHub_->connection().serial().SetBaudRate(baud);
            });
        });
    }
    registerMainCommand(QStringLiteral("mnuOCapsLock"), [this] {
        // The returned state decides the tick and overrides whatever the click did to it.
        menuAction(QStringLiteral("mnuOCapsLock"))->setChecked(ToggleCapsLock(program_));
    });
    registerMainCommand(QStringLiteral("mnuOCBackground"), [this] { terminalColourCommand(true); });
    registerMainCommand(QStringLiteral("mnuOCText"), [this] { terminalColourCommand(false); });

    // The Manual and Help menus, F1 everywhere and the external programs.
    HelpHub::Install(*this);
}

// Supplies the window side of capturing as hooks and leaves the decisions to CaptureCommand. The
// same menu item serves for starting and stopping.
void MainWindow::captureCommand() {
    EditorWorkspace& editors = EditorWorkspace::Of(*this);
    CaptureHooks hooks;
    hooks.addRecentFile = [&editors](const QString& file) { AddRecentFile(editors, file); };
    hooks.focusTerminal = [this] { linkHub_->FocusTerminal(); };
    hooks.closeEditorsShowing = [&editors](const QString& file) {
        // Looks the file up again after each close, since more than one window may show it. A
        // refused close has to end the loop, or the same window would be found again without end.
        while (EditorWindow* w = editors.EditorCaptioned(file)) {
            if (!w->close()) break;  // kept open by its save question
        }
    };
    hooks.openInEditor = [&editors](const QString& file) { OpenSourceWindow(editors, file); };
    const bool capturing = CaptureCommand(program_, hooks);
    // The click may already have flipped the tick, so it is set from the result: if capture did
    // not start, the item ends up unticked.
    menuAction(QStringLiteral("mnuFCapture"))->setChecked(capturing);
}

// Lets the user pick the terminal's background or text colour, starting from the colour the open
// terminal shows or, without a terminal, from the stored setting.
void MainWindow::terminalColourCommand(bool background) {
    TerminalWindow* terminal = linkHub_->Terminal();
    // A pointer to member picks the setting once, so the read and the store below cannot address
    // different ones.
    ColourTriple Settings::*which =
        background ? &Settings::TerminalBackground : &Settings::TerminalForeground;
    quint32 colour = 0;
    if (terminal) {
        const QColor c =
            background ? terminal->TerminalBackColour() : terminal->TerminalTextColour();
        // Packs red into the lowest byte, then green, then blue, the layout chooseColour expects.
        // Red 255, green 128, blue 0 gives 255 + 256 * 128 = 33023.
        colour = static_cast<quint32>(c.red()) + 256u * static_cast<quint32>(c.green()) +
                 65536u * static_cast<quint32>(c.blue());
    } else {
        colour = ColourValue(program_.settings.*which);
    }
    // A cancelled dialog keeps the colour, which is stored again.
    program_.Prompt().chooseColour(background ? QStringLiteral("Interactive background color")
                                              : QStringLiteral("Interactive text color"),
                                   colour);
    // Runs with or without a terminal, so a colour chosen while none is open is still kept in the
    // settings.
    StoreTerminalColour(program_, which, colour);
    if (terminal) terminal->ApplyColours();
}

}  // namespace kel::gui
