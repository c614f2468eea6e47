/*
 * Moves source text between disk and the editor windows and keeps the current file name, the
 * windows and the recent-file list in step. Opening goes from a chosen name through a search for a
 * window already holding the file to a line-by-line load that lets window events run. Saving turns
 * the window text into bytes, writes them, and then updates the window's path, digest, caption and
 * changed flag together. The digest taken at each load or save is what later shows that another
 * program has rewritten the file. Since events and prompts can close a window, the code that loads
 * text holds it through a QPointer and tests it again afterwards.
 */
#include "gui/editor/EditorFiles.h"
#include "gui/common/BusyPointer.h"

#include "core/base/FileErrorText.h"
#include "core/base/FileResolver.h"
#include "core/compiler/SourceFile.h"
#include "core/editor/EditorFileText.h"
#include "core/editor/FileDialogs.h"
#include "core/editor/RecentFiles.h"
#include "core/editor/SourceFileIO.h"
#include "core/editor/TextRules.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace kel::gui {

namespace {

Program& ProgramOf(EditorWorkspace& workspace) {
    return workspace.program();
}

// A caption shown as a menu item: "&" would be taken for an access key.
QString MenuText(const QString& caption) {
    QString text = caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A Save As leaves the chosen name in CurrentFile; once the window holds that
// file, its real path goes with it.
void RecordSavedFile(Program& program, const EditorWindow& window) {
    // The caption matches CurrentFile only when the save went through: after a refused overwrite
    // CurrentFile holds the chosen name while the window keeps its old caption, so nothing is
    // recorded.
    if (!window.isUntitled() && program.settings.CurrentFile == window.caption())
        program.SetCurrentFile(window.caption(), window.diskPath());
}

// The untouched name is kept as the item's data because the visible text has its ampersands
// doubled: a file A&B.SRC is shown through the text A&&B.SRC, while the data stays A&B.SRC.
void ShowRecentItem(QAction* item, const QString& value) {
    item->setData(value);
    item->setText(MenuText(value));
    item->setVisible(true);
}

// Reads the open source into the window, which keeps its caption: the long
// line warnings as the lines come, window events running between lines.
// False when the window was closed meanwhile.
bool ReadSourceInto(Program& program, QPointer<EditorWindow>& window, SourceFile& source) {
    BusyPointer busy;
    const bool checkLines = IsKelFileName(window->caption());
    LoadedSource loaded;
    while (!source.AtEnd()) {
        // Remembers how many long lines were known before this one, so that each is reported once.
        // With 2 known before and 3 after the append, only index 2 is asked about.
        const int warned = loaded.longLines.size();
        AppendLoadedLine(loaded, source.ReadLine(), checkLines);
        for (int i = warned; i < loaded.longLines.size(); ++i)
            program.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::Ok,
                                 LongLineWarningText(loaded.longLines.at(i)));
        program.Yield();
        if (!window) return false;  // closed while events ran
    }
    source.Close();
    window->LoadText(loaded.text);
    window->setDiskPath(source.DiskPath());
    window->setEncoding(source.Encoding());
    window->setLineEnds(source.LineEnds());
    // The digest is taken from the raw bytes on disk, not from the converted text, so it can be
    // compared with the file later. It is left empty when that second read fails.
    QByteArray bytes;
    window->setDiskDigest(ReadWholeFile(source.DiskPath(), bytes) ? ContentDigest(bytes)
                                                                   : QByteArray());
    return true;
}

// A window with no changes of its own whose file another program (the
// external editor) wrote since: the file is read again, so that the
// window's old text does not go over the new one. The caret keeps its
// place as far as the new text goes. False when the file cannot be read.
bool ReloadChangedFile(Program& program, EditorWindow& window) {
    // A window with unsaved changes is never reloaded. The callers take false as leave to save the
    // window, so this also answers false when the disk copy is unchanged.
    if (window.changed() || !ChangedOnDisk(window.diskPath(), window.diskDigest())) return false;
    const SourceHandle source = OpenSourceAt(window.diskPath());
    if (!source) return false;
    const int caret = window.SelStart();
    QPointer<EditorWindow> guard = &window;
    // True although nothing was reloaded: the window is gone, and the caller must skip it rather
    // than save through its pointer.
    if (!ReadSourceInto(program, guard, *source)) return true;
    // The caret is cut to the new length: a caret at 120 in a file that now has 80 characters
    // lands at 80, the end of the text.
    guard->SetSelection(std::min(caret, static_cast<int>(guard->Text().size())), 0);
    guard->NotifySaved();  // what the window shows of its file changed
    return true;
}

}  // namespace

