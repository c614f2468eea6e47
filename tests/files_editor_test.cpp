// File operations through real editor windows: open, load warnings, whole
// loads, saves with their line rules, Save As and the overwrite question, the
// recent-file menus, failed writes and letter case on disk.
#include "core/editor/RecentFiles.h"
#include "gui/editor/EditorFiles.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QMenu>
#include "core/app/LockFile.h"
#include "core/app/Startup.h"
#include <QDir>
#include <QFileInfo>

using namespace kel;
using kel::gui::EditorWindow;

namespace {

// Runs the file commands against real files in a work folder and real editor windows. The paths
// queued in prompter.files answer the file dialogs and prompter.answers answers the message boxes,
// so both are set before the command that asks. Afterwards a test reads prompter.boxes for what
// was shown, the window for its text, caption and changed flag, and the disk for the bytes
// written.
class FilesEditorTest : public test::EditorFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the next line already reads program() and its
        // Windows folder.
        EditorFixture::SetUp();
        // The name ends in a slash, so tests append a file name to it directly.
        folder = program().derived.WindowsFolder + QStringLiteral("work/");
        QDir().mkpath(folder);
    }
    // Writes a file and returns its upper-case name as the program keeps it.
    QString MakeFile(const QString& file, const QByteArray& bytes) {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot stand in a function that returns a QString. After a failed write the name still
        // comes back and the test goes on.
        EXPECT_TRUE(test::WriteFileBytes(folder + file, bytes));
        return (folder + file).toUpper();
    }
    // Returns whichever window is current after the call, so with other windows open a non-null
    // result alone does not prove that the file was opened. Tests that depend on it compare the
    // caption or the text too.
    EditorWindow* Open(const QString& name) {
        gui::OpenSourceWindow(*workspace, name);
        return workspace->CurrentEditorWindow();
    }
    QString folder;
};

}  // namespace

TEST_F(FilesEditorTest, OpeningAFileAlreadyShownActivatesItsWindow) {
    const QString name = MakeFile(QStringLiteral("main.kel"), ": A ;\r\n");
    EditorWindow* first = Open(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption(), name);
    // The second window takes over as the current one; without it the reopening below would have
    // nothing to switch back from.
    EditorWindow* other = NewWindow();
    EXPECT_EQ(workspace->CurrentEditor(), other->slot());
    // The lower-case spelling must find the window captioned in upper case. The count staying at 2
    // shows that no second window was made for the same file.
    gui::OpenSourceWindow(*workspace, name.toLower());
    EXPECT_EQ(workspace->OpenEditors().size(), 2);
    EXPECT_EQ(workspace->CurrentEditor(), first->slot());
    EXPECT_EQ(program().settings.CurrentFile, name);
}

TEST_F(FilesEditorTest, ALongLineIsWarnedBeforeItsBlanksGoAndStoredWith79) {
    // 79 letters and 6 blanks make 85 characters: over the limit with the blanks, within it
    // without them. Only a check made before the blanks are dropped can warn here.
    const QByteArray line = QByteArray(79, 'a') + QByteArray(6, ' ');
    const QString name = MakeFile(QStringLiteral("long.kel"), "ok\r\n" + line + "\r\n");
    EditorWindow* w = Open(name);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(prompter.boxes.size(), 1);
    // The message quotes the line as it stands in the file, with its six blanks.
    EXPECT_EQ(
        prompter.boxes[0].text,
        QStringLiteral("The following line has over 80 characters, you should correct it:\n") +
            QString::fromLatin1(line));
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(w->Text(),
              QStringLiteral("ok\r\n") + QString(79, QLatin1Char('a')) + QStringLiteral("\r\n"));
    // Dropping blanks while loading does not count as an edit, although the text now differs from
    // the file.
    EXPECT_FALSE(w->changed());
    // Not a .KEL file: no warning.
    prompter.Clear();
    Open(MakeFile(QStringLiteral("long.txt"), line + "\r\n"));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(FilesEditorTest, ALargeFileLoadsWholeAndSavesBackUnchanged) {
    QByteArray bytes;
    // Each line is 70 characters plus CR LF, 72 bytes, so the loop ends after 973 lines with 70056
    // bytes. The number in each line makes it unique, so a lost or repeated piece would show in
    // the comparison. The padding dots stand in front and no line ends in a blank, which leaves a
    // save nothing to trim.
    for (int i = 0; bytes.size() < 70000; ++i)
        bytes += QByteArray::number(i).rightJustified(70, '.') + "\r\n";
    const QString name = MakeFile(QStringLiteral("big.kel"), bytes);
    EditorWindow* w = Open(name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(w->Text().size(), bytes.size());
    // An empty selection at the end of the text places the cursor there, so the typing adds to the
    // file and replaces nothing.
    w->SetSelection(w->TextLength(), 0);
    Type(w, QStringLiteral("\\ end"));
    Key(w, Qt::Key_S, Qt::ControlModifier);
    // The file already ended in CR LF, so the typed words form a new last line, and the save gives
    // that line its own line end.
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("big.kel")), bytes + "\\ end\r\n");
    EXPECT_FALSE(w->changed());
}

