// "&Back-up" and "&Restore" in a real editor window on real files.
#include "core/base/IniFile.h"
#include "gui/editor/BackupRestore.h"
#include "gui/editor/EditorFiles.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace kel;
using kel::gui::BackupCommands;
using kel::gui::BackupFrame;
using kel::gui::EditorWindow;

namespace {

// These tests run the Backup and Restore menu items in an editor window and check the window, the
// recorded questions and the files on disk. SetUp swaps the commands' input box for one that logs
// each question in asked and answers from acceptSuggestion and typed, while message boxes land in
// the prompter. A typical test writes old backups with Touch, loads a source with Open, then calls
// RunMenuItem. Restore goes on through the frame in the window, where a click on cmdOK or
// cmdCancel finishes it. The last two tests put the program's own input box back and answer it
// from a timer.
class BackupRestoreTest : public test::EditorFixture {
protected:
    QTemporaryDir dir;
    struct Asked {
        QString title, prompt, initial;
    };
    QList<Asked> asked;
    // The box that was installed before SetUp replaced it, kept for the tests that need the real
    // dialog.
    gui::TextInputBox programInputBox;
    bool acceptSuggestion = true;  // OK on the suggested name
    std::optional<QString> typed;  // else what the user types; nothing: Cancel

    void SetUp() override {
        EditorFixture::SetUp();
        BackupCommands& commands = BackupCommands::Install(*workspace);
        // Save first, replace second: the other way round, programInputBox would hold the
        // recording box.
        programInputBox = commands.inputBox;
        commands.inputBox = [this](QWidget*, const QString& title, const QString& prompt,
                                   const QString& initial) -> std::optional<QString> {
            asked.append({title, prompt, initial});
            // acceptSuggestion wins over typed, so a test has to clear it before typed has any
            // effect. No value means Cancel; an empty string means OK on an empty field.
            if (acceptSuggestion) return initial;
            return typed;
        };
    }
    // The folder part is lower case on disk, while captions hold the same path in upper case.
    // Disk("") gives the folder itself.
    QString Disk(const QString& name) const { return dir.path() + "/work/" + name; }
    // A source file on disk (lower case) loaded into a new window.
    EditorWindow* Open(const QString& name, const QByteArray& content) {
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(test::WriteFileBytes(Disk(name.toLower()), content));
        // Upper case as in a caption, though the file was written in lower case, so loading also
        // depends on the lookup that ignores case.
        QString full = Disk(name).toUpper();
        EditorWindow* w = gui::LoadSourceFile(*workspace, full);
        EXPECT_NE(w, nullptr);
        if (w) Focus(w);
        return w;
    }
    void Touch(const QString& name, const QByteArray& content = "old\r\n") {
        ASSERT_TRUE(test::WriteFileBytes(Disk(name), content));
    }
    QStringList RecentFiles() {
        IniFile ini;
        // Read from the settings file on every call, so the result shows what was stored, not what
        // a window remembers. It has eight entries each time, which lets two results be compared
        // slot by slot.
        ini.Load(program().SettingsFilePath());
        QStringList values;
        for (int i = 1; i <= 8; ++i)
            values << ini.Value("Recent Files", "RecentFile" + QString::number(i), "Not Used");
        return values;
    }
};

}  // namespace