void OpenCommand(EditorWorkspace& workspace) {
    const QString name =
        ChooseExistingFile(ProgramOf(workspace), QStringLiteral("Source file"), SourceFileFilter());
    if (!name.isEmpty()) OpenSourceWindow(workspace, name);
}

void OpenSourceWindow(EditorWorkspace& workspace, const QString& name) {
    Program& program = ProgramOf(workspace);
    // A window is the file it holds on disk: with Twin/ and twin/ side by
    // side their files share a caption, never a path.
    const QString disk = ResolvePath(name);
    // CurrentFile is set before the windows are searched, because both the caption comparison and
    // the fallback name below read it back in upper case.
    program.SetCurrentFile(name.toUpper(), disk);
    for (EditorWindow* w : workspace.OpenEditors()) {
        // Real paths decide when both sides have one. If either is empty, as for a name that
        // resolves to nothing, the captions are compared instead.
        const bool same = !disk.isEmpty() && !w->diskPath().isEmpty()
                              ? w->diskPath() == disk
                              : w->caption() == program.settings.CurrentFile;
        if (same) {
            workspace.ShowEditor(w->slot());
            return;
        }
    }
    // Loaded by the name as given: the exact spelling wins over a look-alike.
    QString file = disk.isEmpty() ? program.settings.CurrentFile : disk;
    LoadSourceFile(workspace, file);
}

EditorWindow* LoadSourceFile(EditorWorkspace& workspace, QString& name) {
    Program& program = ProgramOf(workspace);
    const int slot = workspace.table().FindFreeSlot();
    // The window is created and shown before the file is opened, so a failed open has to close it
    // again. The QPointer turns null if the window is closed during the load.
    QPointer<EditorWindow> window = workspace.CreateEditorWindow(slot);
    workspace.ShowEditor(slot);
    workspace.PlaceEditorWindow(slot);

    const SourceHandle source = OpenSourceFile(program, name);
    if (!source) {
        window->close();
        return nullptr;
    }
    const QString caption = name.toUpper();
    window->setCaption(caption);
    if (!ReadSourceInto(program, window, *source)) return nullptr;
    // Events ran during the load and may have made another file current. The real path is added
    // only if CurrentFile still names this one.
    if (program.settings.CurrentFile == caption)
        program.SetCurrentFile(caption, source->DiskPath());
    AddRecentFile(workspace, source->DiskPath());
    return window;
}

bool SaveSourceFile(EditorWorkspace& workspace, const QString& name, int slot, bool copy,
                    const QString& chosenPath) {
    Program& program = ProgramOf(workspace);
    EditorWindow* window = workspace.Editor(slot);
    if (!window) return false;
    // The bytes are built once, used for the write, and digested afterwards, so the stored digest
    // describes exactly what was written.
    const QByteArray bytes = SourceFileBytes(window->Text(), window->encoding());
    WriteOutcome outcome;
    {
        // The inner block ends the busy pointer before a failure message can be put up.
        BusyPointer busy;
        // A window saved under its own caption goes back to its own file.
        QString target = chosenPath;
        // A path from the dialog comes first. Otherwise only a plain save under the window's own
        // caption reuses its disk path; a copy or a new name leaves the target empty and
        // WriteSourceBytes works from the name.
        if (target.isEmpty() && !copy && name == window->caption()) target = window->diskPath();
        outcome = WriteSourceBytes(name, bytes, target);
    }
    if (!outcome.ok()) {
        ReportWriteFailure(program.Prompt(), name, outcome);
        return false;
    }
    // A copy stops here, before the path, digest, caption and changed flag are touched, so the
    // window still belongs to its own file and its changes still count as unsaved.
    if (copy) return true;
    // These fields change only after a successful write, so a failed save leaves the window as it
    // was. NotifySaved comes last, when they all agree.
    window->setDiskPath(outcome.path);
    window->setDiskDigest(ContentDigest(bytes));
    window->setCaption(name.toUpper());
    window->setChanged(false);
    window->setLineEnds(LineEndKind::CrLf);
    AddRecentFile(workspace, outcome.path);
    program.WriteSettings();
    window->NotifySaved();
    return true;
}