TEST_F(FilesEditorTest, SaveEndsTheLastLineAndDropsTrailingBlanks) {
    const QString name = MakeFile(QStringLiteral("s.kel"), "old\r\n");
    EditorWindow* w = Open(name);
    ASSERT_NE(w, nullptr);
    w->SetText(QStringLiteral(": A   \r\n  B"));
    EXPECT_TRUE(w->changed());
    Key(w, Qt::Key_S, Qt::ControlModifier);
    // The three blanks after A go and the missing last CR LF is added, but the two blanks that
    // indent B stay: only the end of a line is trimmed.
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("s.kel")), QByteArray(": A\r\n  B\r\n"));
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(w->caption(), name);
}

TEST_F(FilesEditorTest, SaveAsOverAFileShownElsewhereClosesThatWindowAfterOk) {
    const QString name = MakeFile(QStringLiteral("shown.kel"), "shown\r\n");
    EditorWindow* shown = Open(name);
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // window has closed, when the plain pointer may no longer be used.
    QPointer<EditorWindow> shownGuard = shown;
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("new text"));
    // One command uses both queues: the path answers the Save As dialog, then Ok answers the
    // overwrite question.
    prompter.files = {folder + QStringLiteral("shown.kel")};
    prompter.answers = {PromptAnswer::Ok};
    gui::SaveAsCommand(*w);
    Flush();
    ASSERT_GE(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("File ") + name + QStringLiteral(" already exists. Overwrite?"));
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::OkCancel);
    // The window that showed the overwritten file is gone, so two windows never claim the same
    // caption with different text.
    EXPECT_FALSE(shownGuard);
    EXPECT_EQ(w->caption(), name);
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("shown.kel")),
              QByteArray("new text\r\n"));
    EXPECT_EQ(program().settings.CurrentFile, name);
}

TEST_F(FilesEditorTest, CancelOnTheOverwriteQuestionWritesNothingButKeepsTheName) {
    const QString name = MakeFile(QStringLiteral("keep.kel"), "keep\r\n");
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("other"));
    prompter.files = {folder + QStringLiteral("keep.kel")};
    prompter.answers = {PromptAnswer::Cancel};
    gui::SaveAsCommand(*w);
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("keep.kel")), QByteArray("keep\r\n"));
    // The chosen name becomes the current file even though the question was cancelled. The window
    // itself keeps its old caption and stays changed, so its text still counts as unsaved.
    EXPECT_EQ(program().settings.CurrentFile, name);
    EXPECT_EQ(w->caption(), QStringLiteral("Source code 1"));
    EXPECT_TRUE(w->changed());
}

TEST_F(FilesEditorTest, SaveAsAddsKelToANameWithoutExtensionBeforeTheOverwriteQuestion) {
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("flat text"));
    // No answer is queued, because FLAT.KEL does not exist yet and no question may come up.
    prompter.files = {folder + QStringLiteral("FLAT")};
    gui::SaveAsCommand(*w);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("FLAT.KEL")),
              QByteArray("flat text\r\n"));
    // The extension is part of the name before anything is written, so no bare FLAT is left beside
    // FLAT.KEL.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("FLAT")));
    EXPECT_EQ(w->caption(), (folder + QStringLiteral("FLAT.KEL")).toUpper());

    // Now that FLAT.KEL exists, the question asks about it.
    EditorWindow* again = NewWindow();
    Type(again, QStringLiteral("other"));
    prompter.Clear();
    // The same typed name as before. FLAT itself does not exist, so a check made on the name as
    // typed would find nothing and overwrite FLAT.KEL without asking.
    prompter.files = {folder + QStringLiteral("FLAT")};
    prompter.answers = {PromptAnswer::Cancel};
    gui::SaveAsCommand(*again);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("File ") +
                                          (folder + QStringLiteral("FLAT.KEL")).toUpper() +
                                          QStringLiteral(" already exists. Overwrite?"));
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("FLAT.KEL")),
              QByteArray("flat text\r\n"));

    // A name with an extension is kept as typed.
    prompter.Clear();
    // The cancelled save left the window with its text, so it can be saved again under another
    // name.
    prompter.files = {folder + QStringLiteral("FLAT.TXT")};
    gui::SaveAsCommand(*again);
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("FLAT.TXT")), QByteArray("other\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("FLAT.TXT.KEL")));
    EXPECT_EQ(again->caption(), (folder + QStringLiteral("FLAT.TXT")).toUpper());
}

