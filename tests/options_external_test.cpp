// The external editor, the command shell and ROM updates, with stand-in
// programs that record how they were started.
#include "core/base/Program.h"
#include "core/editor/EditorOptions.h"
#include "core/editor/ExternalPrograms.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/ExternalProgramsCommands.h"
#include "support/EditorFixture.h"
#include "support/RecordingPrompter.h"
#include "support/ScopedEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace kel;

namespace {

// A program that appends its argument count and then each argument, one a
// line, to <itself>.log, then ends.
QString WriteStandIn(const QString& path) {
    // The log is built under the .part name and renamed as the last step, so a reader that polls
    // for .log can't catch it half written. Started with the two arguments a and "b c", the script
    // leaves three lines: 2, a, b c.
    const QByteArray script =
        "#!/bin/sh\n"
        "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> "
        "\"$0.log.part\"\n"
        "mv \"$0.log.part\" \"$0.log\"\n";
    EXPECT_TRUE(test::WriteFileBytes(path, script));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What the stand-in recorded: its arguments; waits for it to have run.
std::optional<QStringList> RecordedArguments(const QString& standIn) {
    const QString log = standIn + ".log";
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(log) && !deadline.hasExpired()) QThread::msleep(20);
    if (!QFile::exists(log)) return std::nullopt;
    QStringList lines = QString::fromLocal8Bit(test::ReadFileBytes(log)).split('\n');
    // The final line break makes split() add one empty entry. Just that one is dropped, so an
    // empty last argument stays: "1\n\n" splits into 1 and two empty entries, and one of these is
    // kept.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return std::nullopt;
    // The count written by the shell is checked against the lines that follow it; an argument
    // containing a line break would make them differ.
    const int count = lines.takeFirst().toInt();
    EXPECT_EQ(count, lines.size());
    return lines;
}

class ExternalTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    QString editor;
    std::unique_ptr<test::ScopedCurrentFolder> folder;

    void SetUp() override {
        program.derived.WindowsFolder = test::TestHome();
        program.derived.ProgramFolder = dir.path() + "/program";
        program.prompter = &prompter;
        editor = WriteStandIn(dir.path() + "/bin/editor");
        program.settings.ExternalEditor = editor;
        // With dir as the current folder, a file written under a bare name would land there, where
        // the INFO.TXT checks below look for it.
        folder = std::make_unique<test::ScopedCurrentFolder>(dir.path());
    }
};

}  // namespace

// "Not Used" is the setting's value for having no current file. It must not reach the editor as a
// file name: the recorded argument list has to exist and be empty.
TEST_F(ExternalTest, NoCurrentFileStartsTheEditorAlone) {
    program.settings.CurrentFile = "Not Used";
    const QString located = LocateExternalEditor(program);
    EXPECT_EQ(located, editor);
    ASSERT_TRUE(OpenInExternalEditor(program, located));
    const auto args = RecordedArguments(editor);
    ASSERT_TRUE(args.has_value());
    EXPECT_TRUE(args->isEmpty()) << args->join('|').toStdString();
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(ExternalTest, TheFileNameIsOneArgumentWhateverItHolds) {
    // Spaces, quotes and a semicolon would split the name or start a second command if it went
    // through a shell or a joined command line. The one recorded argument shows that it does not.
    const QString file = dir.path() + "/work/my \"odd\" file; echo x.kel";
    ASSERT_TRUE(test::WriteFileBytes(file, ": A ;\r\n"));
    // The setting holds the whole path in upper case, yet the argument expected below has the
    // spelling on disk, so the name has to be resolved without regard to case.
    program.settings.CurrentFile = file.toUpper();
    ASSERT_TRUE(OpenInExternalEditor(program, LocateExternalEditor(program)));
    const auto args = RecordedArguments(editor);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, QStringList{file});
}

TEST_F(ExternalTest, MissingEditorIsReportedAndNothingStarts) {
    program.settings.ExternalEditor = dir.path() + "/bin/no-such-editor";
    EXPECT_TRUE(LocateExternalEditor(program).isEmpty());
    // Two messages come in a fixed order: the general one of the file lookup, then the one that
    // tells the user where to choose an editor.
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].text, "Can't open file " + dir.path() + "/bin/no-such-editor");
    EXPECT_EQ(prompter.boxes[1].text, "Editor program " + dir.path() +
                                          "/bin/no-such-editor not found.\n"
                                          "Select using editor window options menu.");
    EXPECT_EQ(prompter.boxes[1].icon, PromptIcon::Information);
}