bool SaveAsFlow(EditorWorkspace& workspace, QString& name, int slot) {
    Program& program = ProgramOf(workspace);
    const SaveAsChoice choice = SaveAsDialogChoice(program, name);
    if (choice.name.isEmpty()) return false;  // cancelled: nothing changes
    const OverwriteAnswer overwrite = ConfirmOverwrite(program, choice.name);
    if (overwrite == OverwriteAnswer::Overwrite) {
        EditorWindow* self = workspace.Editor(slot);
        // Other windows with the chosen caption are closed first, so that two windows do not stand
        // for one file. The window being saved is passed as the exception. Without the break, a
        // window that refuses to close would be found again endlessly.
        while (EditorWindow* other = workspace.EditorCaptioned(choice.name, self)) {
            if (!other->close()) break;  // its own question kept it open
        }
    }
    bool saved = false;
    if (overwrite != OverwriteAnswer::Cancel)
        saved = SaveSourceFile(workspace, choice.name, slot, false, choice.chosenPath);
    // The caller may pass CurrentFile itself as the name, so this assignment changes the program's
    // current file. It happens after the save and also after a refused overwrite, but not when the
    // dialog was cancelled.
    name = choice.name;
    return saved;
}

void SaveCommand(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    Program& program = ProgramOf(workspace);
    // Makes this window's file current first, since the Save As path takes CurrentFile both as the
    // name it offers and as the place for the answer.
    program.SetCurrentFile(window.caption(), window.diskPath());
    if (!window.isUntitled())
        SaveSourceFile(workspace, window.caption(), window.slot(), false);
    else
        SaveAsFlow(workspace, program.settings.CurrentFile, window.slot());
    RecordSavedFile(program, window);
}

void SaveAsCommand(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    Program& program = ProgramOf(workspace);
    program.SetCurrentFile(window.caption(), window.diskPath());
    SaveAsFlow(workspace, program.settings.CurrentFile, window.slot());
    RecordSavedFile(program, window);
}

bool SaveBeforeCompile(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    Program& program = ProgramOf(workspace);
    QPointer<EditorWindow> target = &window;
    // Goes by slot and fetches each window afresh, because saving, reloading and prompts can close
    // windows on the way. The target is handled even when unchanged; other windows only when
    // changed.
    for (int slot : workspace.table().OpenSlots()) {
        EditorWindow* w = workspace.Editor(slot);
        if (!w || !(w->changed() || w == target)) continue;
        // An unchanged target that was rewritten on disk is read again instead of saved, which
        // would put the old text over the newer file.
        if (!w->isUntitled() && ReloadChangedFile(program, *w)) continue;
        if (!w->isUntitled()) {
            SaveSourceFile(workspace, w->caption(), slot, false);
        } else {
            // A local name keeps the Save As answer for some other window from replacing
            // CurrentFile.
            QString name = w->caption();
            SaveAsFlow(workspace, name, slot);
        }
    }
    if (!target) return false;
    if (!target->isUntitled()) {
        program.SetCurrentFile(target->caption(), target->diskPath());
        AddRecentFile(workspace,
                      target->diskPath().isEmpty() ? target->caption() : target->diskPath());
        // Drops the selection and leaves the caret at its start. A target whose changes could not
        // be saved still has its changed flag set and so stops the compile.
        target->SetSelection(target->SelStart(), 0);
        return !target->changed();
    }
    // Still untitled means that Save As was cancelled or failed, so the window is asked to close
    // and no compile follows.
    target->close();
    return false;
}

