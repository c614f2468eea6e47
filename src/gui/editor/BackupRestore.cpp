/*
 * Adds the back-up and restore commands to the editor windows, with a hidden frame in the window
 * for choosing a backup. A back-up takes a suggested folder and name, lets the user change the
 * name and saves a copy of the text under it. A restore fills the frame's list and shows it; the
 * frame's buttons then finish or drop the choice. The folder is kept in the frame between these
 * two steps, so it must be set before the list is shown.
 */
#include "gui/editor/BackupRestore.h"
#include "gui/common/BusyPointer.h"

#include "core/base/Program.h"
#include "core/editor/BackupCommands.h"
#include "gui/common/InputBox.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kel::gui {

namespace {

// The program's general input box; closing it answers with an empty text,
// which stops the back-up as Cancel does.
std::optional<QString> AskWithInputBox(QWidget* parent, const QString& title,
                                       const QString& prompt, const QString& initial,
                                       const YieldHook& yield) {
    return InputBox::Ask(parent, title, prompt, initial, yield);
}

// The commands object is found again as a direct child of the workspace; null until Install has
// made it.
BackupCommands* CommandsOf(EditorWorkspace& workspace) {
    return workspace.findChild<BackupCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

BackupFrame::BackupFrame(EditorWindow& window) : QGroupBox(kRestoreFrameCaption), window_(window) {
    setObjectName(QStringLiteral("fraBackups"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstBackups"));
    ok_ = new QPushButton(QStringLiteral("Ok"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &BackupFrame::Restore);
    connect(cancel_, &QPushButton::clicked, this, [this] { ShowChoice(false); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &BackupFrame::Restore);
    // The frame has no parent yet, so window() is the frame itself and has no focus widget: this
    // call hides the parts and leaves the editor's focus alone.
    ShowChoice(false);
}

void BackupFrame::ShowChoice(bool shown) {
    // The list or a button going out of sight with the focus would leave the
    // window without it: the text takes it back first.
    if (!shown) {
        QWidget* focused = window()->focusWidget();
        if (focused && isAncestorOf(focused)) window_.text()->setFocus();
    }
    setVisible(shown);
    list_->setVisible(shown);
    ok_->setVisible(shown);
    cancel_->setVisible(shown);
}

// Runs for the Ok button and for a double click on a row. The text is replaced only when the
// answer is Yes, a row is selected and the backup could be read; the frame is hidden afterwards in
// all cases.
void BackupFrame::Restore() {
    Program& program = window_.workspace().program();
    const QListWidgetItem* chosen = list_->currentItem();
    const PromptAnswer answer = program.Prompt().Ask(kProgramTitle, PromptIcon::Question,
                                                     PromptButtons::YesNo, kRestoreQuestion);
    if (answer == PromptAnswer::Yes && chosen) {
        BusyPointer busy;
        if (const auto text = ReadBackupText(BackupFolder, chosen->text())) {
            // A user change: the window keeps its caption and is marked changed.
            window_.SetText(*text);
            window_.SetSelection(0, 0);
        }
    }
    ShowChoice(false);
}

BackupCommands::BackupCommands(EditorWorkspace& workspace) : QObject(&workspace) {
    setObjectName(QStringLiteral("BackupCommands"));
    // The captured workspace is this object's parent and so outlives it. The yield hook is read
    // when the box is opened, so one set after Install is still used.
    inputBox = [&workspace](QWidget* parent, const QString& title, const QString& prompt,
                            const QString& initial) {
        return AskWithInputBox(parent, title, prompt, initial, workspace.program().yield);
    };
}

BackupCommands& BackupCommands::Install(EditorWorkspace& workspace) {
    // A second call returns the first object and registers nothing again.
    if (BackupCommands* existing = CommandsOf(workspace)) return *existing;
    auto* commands = new BackupCommands(workspace);
    workspace.OnEditorCreated([](EditorWindow& window) {
        if (!FrameOf(window)) window.bodyLayout()->addWidget(new BackupFrame(window));
    });
    workspace.RegisterCommand(QStringLiteral("mnuFBackup"), EditorCommandSimple(&BackUp));
    workspace.RegisterCommand(QStringLiteral("mnuFRestore"),
                              EditorCommandSimple(&ShowRestoreChoice));
    return *commands;
}

BackupFrame* BackupCommands::FrameOf(const EditorWindow& window) {
    return window.findChild<BackupFrame*>(QStringLiteral("fraBackups"));
}

void BackupCommands::BackUp(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    Program& program = workspace.program();
    std::optional<BackupSuggestion> suggestion;
    {
        // The busy pointer ends with this block, before the input box starts waiting for the user.
        BusyPointer busy;
        suggestion = SuggestBackup(program.Prompt(), window.caption(), window.Text(), window.diskPath());
    }
    if (!suggestion) return;
    // Stored before the name is asked, so the frame keeps this folder even when the back-up is
    // then cancelled.
    if (BackupFrame* frame = FrameOf(window)) frame->BackupFolder = suggestion->folder;
    BackupCommands* commands = CommandsOf(workspace);
    const std::optional<QString> answer =
        commands ? commands->inputBox(&window, kProgramTitle, kBackupNamePrompt,
                                      suggestion->fileName)
                 : AskWithInputBox(&window, kProgramTitle, kBackupNamePrompt,
                                   suggestion->fileName, workspace.program().yield);
    // The default box reports a cancel as an empty text, a replaced one may return nothing at all;
    // both stop here before a file is written.
    if (!answer || answer->isEmpty()) return;
    SaveSourceFile(workspace, BackupTarget(suggestion->folder, *answer), window.slot(),
                   /*copy=*/true);
}

void BackupCommands::ShowRestoreChoice(EditorWindow& window) {
    BackupFrame* frame = FrameOf(window);
    if (!frame) return;
    BusyPointer busy;
    // Emptied before the lookup, so a failed one leaves no rows of an earlier choice behind.
    frame->list()->clear();
    const std::optional<BackupList> backups =
        ListBackups(window.workspace().program().Prompt(), window.caption(),
                    window.diskPath());
    if (!backups) return;
    frame->BackupFolder = backups->folder;
    frame->list()->addItems(backups->fileNames);
    // Selects the last name: row 2 of three. An empty list gives -1, which Qt takes as no current
    // row.
    frame->list()->setCurrentRow(frame->list()->count() - 1);
    frame->ShowChoice(true);
}

}  // namespace kel::gui