TEST_F(ExternalTest, RomUpdatesOfAKel7731AreFoundAlongTheSearchPaths) {
    program.settings.ComputerType = "7731Fig";
    // Only the 7731's file is there, in an extra search folder, in lower case.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/lib/_updates.kel", "ROM 1.2 notes"));
    // The same folder also holds the file that the 4810ANS test below uses. Its different text
    // would show up if the first character of the name were chosen wrongly.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/lib/#updates.kel", "wrong board"));
    // The folder is given as LIB but exists as lib, so case is ignored for folders as well as for
    // file names.
    program.settings.ExtraSearchPaths = dir.path() + "/LIB/;";
    // Declared outside the block so that the path can still be checked once the HandOverFolder is
    // gone.
    QString infoPath;
    {
        // This local hides the fixture's member of the same name; its destructor runs at the end
        // of the block.
        HandOverFolder folder;
        ASSERT_TRUE(ShowRomUpdates(program, folder));
        const auto args = RecordedArguments(editor);
        ASSERT_TRUE(args.has_value());
        ASSERT_EQ(args->size(), 1);
        infoPath = args->at(0);
        EXPECT_TRUE(infoPath.endsWith("/INFO.TXT"));
        EXPECT_EQ(QFileInfo(infoPath).absolutePath(), folder.Path());
        // The source text has no line end, but the copy ends in CR LF: it is written out as lines
        // and not copied byte for byte.
        EXPECT_EQ(test::ReadFileBytes(infoPath), "ROM 1.2 notes\r\n");
        EXPECT_TRUE(prompter.boxes.isEmpty());
    }
    // Nothing is left in the current folder, and the hand-over copy goes with
    // the folder at the end of the program.
    EXPECT_FALSE(QFile::exists(dir.path() + "/INFO.TXT"));
    EXPECT_FALSE(QFile::exists(infoPath));
}

TEST_F(ExternalTest, RomUpdatesKeepAnInfoFileOfTheCurrentFolder) {
    program.settings.ComputerType = "4810ANS";
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/program/KEL4810/#UPDATES.KEL", "ANS notes"));
    program.derived.DefaultSearchPaths = dir.path() + "/program/KEL4810/;";
    // The user's file has the same name as the hand-over copy and lies in the current folder. Both
    // contents are compared at the end, so writing the copy over it would be noticed.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/INFO.TXT", "the user's own"));
    HandOverFolder folder;
    ASSERT_TRUE(ShowRomUpdates(program, folder));
    const auto args = RecordedArguments(editor);
    ASSERT_TRUE(args.has_value());
    ASSERT_EQ(args->size(), 1);
    EXPECT_EQ(test::ReadFileBytes(args->at(0)), "ANS notes\r\n");
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/INFO.TXT"), "the user's own");
}

// No updates file exists here. The single box is the lookup's own message; unlike a missing
// editor, no second one follows.
TEST_F(ExternalTest, MissingRomUpdatesFileGivesOnlyTheLookupMessage) {
    program.settings.ComputerType = "4810Fig";
    HandOverFolder folder;
    EXPECT_FALSE(ShowRomUpdates(program, folder));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.lastText(), "Can't open file $UPDATES.KEL");
    EXPECT_FALSE(QFile::exists(editor + ".log"));
}