TEST_F(FilesEditorTest, RecentMenusShowTheListANinthFileDropsTheOldest) {
    EditorWindow* w = NewWindow();
    QStringList names;
    QStringList paths;  // the entries: real paths, not the upper-cased captions
    for (int i = 1; i <= 9; ++i) {
        names << MakeFile(QStringLiteral("f%1.kel").arg(i), "x\r\n");
        paths << folder + QStringLiteral("f%1.kel").arg(i);
    }
    // Each new file goes to the front, so after this loop the list runs from f8 down to f1 and is
    // full with eight entries.
    for (int i = 0; i < 8; ++i) Open(names[i]);
    Open(names[2]);  // already listed (and shown): keeps its place
    // The caption is in upper case while the list holds the real path. If the two were not
    // matched, this would add a ninth entry and push out f1, then f9 would push out f2, and the
    // check of the last entry would fail.
    gui::AddRecentFile(*workspace, names[2]);  // the caption names the listed file
    Open(names[8]);
    // Read from the settings file, so this checks what was stored and not only what the menus
    // show.
    const QStringList entries = ReadRecentFiles(program().SettingsFilePath());
    EXPECT_EQ(entries.first(), paths[8]);
    EXPECT_EQ(entries.last(), paths[1]);
    EXPECT_FALSE(entries.contains(paths[0]));
    // The list is now f9, f8, f7, f6, f5, f4, f3, f2, with f3 at index 6. Had reopening moved f3
    // to the front, it would stand at index 1.
    EXPECT_EQ(entries.indexOf(paths[2]), 6);
    // One window was there before any file was opened and the other came last, so older windows
    // must have their menus brought up to date as well.
    for (EditorWindow* e : {w, workspace->CurrentEditorWindow()}) {
        EXPECT_TRUE(e->action("mnuRecentFile0")->isVisible());
        EXPECT_TRUE(e->action("mnuCRecentFile0")->isVisible());
        // Items 1 to 8 carry the entries, so item i shows entries[i - 1]. Item 0 carries no entry
        // and is only checked for being visible.
        for (int i = 1; i <= 8; ++i) {
            QAction* item = e->action(QStringLiteral("mnuRecentFile%1").arg(i));
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->text(), entries[i - 1]);
            EXPECT_EQ(e->action(QStringLiteral("mnuCRecentFile%1").arg(i))->text(), entries[i - 1]);
        }
    }
    // Choosing an item opens (here: shows) that file.
    Focus(w);
    // Item 8 is the oldest entry, f2, whose window is still open behind the others.
    w->action("mnuRecentFile8")->trigger();
    EXPECT_EQ(workspace->CurrentEditorWindow()->caption(), names[1]);
}

TEST_F(FilesEditorTest, ASaveThatCannotWriteShowsTheMessageAndTheWindowStaysChanged) {
    // Tests run as root, where folder permissions do not stop writes, so the
    // file's folder is replaced by a regular file: nothing can be created
    // under it for any user.
    const QString name = MakeFile(QStringLiteral("gone/a.kel"), "a\r\n");
    EditorWindow* w = Open(name);
    ASSERT_NE(w, nullptr);
    // The typing marks the window as changed, which the checks after the failed save and the
    // question on closing depend on.
    Type(w, QStringLiteral("more"));
    ASSERT_TRUE(QDir(folder + QStringLiteral("gone")).removeRecursively());
    ASSERT_TRUE(test::WriteFileBytes(folder + QStringLiteral("gone"), "a plain file"));
    prompter.Clear();
    Key(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Can't write file ") + name +
                  QStringLiteral(", it may be write-protected or not a legal file name."));
    EXPECT_TRUE(w->changed());
    // Closing with Yes tries again, fails again, and the window stays.
    prompter.Clear();
    prompter.answers = {PromptAnswer::Yes};
    // QWidget::close returns false when the window refuses to close. Two boxes are expected: the
    // question answered with Yes, then the message about the failed write.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(prompter.boxes.size(), 2);
    EXPECT_TRUE(workspace->table().IsOpen(w->slot()));
    EXPECT_TRUE(w->changed());
    // The file standing where the folder was must not be touched by either attempt.
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("gone")), QByteArray("a plain file"));
}

