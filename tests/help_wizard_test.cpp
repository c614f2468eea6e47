// The Harvest Wizard and Forth Explorer, started from the editor windows,
// with stand-in programs (shell scripts of tests/fixtures/external).
#include "core/base/IniFile.h"
#include "core/help/HarvestWizard.h"
#include "core/help/OutputFileWait.h"
#include "core/help/WebAddresses.h"
#include "gui/editor/EditorFiles.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "gui/app/HelpHub.h"
#include "support/EditorFixture.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QThread>

using namespace kel;

namespace {

// Sets the paths of both programs below the temporary home but installs neither. A test that calls
// no Install therefore sees them as missing.
class WizardTest : public test::EditorFixture {
protected:
    gui::HelpHub* hub = nullptr;
    // Full path of the wizard's program file; it is also the text that the "Unable to find file"
    // message is expected to show.
    QString wizard;
    // Folder for the files the wizard is asked to write, kept apart from the program folder.
    QString out;

    void SetUp() override {
        EditorFixture::SetUp();
        hub = &gui::HelpHub::Of(*main);
        const QString folder = home.path() + "/program";
        program().derived.ProgramFolder = folder;
        program().derived.HarvestWizardPath = folder + "/harvest wizard/harvestwizard.exe";
        program().derived.ForthExplorerPath = folder + "/Fexplore/Fexplorer.exe";
        wizard = program().derived.HarvestWizardPath;
        out = home.path() + "/work";
        ASSERT_TRUE(QDir().mkpath(out));
    }