void InsertCommand(EditorWindow& window) {
    Program& program = ProgramOf(window.workspace());
    const QString name =
        ChooseExistingFile(program, QStringLiteral("Insert file"), InsertFileFilter());
    if (name.isEmpty()) return;
    QByteArray bytes;
    if (!ReadWholeFile(name, bytes)) {
        program.Prompt().Inform(PromptIcon::Information,
                                QStringLiteral("Can't open file: ") + name);
        return;
    }
    BusyPointer busy;
    // The inserted text takes the place of any selection; with none it goes in at the caret.
    window.ReplaceSelection(FromSourceBytes(bytes));
}

void SaveSelectedCommand(EditorWindow& window) {
    EditorWorkspace& workspace = window.workspace();
    Program& program = ProgramOf(workspace);
    const SaveAsChoice choice = SaveAsDialogChoice(program, QStringLiteral("selected text"));
    if (choice.name.isEmpty()) return;
    WriteOutcome outcome;
    {
        BusyPointer busy;
        // One line break is added after the selection so that its last line is ended. The window's
        // own path, caption and changed flag stay as they are.
        outcome = WriteSourceBytes(
            choice.name, ToSourceBytes(window.SelectedText() + kLineBreak, window.encoding()),
            choice.chosenPath);
    }
    if (!outcome.ok()) {
        ReportWriteFailure(program.Prompt(), choice.name, outcome);
        return;
    }
    AddRecentFile(workspace, outcome.path);
}

void KillCommand(EditorWorkspace& workspace) {
    Program& program = ProgramOf(workspace);
    const QString name =
        ChooseExistingFile(program, QStringLiteral("File to delete"), SourceFileFilter());
    if (name.isEmpty()) return;
    if (program.Prompt().Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::OkCancel,
                             QStringLiteral("Confirm deletion of file ") + name) !=
        PromptAnswer::Ok)
        return;
    const QString upper = name.toUpper();
    // Windows are matched by upper-case caption and asked to close before the file is removed.
    for (EditorWindow* w : workspace.OpenEditors())
        if (w->caption() == upper) w->close();
    const QString path = ResolvePath(name);
    QFile file(path.isEmpty() ? name : path);
    if (!file.remove()) {
        program.Prompt().Inform(
            PromptIcon::Information,
            IsAccessError(file.error()) ? QStringLiteral(
                         "File not deleted, it may be write-protected or not a legal file name.")
                   : file.errorString());
    }
}

void AddRecentFile(EditorWorkspace& workspace, const QString& name) {
    const Program& program = ProgramOf(workspace);
    const QString ini = program.SettingsFilePath();
    QString reason;
    // A file already listed is not pushed again, so its place in the list does not change. The
    // menus are refreshed in either case, which also fills the hidden items of a newly made
    // window.
    if (!IsRecentFile(ReadRecentFiles(ini), name) && !PushRecentFile(ini, name, &reason))
        program.ReportSettingsWriteFailure(reason);
    RefreshRecentMenus(workspace);
}

void RefreshRecentMenus(EditorWorkspace& workspace) {
    const QStringList entries = ReadRecentFiles(ProgramOf(workspace).SettingsFilePath());
    const QList<QAction*> main = workspace.MainRecentFileActions();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString value = entries.at(i - 1);
        if (!IsRecentEntrySet(value)) continue;
        // Index 0 is the separator and entry i sits at index i, so this one size test covers both
        // accesses.
        if (main.size() > i) {
            main.at(0)->setVisible(true);
            ShowRecentItem(main.at(i), value);
        }
        for (EditorWindow* w : workspace.OpenEditors()) {
            for (const char* group : {"mnuRecentFile", "mnuCRecentFile"}) {
                const QString base = QString::fromLatin1(group);
                // These names must match those given by BuildMenus, since the action found is used
                // without a null test. Number 0 is the group's separator, and the files start at
                // 1.
                w->action(base + QLatin1Char('0'))->setVisible(true);
                ShowRecentItem(w->action(base + QString::number(i)), value);
            }
        }
    }
}

void OpenRecentFile(EditorWorkspace& workspace, const QString& entry) {
    // The entry is the file's path as it was saved or opened; upper-casing
    // it would let a look-alike folder take its place.
    OpenSourceWindow(workspace, entry);
    RefreshRecentMenus(workspace);
}

}  // namespace kel::gui