TEST_F(FilesEditorTest, ALowerCaseFileOpensSavesAndReopensUnderItsUpperCaseCaption) {
    MakeFile(QStringLiteral("lower.kel"), "one\r\n");
    EditorWindow* w = Open(folder + QStringLiteral("lower.kel"));
    ASSERT_NE(w, nullptr);
    const QString caption = (folder + QStringLiteral("LOWER.KEL")).toUpper();
    EXPECT_EQ(w->caption(), caption);
    w->SetText(QStringLiteral("two"));
    Key(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // Where letter case counts on disk, a save under the upper-case caption would create LOWER.KEL
    // beside the old file. Exactly one entry, in its old spelling, shows that the save went to the
    // file that was opened.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"lower.kel"}));
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("lower.kel")), QByteArray("two\r\n"));
    w->close();
    QApplication::processEvents();
    // Only the upper-case caption is given this time, so the real file has to be found from it,
    // with no open window left to supply the path.
    EditorWindow* again = Open(caption);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->caption(), caption);
    EXPECT_EQ(again->Text(), QStringLiteral("two\r\n"));
}

TEST_F(FilesEditorTest, AMissingFileClosesTheNewWindowAgain) {
    // This window is there first, so the last check can tell that the failed open removed its own
    // window and left the others alone.
    EditorWindow* w = NewWindow();
    gui::OpenSourceWindow(*workspace, folder + QStringLiteral("NOPE.KEL"));
    QApplication::processEvents();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("Can't open file ")));
    EXPECT_EQ(workspace->OpenEditors(), QList<EditorWindow*>({w}));
}

TEST_F(FilesEditorTest, SaveBeforeCompileSavesChangedWindowsAndNamesTheCompiledFile) {
    const QString a = MakeFile(QStringLiteral("a.kel"), "a\r\n");
    const QString b = MakeFile(QStringLiteral("b.kel"), "b\r\n");
    EditorWindow* wa = Open(a);
    EditorWindow* wb = Open(b);
    wa->SetText(QStringLiteral("a2"));
    wb->SetSelection(0, 1);
    // Called for b, yet a is written too, because its window has changes and the compile may read
    // it. The current file must still end up as b, the one to compile, and not as the last one
    // saved.
    EXPECT_TRUE(gui::SaveBeforeCompile(*wb));
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("a.kel")), QByteArray("a2\r\n"));
    EXPECT_EQ(program().settings.CurrentFile, b);
    // The one-character selection made above is gone after the call.
    EXPECT_EQ(wb->SelLength(), 0);
    // An untitled window whose Save As is cancelled is closed: nothing to compile.
    EditorWindow* u = NewWindow();
    QPointer<EditorWindow> guard = u;
    // An empty path stands for a cancelled file dialog, so the window gets no name and there is no
    // file to compile.
    prompter.files = {QString()};
    prompter.answers = {PromptAnswer::No};
    Type(u, QStringLiteral("x"));
    EXPECT_FALSE(gui::SaveBeforeCompile(*u));
    Flush();
    EXPECT_FALSE(guard);
}