TEST_F(ExternalTest, CommandShellStartsTheDesktopTerminal) {
    const QString bin = dir.path() + "/terminals";
    const QString terminal = WriteStandIn(bin + "/x-terminal-emulator");
    // Our folder first; the system's after it, for the tools the stand-in uses.
    test::ScopedEnv path("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
    // A non-empty TERMINAL is preferred, as the next test shows, so the value of the machine
    // running the tests has to be out of the way.
    test::ScopedEnv terminalVariable("TERMINAL", "");
    EXPECT_EQ(FindTerminalEmulator(), terminal);
    ASSERT_TRUE(StartCommandShell(program));
    const auto args = RecordedArguments(terminal);
    ASSERT_TRUE(args.has_value());
    EXPECT_TRUE(args->isEmpty());
}

TEST_F(ExternalTest, TerminalVariableIsPreferredAndNoTerminalIsReported) {
    const QString bin = dir.path() + "/terminals";
    // An xterm is there too, so finding my-term shows that the variable goes before the built-in
    // choice. The variable holds a bare name, which is resolved along PATH.
    WriteStandIn(bin + "/xterm");
    const QString mine = WriteStandIn(bin + "/my-term");
    test::ScopedEnv path("PATH", bin.toLocal8Bit());
    test::ScopedEnv terminal("TERMINAL", "my-term");
    EXPECT_EQ(FindTerminalEmulator(), mine);
    // The folder is never created. TERMINAL still says my-term, but with this PATH neither it nor
    // any other terminal can be found.
    test::ScopedEnv noPrograms("PATH", (dir.path() + "/empty").toLocal8Bit());
    EXPECT_FALSE(StartCommandShell(program));
    EXPECT_EQ(prompter.boxes.size(), 1);
}

namespace {

class ExternalMenuTest : public test::EditorFixture {
protected:
    QTemporaryDir dir;
    QString editor;
    void SetUp() override {
        EditorFixture::SetUp();
        gui::ExternalProgramsCommands::Install(*workspace);
        editor = WriteStandIn(dir.path() + "/bin/editor");
        program().settings.ExternalEditor = editor;
    }
};

}  // namespace

TEST_F(ExternalMenuTest, TheWindowShowingTheFileClosesBeforeTheEditorStartsOnIt) {
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/work/demo.kel", ": D ;\r\n"));
    QString name = (dir.path() + "/work/DEMO.KEL").toUpper();
    // A QPointer becomes null when the window is destroyed, so it can be tested below without
    // touching a deleted object.
    QPointer<gui::EditorWindow> shown = gui::LoadSourceFile(*workspace, name);
    ASSERT_TRUE(shown);
    // The menu item is chosen in a second window, so the first one closes because it shows the
    // file, not because the command was given in it.
    gui::EditorWindow* other = NewWindow();
    program().settings.CurrentFile = name;
    RunMenuItem(other, "mnuFExternal");
    QApplication::processEvents();
    // Either outcome counts as closed: the window object is gone, or it still exists but its slot
    // in the table is free.
    EXPECT_TRUE(!shown || workspace->table().Slot(1).free);
    EXPECT_EQ(workspace->OpenEditors().size(), 1);
    const auto args = RecordedArguments(editor);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, QStringList{dir.path() + "/work/demo.kel"});
}

TEST_F(ExternalMenuTest, NoCurrentFileStartsTheEditorAloneFromTheMenu) {
    gui::EditorWindow* w = NewWindow();
    program().settings.CurrentFile = "Not Used";
    RunMenuItem(w, "mnuFExternal");
    const auto args = RecordedArguments(editor);
    ASSERT_TRUE(args.has_value());
    EXPECT_TRUE(args->isEmpty());
    // With no current file there is no window to close, so the one that gave the command stays
    // open.
    EXPECT_EQ(workspace->OpenEditors().size(), 1);
}

TEST_F(ExternalMenuTest, RomUpdatesOfTheManualMenuOpenTheBoardsText) {
    program().settings.ComputerType = "7731Fig";
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/lib/_UPDATES.KEL", "7731 notes"));
    program().settings.ExtraSearchPaths = dir.path() + "/lib/;";
    RunMenuItem(NewWindow(), "mnuMRomUpdates");
    const auto args = RecordedArguments(editor);
    ASSERT_TRUE(args.has_value());
    ASSERT_EQ(args->size(), 1);
    EXPECT_EQ(QFileInfo(args->at(0)).fileName(), "INFO.TXT");
    EXPECT_EQ(test::ReadFileBytes(args->at(0)), "7731 notes\r\n");
    // The copy lives as long as the commands object, which the main window
    // holds to its end: it goes with it.
    EXPECT_TRUE(QFile::exists(args->at(0)));
    // Deletes the commands object ahead of its usual end; nothing after this line may use it.
    delete &gui::ExternalProgramsCommands::Of(*workspace);
    EXPECT_FALSE(QFile::exists(args->at(0)));
}
