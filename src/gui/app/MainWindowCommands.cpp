// The commands behind the main window's menu items. Each subsystem registers
// its items here (or from its own file through RegisterMainCommand); an item
// without a command stays disabled.
#include "core/app/About.h"
#include "core/app/MainCommands.h"
#include "core/editor/EditorOptions.h"
#include "gui/app/MainWindow.h"
#include "gui/common/SettingsColour.h"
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

void MainWindow::WireMainCommands() {
    RegisterMainCommand(QStringLiteral("mnuFExit"), [this] { close(); });
    RegisterMainCommand(QStringLiteral("mnuHAbout"), [this] { ShowAbout(program_.Prompt()); });

    // File and window commands of the editor windows.
    RegisterMainCommand(QStringLiteral("mnuFNew"),
                        [this] { EditorWorkspace::Of(*this).NewSourceWindow(); });
    RegisterMainCommand(QStringLiteral("mnuFOpen"),
                        [this] { OpenCommand(EditorWorkspace::Of(*this)); });
    RegisterMainCommand(QStringLiteral("mnuFKill"),
                        [this] { KillCommand(EditorWorkspace::Of(*this)); });
    RegisterMainCommand(QStringLiteral("mnuFExternal"), [this] {
        ExternalProgramsCommands::OpenExternalEditor(EditorWorkspace::Of(*this));
    });
    RegisterMainCommand(QStringLiteral("mnuFDos"), [this] {
        ExternalProgramsCommands::OpenCommandShell(EditorWorkspace::Of(*this));
    });
    RegisterMainCommand(QStringLiteral("mnuMRomUpdates"), [this] {
        ExternalProgramsCommands::ShowRomUpdates(EditorWorkspace::Of(*this));
    });
    RegisterMainCommand(QStringLiteral("mnuOFont"), [this] {
        EditorOptionsCommands::ChooseDisplayFont(EditorWorkspace::Of(*this), this);
    });
    RegisterMainCommand(QStringLiteral("mnuWCascade"),
                        [this] { EditorWorkspace::Of(*this).CascadeSource(); });
    RegisterMainCommand(QStringLiteral("mnuWTileH"),
                        [this] { EditorWorkspace::Of(*this).TileHorizontal(); });
    RegisterMainCommand(QStringLiteral("mnuWTileV"),
                        [this] { EditorWorkspace::Of(*this).TileVertical(); });
    RegisterMainCommand(QStringLiteral("mnuWArrangeIcons"),
                        [this] { EditorWorkspace::Of(*this).ArrangeIcons(); });

    // The connection dialogs.
    RegisterMainCommand(QStringLiteral("mnuOComputer"),
                        [this] { linkHub_->dialogs().ShowComputerDialog(); });
    RegisterMainCommand(QStringLiteral("mnuODelay"),
                        [this] { linkHub_->dialogs().ShowDelayDialog(); });
    RegisterMainCommand(QStringLiteral("mnuORemote"),
                        [this] { linkHub_->dialogs().ShowRemoteDialog(); });

    // The words database.
    RegisterMainCommand(QStringLiteral("mnuDView"), [this] { WordsHub::Of(*this).ViewDatabase(); });
    RegisterMainCommand(QStringLiteral("mnuMForthWords"),
                        [this] { WordsHub::Of(*this).ForthWords(); });

    // The PROMs menu.
    auto prom = [this] {
        CompilerHub& compiler = CompilerHub::Of(*this);
        return PromContext{program_,
                           linkHub_->link(),
                           compiler.engine(),
                           compiler.report(),
                           this,
                           [this](const QString& topic) { linkHub_->ContextHelp(topic); }};
    };
    RegisterMainCommand(QStringLiteral("mnuPUpload"), [prom] { ShowPromUploadDialog(prom()); });
    RegisterMainCommand(QStringLiteral("mnuPDownload"), [prom] { RunPromDownload(prom()); });
    RegisterMainCommand(QStringLiteral("mnuPReflash"), [prom] { ShowReflashDialog(prom()); });

    RegisterMainCommand(QStringLiteral("mnuFCapture"), [this] { ToggleCapture(); });
    // Capture to file sees every byte the terminal receives.
    linkHub_->screen().onReceived = [this](const QByteArray& bytes) {
        if (program_.capture.Append(bytes)) return;
        // The disk is full (or the file went away): capture ends here, once.
        menuAction(QStringLiteral("mnuFCapture"))->setChecked(false);
        program_.Prompt().Inform(PromptIcon::Exclamation,
                                 QStringLiteral("Capture to file stopped, can't write file ") +
                                     program_.settings.CaptureFile + QStringLiteral(": ") +
                                     program_.capture.FailureReason());
    };
    RegisterMainCommand(QStringLiteral("mnuDZap"),
                        [this] { ZapDictionary(program_, linkHub_->link()); });

    for (int i = 0; i < kTimeoutValues.size(); ++i) {
        RegisterMainCommand(ArrayItemName(QStringLiteral("mnuOTimeoutArray"), i), [this, i] {
            menuAction(ArrayItemName(QStringLiteral("mnuOTimeoutArray"), i))->setChecked(true);
            SelectTimeout(program_, i);
        });
    }
    for (int i = 0; i < kBaudValues.size(); ++i) {
        RegisterMainCommand(ArrayItemName(QStringLiteral("mnuOBaudArray"), i), [this, i] {
            menuAction(ArrayItemName(QStringLiteral("mnuOBaudArray"), i))->setChecked(true);
            SelectBaudRate(program_, i, [this](const QString& baud) {
                linkHub_->connection().serial().SetBaudRate(baud);
            });
        });
    }
    RegisterMainCommand(QStringLiteral("mnuOCapsLock"), [this] {
        menuAction(QStringLiteral("mnuOCapsLock"))->setChecked(ToggleCapsLock(program_));
    });
    RegisterMainCommand(QStringLiteral("mnuOCBackground"), [this] { ChooseTerminalColour(true); });
    RegisterMainCommand(QStringLiteral("mnuOCText"), [this] { ChooseTerminalColour(false); });

    // The Manual and Help menus, F1 everywhere and the external programs.
    HelpHub::Install(*this);
}