TEST_F(FilesEditorTest, SaveBeforeCompileReadsAgainAFileAnotherProgramWrote) {
    // The window shows the file as loaded; the external editor then writes
    // it. A compile of the unchanged window compiles the new text.
    const QString a = MakeFile(QStringLiteral("a.kel"), ": OLD ;\r\n");
    EditorWindow* w = Open(a);
    ASSERT_NE(w, nullptr);
    // Puts the cursor at position 3 so that the check below can tell whether reading the file
    // again keeps it there.
    w->SetSelection(3, 0);
    const QByteArray external = ": NEW ;\r\n: MORE ;\r\n";
    ASSERT_TRUE(test::WriteFileBytes(folder + QStringLiteral("a.kel"), external));
    EXPECT_TRUE(gui::SaveBeforeCompile(*w));
    // Writing the window's old text first would have destroyed the outside change. The file must
    // keep its bytes and the window must take them over, without a question and without counting
    // as changed.
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("a.kel")), external);
    EXPECT_EQ(w->Text(), QStringLiteral(": NEW ;\r\n: MORE ;\r\n"));
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(w->SelStart(), 3);
    EXPECT_EQ(program().settings.CurrentFile, a);
    EXPECT_TRUE(prompter.boxes.isEmpty());

    // Written by the window again, the file is its own until changed outside.
    ASSERT_TRUE(gui::SaveSourceFile(*workspace, w->caption(), w->slot(), false));
    EXPECT_TRUE(gui::SaveBeforeCompile(*w));
    EXPECT_EQ(w->Text(), QStringLiteral(": NEW ;\r\n: MORE ;\r\n"));

    // Changes made in the window are the user's latest: they are written.
    ASSERT_TRUE(test::WriteFileBytes(folder + QStringLiteral("a.kel"), ": OUTSIDE ;\r\n"));
    // Both sides have changed now, the file outside and the text here. The window's text wins and
    // the outside version is overwritten.
    w->SetText(QStringLiteral(": MINE ;"));
    EXPECT_TRUE(gui::SaveBeforeCompile(*w));
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("a.kel")), QByteArray(": MINE ;\r\n"));

    // A file nobody else wrote is written as before: LF line ends become CR LF.
    const QString lf = MakeFile(QStringLiteral("lf.kel"), ": X ;\n: Y ;\n");
    EditorWindow* l = Open(lf);
    ASSERT_NE(l, nullptr);
    // The window is unchanged, but the file is written all the same. That is how its LF line ends
    // become CR LF before a compile.
    EXPECT_TRUE(gui::SaveBeforeCompile(*l));
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("lf.kel")),
              QByteArray(": X ;\r\n: Y ;\r\n"));
}

TEST_F(FilesEditorTest, InsertSaveSelectedAndKill) {
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("AB"));
    // The cursor stands between A and B with nothing selected, so the file's text goes in between
    // them. It is inserted as it is, with no line end added after y.
    w->SetSelection(1, 0);
    MakeFile(QStringLiteral("ins.txt"), "x\r\ny");
    prompter.files = {folder + QStringLiteral("ins.txt")};
    gui::InsertCommand(*w);
    EXPECT_EQ(w->Text(), QStringLiteral("Ax\r\nyB"));

    prompter.files = {folder + QStringLiteral("missing.txt")};
    // The failed insert must leave the text alone, because the selection made next counts on its
    // positions. The message gives the path as chosen, not in upper case.
    gui::InsertCommand(*w);
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("Can't open file: ") + folder + QStringLiteral("missing.txt"));

    // Start 1 and length 4: x, CR, LF and y, because a line end counts as two characters.
    w->SetSelection(1, 4);  // "x\r\ny"
    prompter.files = {folder + QStringLiteral("sel.kel")};
    gui::SaveSelectedCommand(*w);
    // The selection ends without a line end, and the save adds one, as it does for a whole window.
    EXPECT_EQ(test::ReadFileBytes(folder + QStringLiteral("sel.kel")), QByteArray("x\r\ny\r\n"));
    EXPECT_EQ(prompter.fileRequests.last().title, QStringLiteral("Save selected text as"));
    EXPECT_TRUE(IsRecentFile(ReadRecentFiles(program().SettingsFilePath()),
                             (folder + QStringLiteral("sel.kel")).toUpper()));
    // A write error is reported, not ignored.
    ASSERT_TRUE(test::WriteFileBytes(folder + QStringLiteral("plain"), "p"));
    prompter.Clear();
    prompter.files = {folder + QStringLiteral("plain/sel.kel")};
    gui::SaveSelectedCommand(*w);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("Can't write file ")));

    // Kill: confirmed, the window showing the file closes, the file goes.
    const QString doomed = MakeFile(QStringLiteral("doomed.kel"), "d\r\n");
    QPointer<EditorWindow> shown = Open(doomed);
    prompter.Clear();
    prompter.files = {folder + QStringLiteral("doomed.kel")};
    // Ok confirms the deletion; the path queued above names the file to delete.
    prompter.answers = {PromptAnswer::Ok};
    gui::KillCommand(*workspace);
    Flush();
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Confirm deletion of file ") + folder + QStringLiteral("doomed.kel"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("doomed.kel")));
    EXPECT_FALSE(shown);
}