TEST_F(BackupRestoreTest, FirstBackupIsSuggestedAs001AndWrittenAsACopy) {
    EditorWindow* w = Open("DEMO.KEL", ": A ;\r\n");
    // The window now differs from the file on disk, so the check of the backup's bytes proves that
    // it is made from the window's text.
    w->SetText(": A ;   \r\n: B ;");
    const QString caption = w->caption();
    // Taken after loading, so that an entry made by opening the file does not count against the
    // backup.
    const QStringList recentBefore = RecentFiles();
    RunMenuItem(w, "mnuFBackup");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, kProgramTitle);
    EXPECT_EQ(asked[0].prompt,
              "Enter backup file name, the one suggested is the next in sequence.");
    EXPECT_EQ(asked[0].initial, "DEMO.001.KEL");
    // Written through the source writer: trailing blanks gone, CR LF at the end.
    EXPECT_EQ(test::ReadFileBytes(Disk("DEMO.001.KEL")), ": A ;\r\n: B ;\r\n");
    EXPECT_EQ(w->caption(), caption);
    // A backup is not a save: the window keeps its name and its unsaved state.
    EXPECT_TRUE(w->changed());
    EXPECT_EQ(RecentFiles(), recentBefore);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(BackupRestoreTest, BackupFollowsTheHighestAndRestorePreselectsIt) {
    Touch("demo.001.kel", "one\r\n");
    Touch("DEMO.003.KEL", "three\r\n");
    EditorWindow* w = Open("DEMO.KEL", "current\r\n");
    RunMenuItem(w, "mnuFBackup");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].initial, "DEMO.004.KEL");
    EXPECT_EQ(test::ReadFileBytes(Disk("DEMO.004.KEL")), "current\r\n");
    // Removed so that the list further down holds just the two older backups.
    QFile::remove(Disk("DEMO.004.KEL"));

    BackupFrame* frame = BackupCommands::FrameOf(*w);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), "fraBackups");
    EXPECT_EQ(frame->title(), "Choose file to replace current source code");
    // The frame exists before Restore is first chosen; the menu item only shows it.
    EXPECT_TRUE(frame->isHidden());
    RunMenuItem(w, "mnuFRestore");
    EXPECT_TRUE(frame->isVisible());
    QListWidget* list = w->findChild<QListWidget*>("lstBackups");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "DEMO.001.KEL");
    EXPECT_EQ(list->item(1)->text(), "DEMO.003.KEL");
    // Rows count from 0, so row 1 of the two is DEMO.003.KEL, the highest number.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(w->findChild<QPushButton*>("cmdOK")->text(), "Ok");
    EXPECT_EQ(w->findChild<QPushButton*>("cmdCancel")->text(), "Cancel");
}

TEST_F(BackupRestoreTest, Backup999RefusesEvenWithLowerNumbersFree) {
    Touch("DEMO.999.KEL");
    EditorWindow* w = Open("DEMO.KEL", "x\r\n");
    RunMenuItem(w, "mnuFBackup");
    // The refusal comes before the name is asked for, so the user never gets a box whose answer
    // could not be used.
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.lastText(),
              "Can't make back-up file, " + Disk("DEMO").toUpper() + ".999.KEL already exists");
    EXPECT_FALSE(QFile::exists(Disk("DEMO.001.KEL")));
}

TEST_F(BackupRestoreTest, OtherExtensionsAndFolderDotsFollowTheStemRule) {
    EditorWindow* notes = Open("NOTES.TXT", "n\r\n");
    RunMenuItem(notes, "mnuFBackup");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].initial, "NOTES.001.KEL");
    EXPECT_TRUE(QFile::exists(Disk("NOTES.001.KEL")));

    // The only "." is in the folder name: the backups go beside that folder.
    EditorWindow* test = Open("MY.DIR/TEST", "t\r\n");
    // The path ends in "/WORK/MY.DIR/TEST". Cut at its last dot it ends in "/WORK/MY", which gives
    // MY.001.KEL in the work folder.
    RunMenuItem(test, "mnuFBackup");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].initial, "MY.001.KEL");
    // The local variable test does not get in the way: a name before :: is looked up only among
    // namespaces and types.
    EXPECT_EQ(test::ReadFileBytes(Disk("MY.001.KEL")), "t\r\n");
}