void MainWindow::ToggleCapture() {
    EditorWorkspace& editors = EditorWorkspace::Of(*this);
    CaptureHooks hooks;
    hooks.addRecentFile = [&editors](const QString& file) { AddRecentFile(editors, file); };
    hooks.focusTerminal = [this] { linkHub_->FocusTerminal(); };
    hooks.closeEditorsShowing = [&editors](const QString& file) {
        while (EditorWindow* w = editors.EditorCaptioned(file)) {
            if (!w->close()) break;  // kept open by its save question
        }
    };
    hooks.openInEditor = [&editors](const QString& file) { OpenSourceWindow(editors, file); };
    const bool capturing = kel::CaptureCommand(program_, hooks);
    menuAction(QStringLiteral("mnuFCapture"))->setChecked(capturing);
}

void MainWindow::ChooseTerminalColour(bool background) {
    TerminalWindow* terminal = linkHub_->Terminal();
    ColourTriple Settings::*which =
        background ? &Settings::TerminalBackground : &Settings::TerminalForeground;
    quint32 colour = 0;
    if (terminal) {
        const QColor c =
            background ? terminal->TerminalBackColour() : terminal->TerminalTextColour();
        colour = ValueOfColour(c);
    } else {
        colour = ColourValue(program_.settings.*which);
    }
    // A cancelled dialog keeps the colour, which is stored again.
    program_.Prompt().ChooseColour(background ? QStringLiteral("Interactive background color")
                                              : QStringLiteral("Interactive text color"),
                                   colour);
    StoreTerminalColour(program_, which, colour);
    if (terminal) terminal->ApplyColours();
}

}  // namespace kel::gui