    // Installs a stand-in script as the program file at `path`.
    void Install(const QString& script, const QString& path) {
        // The folders are made first, since QFile::copy does not create them.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        // QFile::copy does not overwrite, so a file already there has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(test::FixturePath("external/" + script), path));
        // A script needs read permission for its interpreter and execute permission to be started.
        // Both are set here whatever the copied fixture had.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }

    // The arguments a stand-in recorded, once it has recorded them.
    QStringList RecordedArguments(const QString& path, int waitMs = 0) {
        // With the default of 0 the deadline has passed at once and the file is read as it is,
        // which suits a run that has already ended. A program started without waiting needs a real
        // limit.
        QDeadlineTimer deadline(waitMs);
        while (!QFile::exists(path + ".args") && !deadline.hasExpired()) QThread::msleep(20);
        QStringList lines = QString::fromLocal8Bit(test::ReadFileBytes(path + ".args")).split('\n');
        // The file ends in a line feed, so the split gives one empty last entry. Dropping it also
        // empties the list when nothing was recorded.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        // Kept apart from an empty list, which means that the program was started with no
        // arguments.
        if (lines.isEmpty()) return {"(not started)"};
        // The first recorded line is not an argument, so the arguments begin at the second.
        lines.removeFirst();
        return lines;
    }

    // Loads the file first, so that a second call adds its key beside the one saved before.
    void SetAddress(const QString& key, const QString& value) {
        IniFile ini;
        ini.Load(program().SettingsFilePath());
        ini.SetValue(kWebAddressesSection, key, value);
        ASSERT_TRUE(ini.Save(program().SettingsFilePath()));
    }
};

// A program that runs until told otherwise; its pause hook acts as the clock.
class FakeProgram : public StartedProgram {
public:
    // Tests clear this from their pause hook to let the program end in a chosen round.
    bool running = true;
    bool Running() override { return running; }
    // Returns at once, so a test never spends real time waiting.
    void WaitForEnd(int) override {}
};

// Hands the wizard run a program the test keeps hold of.
class ProxyProgram : public StartedProgram {
public:
    // The start hook has to give away ownership of what it returns, which a program on the test's
    // stack cannot allow. The run destroys this wrapper and the program behind it stays.
    explicit ProxyProgram(StartedProgram& target) : target_(target) {}
    bool Running() override { return target_.Running(); }
    void WaitForEnd(int ms) override { target_.WaitForEnd(ms); }

private:
    // A plain reference: the program has to outlive the wizard run.
    StartedProgram& target_;
};

}  // namespace

TEST_F(WizardTest, AnExistingOutputChosenWithOkIsReplacedAndItsEditorClosedAfterwards) {
    Install("harvestwizard.sh", wizard);
    const QString file = out + "/Logger.kel";
    ASSERT_TRUE(test::WriteFileBytes(file, ": OLD ;\r\n"));
    OpenSourceWindow(*workspace, file);
    // Editors are known by the upper case name, while the file on disk keeps the case it was
    // written in.
    const QString name = file.toUpper();
    ASSERT_NE(workspace->EditorCaptioned(name), nullptr);

    // The queued replies: the save dialog yields this file, and the overwrite question gets OK.
    prompter.files = {file};
    prompter.answers = {PromptAnswer::Ok};
    bool oldEditorOpenDuringWait = false;
    // The hook already in place is copied and called from the new one, so the wait window still
    // opens and closes as usual.
    auto waiting = hub->wizardHooks().waiting;
    hub->wizardHooks().waiting = [&](bool on, const QString& n) {
        // Looks only when the wait begins. The old editor must still be open then, as it is to be
        // closed after the new file is there.
        if (on) oldEditorOpenDuringWait = workspace->EditorCaptioned(name) != nullptr;
        waiting(on, n);
    };

    EXPECT_EQ(hub->RunHarvestWizard(), name);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "File " + name + " already exists. Overwrite?");
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, "Save created datalogger file as");
    EXPECT_EQ(prompter.fileRequests[0].fileName, "Logger.kel");
    // The program gets the name as typed, not the upper case form used in the messages and
    // captions.
    EXPECT_EQ(RecordedArguments(wizard), QStringList{file});
    // The stand-in refuses to overwrite: the text is new only if the old
    // file was deleted before it started.
    EXPECT_TRUE(test::ReadFileBytes(file).contains("LOG-SAMPLE"));
    EXPECT_TRUE(oldEditorOpenDuringWait);
    Flush();
    const QList<gui::EditorWindow*> editors = workspace->OpenEditors();
    // The old and the new editor have the same caption, so the count proves that the old one is
    // closed, and the text below proves that the one left shows the new file.
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(editors[0]->caption(), name);
    EXPECT_TRUE(editors[0]->Text().contains("LOG-SAMPLE"));
    EXPECT_FALSE(editors[0]->Text().contains("OLD"));
    EXPECT_EQ(hub->wizardWaitDialog(), nullptr);
}

TEST_F(WizardTest, ALowerCaseNameIsHandedOnAsTypedAndOpenedInUpperCase) {
    Install("harvestwizard.sh", wizard);
    const QString file = out + "/mylog.kel";
    prompter.files = {file};
    EXPECT_EQ(hub->RunHarvestWizard(), file.toUpper());
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(RecordedArguments(wizard), QStringList{file});
    // Where letter case matters in file names, the typed and the upper case name are two different
    // files. The wizard's file must be found under the typed one though its editor shows the
    // other.
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_NE(workspace->EditorCaptioned(file.toUpper()), nullptr);
    EXPECT_EQ(program().settings.CurrentFile, file.toUpper());
}

TEST_F(WizardTest, AWizardThatEndsWithoutWritingEndsTheWait) {
    // This script records its arguments and ends without creating the file, so the end of the
    // program is the only thing that can stop the wait.
    Install("quitting-wizard.sh", wizard);
    const QString file = out + "/logger.kel";
    prompter.files = {file};
    EXPECT_TRUE(hub->RunHarvestWizard().isEmpty());
    EXPECT_EQ(RecordedArguments(wizard), QStringList{file});
    EXPECT_EQ(prompter.lastText(),
              "The Harvest Wizard ended without writing " + file.toUpper() + ".");
    EXPECT_TRUE(workspace->OpenEditors().isEmpty());
}