TEST_F(BackupRestoreTest, AnotherNameIsWrittenInTheSourceFolderAndCancelWritesNothing) {
    EditorWindow* w = Open("DEMO.KEL", "x\r\n");
    acceptSuggestion = false;
    typed = QStringLiteral("KEEP.KEL");
    RunMenuItem(w, "mnuFBackup");
    // The typed name had no folder, and the file still lands beside the source.
    EXPECT_EQ(test::ReadFileBytes(Disk("KEEP.KEL")), "x\r\n");
    EXPECT_FALSE(QFile::exists(Disk("DEMO.001.KEL")));

    typed = std::nullopt;  // Cancel
    RunMenuItem(w, "mnuFBackup");
    typed = QString();  // an empty answer
    RunMenuItem(w, "mnuFBackup");
    // The box came up all three times; only the first answer led to a file.
    EXPECT_EQ(asked.size(), 3);
    // Counting the files also catches a backup written under some unexpected name.
    EXPECT_EQ(QDir(Disk("")).entryList(QDir::Files).size(), 2);  // demo.kel, KEEP.KEL
}

TEST_F(BackupRestoreTest, UntitledAndEmptyWindowsAreRefused) {
    EditorWindow* untitled = NewWindow();
    // Text is set so that the missing name is the only ground for refusal.
    untitled->SetText("x");
    RunMenuItem(untitled, "mnuFBackup");
    RunMenuItem(untitled, "mnuFRestore");
    EditorWindow* empty = Open("EMPTY.KEL", "");
    RunMenuItem(empty, "mnuFBackup");
    EXPECT_TRUE(asked.isEmpty());
    // The texts appear in the order of the three menu calls, one for each.
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Name the source file with 'Save As' before using 'Backup'",
                           "Name the source file with 'Save As' before using 'Restore'",
                           "This source window has no text"}));
}

TEST_F(BackupRestoreTest, RestoreOkReplacesTheTextMarksChangedAndKeepsTheCaption) {
    const QByteArray stored("restored   \r\nline two\r\n", 24);
    Touch("DEMO.002.KEL", stored);
    EditorWindow* w = Open("DEMO.KEL", "current\r\n");
    const QString caption = w->caption();
    // Checked first, so that the changed mark seen later must come from the restore.
    ASSERT_FALSE(w->changed());
    RunMenuItem(w, "mnuFRestore");
    // Queued before the click, because the question is asked and answered while mouseClick is
    // still running.
    prompter.answers = {PromptAnswer::Yes};
    // No row is picked by hand: the click acts on the preselected one.
    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "Do you really want to overwrite displayed source code?");
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Question);
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(w->Text(), QString::fromLatin1(stored));  // as stored, blanks and all
    EXPECT_EQ(w->SelStart(), 0);
    // The new text is in the window under the old caption, so it counts as an unsaved edit of
    // DEMO.KEL.
    EXPECT_TRUE(w->changed());
    EXPECT_EQ(w->caption(), caption);
    EXPECT_TRUE(BackupCommands::FrameOf(*w)->isHidden());
}