TEST_F(FilesEditorTest, MainWindowFileMenuShowsTheRecentFiles) {
    QMenu* file = main->menu(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    workspace->AttachMainRecentFiles(file);
    const QList<QAction*> items = workspace->MainRecentFileActions();
    // Item 0 and eight places for files. Item 0 stays hidden while the list is empty and appears
    // with the first entry.
    ASSERT_EQ(items.size(), 9);
    EXPECT_FALSE(items[0]->isVisible());
    const QString name = MakeFile(QStringLiteral("r&d.kel"), "x\r\n");
    Open(name);
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_TRUE(items[1]->isVisible());
    // Qt reads a single & in a menu text as the mark of a shortcut letter, so it has to be doubled
    // to be shown. The file must still open by its real name when the item is chosen below.
    EXPECT_EQ(items[1]->text(), QString(folder + QStringLiteral("r&d.kel"))
                                    .replace(QStringLiteral("&"), QStringLiteral("&&")));
    EXPECT_FALSE(items[2]->isVisible());
    // With every editor window closed, the item has to load the file again and cannot just bring a
    // window to the front.
    for (EditorWindow* w : workspace->OpenEditors()) w->close();
    Flush();
    items[1]->trigger();  // opens the file again
    ASSERT_NE(workspace->CurrentEditorWindow(), nullptr);
    EXPECT_EQ(workspace->CurrentEditorWindow()->caption(), name);
}

TEST_F(FilesEditorTest, StartUpOpensTheLastFileIntoSlotOneOrAnEmptyWindow) {
    const QString name = MakeFile(QStringLiteral("last.kel"), ": LAST ;\r\n");
    HostEnvironment host;
    host.windowsFolder = program().derived.WindowsFolder;
    host.programFolder = folder + QStringLiteral("program");
    host.legacyFolder = folder + QStringLiteral("KEL/");
    host.defaultExternalEditor = QStringLiteral("/usr/bin/xdg-open");
    QDir().mkpath(host.programFolder);
    // Plays one program start: it writes the settings with the given current file, removes the
    // lock, then runs the start-up of a new main window. The caller owns the returned window.
    auto start = [&](const QByteArray& currentFile) {
        EXPECT_TRUE(test::WriteFileBytes(
            host.windowsFolder + QStringLiteral("KEL-PC.INI"),
            "[Parameters]\r\nKEL-PC version=3.20\r\nIntercharacter delay - KEL4810=5\r\n"
            "Intercharacter delay - KEL7731=50\r\nCurrent .KEL file=" +
                currentFile + "\r\n"));
        QFile::remove(LockFilePath(host.windowsFolder));  // the earlier run was not closed
        auto w = test::NewMainWindow(prompter);
        EXPECT_TRUE(w->RunStartup(QString(), host));
        return w;
    };
    // Destroys the fixture's own main window before others start on the same folder. The workspace
    // pointer was taken from it and must not be used until it is set again at the end.
    main.reset();
    {
        // The stored name is the upper-case caption while the file on disk is last.kel, so
        // start-up must find it whatever its letter case. The block ends the life of this window
        // before the next start.
        auto w = start(name.toLatin1());
        gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(*w);
        ASSERT_NE(editors.Editor(1), nullptr);
        EXPECT_EQ(editors.Editor(1)->caption(), name);
        EXPECT_EQ(editors.Editor(1)->Text(), QStringLiteral(": LAST ;\r\n"));
        EXPECT_EQ(editors.OpenEditors().size(), 1);
    }
    {
        // This value stands for no current file: start-up must not try to open a file of that
        // name, but gives an untitled window in slot one.
        auto w = start("Not Used");
        gui::EditorWorkspace& editors = gui::EditorWorkspace::Of(*w);
        ASSERT_NE(editors.Editor(1), nullptr);
        EXPECT_EQ(editors.Editor(1)->caption(), QStringLiteral("Source code 1"));
        EXPECT_EQ(editors.OpenEditors().size(), 1);
    }
    main = std::make_unique<gui::MainWindow>();  // for TearDown
    // The old pointer belonged to the window destroyed above, so it is taken again from the new
    // one.
    workspace = &gui::EditorWorkspace::Of(*main);
}