TEST_F(WizardTest, CancelInTheDialogOrTheOverwriteQuestionStartsNothing) {
    Install("harvestwizard.sh", wizard);
    const QString file = out + "/logger.kel";
    ASSERT_TRUE(test::WriteFileBytes(file, ": OLD ;\r\n"));
    prompter.files = {QString()};  // the save dialog cancelled
    EXPECT_TRUE(hub->RunHarvestWizard().isEmpty());
    // With no name chosen there is nothing to overwrite, so no question may appear.
    EXPECT_TRUE(prompter.boxes.isEmpty());

    prompter.files = {file};
    prompter.answers = {PromptAnswer::Cancel};
    EXPECT_TRUE(hub->RunHarvestWizard().isEmpty());
    EXPECT_EQ(prompter.boxes.size(), 1);
    // Covers both cancelled runs, since a start in either would have left a record.
    EXPECT_EQ(RecordedArguments(wizard), QStringList{"(not started)"});
    // The old file is deleted only after OK, so a refused overwrite leaves its text as it was.
    EXPECT_EQ(test::ReadFileBytes(file), ": OLD ;\r\n");
    EXPECT_TRUE(workspace->OpenEditors().isEmpty());
    EXPECT_EQ(program().settings.CurrentFile, "Not Used");
}

TEST_F(WizardTest, MissingProgramsSayWhereTheyAreToBeHad) {
    // First round with no addresses in the settings: the messages then speak of the maker's page
    // and the seller in general words. The second round below must name the saved addresses.
    hub->RunHarvestWizard();
    hub->StartForthExplorer();
    SetAddress(kWizardDownloadKey, "https://downloads.example.org/harvest");
    SetAddress(kExplorerSellerKey, "sales@example.org");
    hub->RunHarvestWizard();
    hub->StartForthExplorer();
    const QString explorer = program().derived.ForthExplorerPath;
    EXPECT_EQ(prompter.texts(),
              (QStringList{
                  "Unable to find file " + wizard +
                      ".\n\nThe Harvest Wizard can write ready-to-use code for\n"
                      "many applications. Download it free of charge from\n"
                      "the maker's download page.",
                  "Unable to find file " + explorer +
                      ".\n\nForth Explorer is a powerful cross-reference tool available as\n"
                      "a low cost add-on from its seller.",
                  "Unable to find file " + wizard +
                      ".\n\nThe Harvest Wizard can write ready-to-use code for\n"
                      "many applications. Download it free of charge from\n"
                      "https://downloads.example.org/harvest.",
                  "Unable to find file " + explorer +
                      ".\n\nForth Explorer is a powerful cross-reference tool available as\n"
                      "a low cost add-on from sales@example.org.",
              }));
    for (const auto& box : prompter.boxes) {
        EXPECT_EQ(box.icon, PromptIcon::Exclamation);
        EXPECT_EQ(box.title, "KEL-PC for Windows");
    }
    // The program is looked for before the save dialog opens, so the user is not asked for a name
    // that could not be used.
    EXPECT_TRUE(prompter.fileRequests.isEmpty());
}