TEST_F(BackupRestoreTest, RestoreAnsweredNoOrCancelledLeavesTheText) {
    Touch("DEMO.001.KEL", "backup\r\n");
    EditorWindow* w = Open("DEMO.KEL", "current\r\n");
    RunMenuItem(w, "mnuFRestore");
    prompter.answers = {PromptAnswer::No};
    QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(w->Text(), "current\r\n");
    EXPECT_FALSE(w->changed());
    // Answering No closes the frame as well; the user does not return to the list.
    EXPECT_TRUE(BackupCommands::FrameOf(*w)->isHidden());

    // The menu item must be able to show the frame again after it has been closed.
    RunMenuItem(w, "mnuFRestore");
    EXPECT_TRUE(BackupCommands::FrameOf(*w)->isVisible());
    QTest::mouseClick(w->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(BackupCommands::FrameOf(*w)->isHidden());
    // Still the one box from the first round: Cancel asks nothing.
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(w->Text(), "current\r\n");
}

TEST_F(BackupRestoreTest, RestoreWithoutBackupsSaysSo) {
    EditorWindow* w = Open("DEMO.KEL", "current\r\n");
    RunMenuItem(w, "mnuFRestore");
    EXPECT_EQ(prompter.lastText(), "No backups have been made of " + w->caption());
    // The message takes the place of the frame, which would have nothing to list.
    EXPECT_TRUE(BackupCommands::FrameOf(*w)->isHidden());
}

TEST_F(BackupRestoreTest, TheProgramsInputBoxOffersTheSuggestion) {
    EditorWindow* w = Open("DEMO.KEL", "x\r\n");
    // Install is called again on the same workspace to reach the commands set up in SetUp. The
    // test relies on the menu item using the box assigned here.
    BackupCommands::Install(*workspace).inputBox = programInputBox;
    QString shownPrompt, shownText;
    // Answers the box once it is up: reads it, types another name, OK.
    std::function<void()> answer = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Other top-level windows, such as the editor's, are passed over until the box is
            // visible.
            if (top->objectName() != "frmInputBox" || !top->isVisible()) continue;
            shownPrompt = top->findChild<QLabel*>("lblInputBox")->text();
            auto* edit = top->findChild<QLineEdit*>("txtInputbox");
            shownText = edit->text();
            edit->setText("TYPED.KEL");
            QTest::mouseClick(top->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            return;
        }
        // The box may not be up yet, so look again in 10 ms. Once it has been answered, the return
        // above ends the chain.
        QTimer::singleShot(10, answer);
    };
    // Started before the menu item runs: RunMenuItem does not come back until the box is answered,
    // so the answer has to come from the event loop inside it.
    QTimer::singleShot(0, answer);
    RunMenuItem(w, "mnuFBackup");
    EXPECT_EQ(shownPrompt, "Enter backup file name, the one suggested is the next in sequence.");
    EXPECT_EQ(shownText, "DEMO.001.KEL");
    EXPECT_EQ(test::ReadFileBytes(Disk("TYPED.KEL")), "x\r\n");
}

// The backup-name box shows its whole title and prompt, and offers Cancel,
// which makes no backup.
TEST_F(BackupRestoreTest, TheNameBoxShowsItsTitleAndPromptAndCancelMakesNoBackup) {
    EditorWindow* w = Open("DEMO.KEL", "x\r\n");
    BackupCommands::Install(*workspace).inputBox = programInputBox;
    // Set inside the timer callback and checked at the end; without it the test could pass
    // although the box never appeared.
    bool seen = false;
    std::function<void()> cancel = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != "frmInputBox" || !top->isVisible()) continue;
            seen = true;
            // Measured in the box's own font, so the limits follow its size. With a title 100
            // pixels wide and an average character of 7, the box must be at least 142 wide.
            const QFontMetrics metrics = top->fontMetrics();
            EXPECT_EQ(top->windowTitle(), kProgramTitle);
            // Room for the title beside the frame's buttons.
            EXPECT_GE(top->width(),
                      metrics.horizontalAdvance(kProgramTitle) + 6 * metrics.averageCharWidth());
            auto* label = top->findChild<QLabel*>("lblInputBox");
            // heightForWidth gives the height the wrapped prompt needs at this width; a lower
            // label would cut off its last line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // The upper limit keeps the label from growing far beyond its text. With a line
            // spacing of 15 and no margin it is 3 * 15 + 4 = 49 pixels.
            EXPECT_LE(label->height(), 3 * metrics.lineSpacing() + 2 * label->margin() + 4);
            auto* cancelButton = top->findChild<QPushButton*>("cmdCancel");
            EXPECT_NE(cancelButton, nullptr);
            if (cancelButton) QTest::mouseClick(cancelButton, Qt::LeftButton);
            return;
        }
        QTimer::singleShot(10, cancel);
    };
    QTimer::singleShot(0, cancel);
    RunMenuItem(w, "mnuFBackup");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(QFile::exists(Disk("DEMO.001.KEL")));
}