TEST_F(WizardTest, ForthExplorerStartsWithNoArgumentsFromTheEditorMenu) {
    // Installed under other letter case, as a copy from another system may be.
    Install("fexplorer.sh", home.path() + "/program/fexplore/FEXPLORER.EXE");
    gui::EditorWindow* w = NewWindow();
    QAction* item = w->action("mnuDFexplore");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    // Starting the explorer does not wait for it, so its record may take a while; 20 seconds is
    // the upper limit. The empty list expected means that it ran with no arguments, as a failed
    // start would give "(not started)".
    EXPECT_EQ(RecordedArguments(home.path() + "/program/fexplore/FEXPLORER.EXE", 20000),
              QStringList{});
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(WizardTest, CancelInTheWaitWindowEndsTheWait) {
    // Needed although the start hook below runs nothing: without the program file the run would
    // end with the "Unable to find file" message.
    Install("harvestwizard.sh", wizard);
    FakeProgram never;
    QStringList started;
    hub->wizardHooks().start = [&](const QString& exe, const QStringList& args) {
        started << exe << args;
        // The run owns and destroys the proxy, while the program itself stays with the test.
        return std::unique_ptr<StartedProgram>(new ProxyProgram(never));
    };
    int rounds = 0;
    // Called once in each round of waiting. The click comes in the third, and the count checked
    // below shows that no further round follows it.
    hub->wizardWait().pause = [&](StartedProgram&, int) {
        if (++rounds == 3) {
            QDialog* dialog = hub->wizardWaitDialog();
            ASSERT_NE(dialog, nullptr);
            auto* cancel = dialog->findChild<QPushButton*>("cmdCancel");
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    };
    prompter.files = {out + "/logger.kel"};
    EXPECT_TRUE(hub->RunHarvestWizard().isEmpty());
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(started, (QStringList{wizard, out + "/logger.kel"}));
    // A cancelled wait is silent: the message about ending without writing is for a program that
    // ended by itself.
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_TRUE(workspace->OpenEditors().isEmpty());
}

TEST(OutputFileWait, AFileStillBeingWrittenIsWaitedForUntilItSettles) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/LOG.KEL";
    FakeProgram program;
    OutputFileWait wait;
    qint64 now = 0;
    // Clock and pause are both replaced: time moves only when the pause adds to it, so the end
    // time can be checked exactly.
    wait.ticks = [&] { return now; };
    int round = 0;
    QList<qint64> seenAt;
    wait.pause = [&](StartedProgram&, int ms) {
        ++round;
        if (round == 2) test::WriteFileBytes(path, "\\ part");
        if (round == 4) {
            // The file closes when the hook returns, so the added text is on disk before the next
            // look at it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(" and the rest\r\n");
        }
        now += ms;
    };
    EXPECT_EQ(wait.Run(path, program), OutputWaitResult::Written);
    // Seen after round 2, grown after round 4, then unchanged for 500 ms.
    EXPECT_EQ(now, 4 * OutputFileWait::kPollMs + OutputFileWait::kSettleMs);
    EXPECT_FALSE(wait.IsWaiting());
}

TEST(OutputFileWait, EndsWithTheProgramWhetherOrNotItWrote) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/LOG.KEL";
    FakeProgram program;
    OutputFileWait wait;
    int rounds = 0;
    wait.pause = [&](StartedProgram&, int) {
        // The file is never written in this run, so the end of the program in round 5 decides the
        // result.
        if (++rounds == 5) program.running = false;
    };
    EXPECT_EQ(wait.Run(path, program), OutputWaitResult::EndedWithoutOutput);
    EXPECT_EQ(rounds, 5);

    // The same wait object is used again, so a second run must not carry over anything from the
    // first.
    program.running = true;
    rounds = 0;
    wait.pause = [&](StartedProgram&, int) {
        if (++rounds == 2) {
            test::WriteFileBytes(path, ": X ;\r\n");
            // The file appears and the program ends in the same round. The file must win over the
            // end, and no settling time is needed, since a program that has ended writes no more.
            // Two rounds are therefore enough.
            program.running = false;
        }
    };
    EXPECT_EQ(wait.Run(path, program), OutputWaitResult::Written);
    EXPECT_EQ(rounds, 2);
}

TEST_F(WizardTest, YesInTheStartUpQuestionRunsTheWizard) {
    Install("harvestwizard.sh", wizard);
    const QString file = out + "/start.kel";
    prompter.files = {file};
    // Presses Yes by calling its handler. The checks follow without a pause, so the whole wizard
    // run has to be over when the call returns.
    main->linkHub()->dialogs().ShowWizardRequest()->Yes();
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, "Save created datalogger file as");
    EXPECT_EQ(RecordedArguments(wizard), QStringList{file});
    EXPECT_NE(workspace->EditorCaptioned(file.toUpper()), nullptr);
}
