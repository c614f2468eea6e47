// The editor's Compile menu end to end: editor windows in a main window, the
// report window, and kelsim on a pseudo-terminal mapped to COM1.
#include "TestBuildPaths.h"
#include "core/base/IniFile.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/CompileTranscript.h"
#include "core/compiler/SearchPathCommands.h"
#include "core/compiler/SourceFile.h"
#include "core/compiler/SourceText.h"
#include "core/link/Link.h"
#include "core/link/PortNames.h"
#include "core/link/TerminalScreen.h"
#include "gui/app/CompilerHub.h"
#include "gui/common/InputBox.h"
#include "gui/compiler/ReportWindow.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/EditorNavigation.h"
#include "gui/link/LinkHub.h"
#include "gui/link/TerminalWindow.h"
#include "sim/SimProcess.h"
#include "support/EditorFixture.h"
#include "support/LinkTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <functional>

using namespace kel;
using kel::gui::CompilerHub;
using kel::gui::EditorWindow;

namespace {

// Google Test builds a new object for each test, so each one gets its own scratch folder, kelsim
// process and settings. A typical test writes sources with Write, shows one with Open, triggers a
// compile command, and then checks Report for what the PC side logged and BoardAnswer for what the
// simulated board now knows.
class CompileMenu : public test::EditorFixture {
protected:
    QTemporaryDir dir;
    sim::SimProcess sim;
    // Borrowed from the main window in SetUp and null until then; the fixture does not delete it.
    CompilerHub* hub = nullptr;

    void SetUp() override {
        test::EditorFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this check
        // the code below would go on with a program or main window that may not exist.
        if (HasFatalFailure()) return;
        // The simulator has to run first, because PtyPath, needed for the COM1 mapping at the end,
        // belongs to the started process.
        ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
            << sim.Problem().toStdString();
        Program& p = program();
        // The program calls this hook while it waits, and running Qt's events there keeps windows
        // alive during a compilation. Some tests put their own hook in its place to act or look
        // around in the middle of a command.
        p.yield = [] { QCoreApplication::processEvents(); };
        // SELECTED.KEL is written here, apart from the test sources in the parent folder. An
        // INCLUDE in a compiled selection therefore does not find those sources beside the scratch
        // file.
        p.derived.ProgramFolder = dir.path() + "/prog";
        QDir().mkpath(p.derived.ProgramFolder);
        p.settings.ComputerType = QStringLiteral("4810ANS");
        p.settings.CommPort = QStringLiteral("COM1");
        p.settings.Delay4810 = QStringLiteral("0");
        p.settings.Timeout = QStringLiteral("3000");
        p.settings.Quiet = QStringLiteral("ON");
        // The settings go to disk before the port mapping, which is given the path of that same
        // file.
        p.WriteSettings();
        ASSERT_TRUE(test::MapSerialPort(p.SettingsFilePath(), 1, sim.PtyPath()));
        hub = &CompilerHub::Of(*main);
        hub->PlaceReportWindow();
    }

    // The bytes are written as given, so tests spell out their \r\n line ends. EXPECT is used
    // because ASSERT cannot return from a function with a result; a failed write marks the test as
    // failed but the path still comes back.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(test::WriteFileBytes(path, text));
        return path;
    }
    // The path may differ in letter case from the name on disk: tests write Main.kel and open
    // MAIN.KEL. The result is whichever editor is current afterwards, or null, so callers check it
    // before use. It gets the focus so that key presses such as F8 reach its menu.
    EditorWindow* Open(const QString& path) {
        gui::OpenSourceWindow(*workspace, path);
        EditorWindow* w = workspace->CurrentEditorWindow();
        if (w) Focus(w);
        return w;
    }
    QStringList Report() const { return hub->report().Lines(); }
    // Sends a line as the terminal does and waits until the terminal's line
    // ring shows the board's answer to it.
    QString BoardAnswer(const QString& line) {
        // The answer is the first screen row that starts with the sent line and also ends in "ok"
        // or holds an error mark, so the bare echo does not count. For "3 CUBE ." that row is "3
        // CUBE . 27  ok". Rows are searched from the top and older ones match too, so a test
        // should not send the same line twice. After 3000 ticks without an answer the result is an
        // empty string, which fails the caller's comparison instead of hanging the test.
        gui::LinkHub* link = main->linkHub();
        link->link().SendText(line, true);
        const qint64 deadline = Link::SteadyTicks() + 3000;
        while (Link::SteadyTicks() < deadline) {
            // The test body holds the thread, so Qt events get handled here only if the loop runs
            // them itself.
            QApplication::processEvents();
            const TerminalScreen& screen = link->screen();
            for (int i = 0; i < TerminalScreen::kLineCount; ++i) {
                const QString text = screen.ScreenLine(i).trimmed();
                if (text.startsWith(line) && text.endsWith(QLatin1String("ok"))) return text;
                if (text.startsWith(line) && text.contains(QLatin1String("?  - "))) return text;
            }
        }
        return {};
    }
};

}  // namespace

TEST_F(CompileMenu, F8CompilesTheWindowsFileAndItsIncludes) {
    // The INCLUDE has neither the extension nor the letter case of square.KEL, so finding the file
    // depends on the name lookup. CUBE needs SQUARE, which makes the final answer prove both files
    // were loaded: 3 squared is 9, times 3 is 27.
    Write("Main.kel", "INCLUDE Square\r\n: CUBE DUP SQUARE * ;\r\n");
    Write("square.KEL", ": SQUARE DUP * ;\r\n");
    EditorWindow* w = Open(dir.path() + "/MAIN.KEL");
    ASSERT_NE(w, nullptr);
    Key(w, Qt::Key_F8);
    const QStringList lines = Report();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    // From here on this local string hides the fixture's main window pointer of the same name;
    // BoardAnswer still uses the member.
    const QString main = ShortenName(dir.path().toUpper() + "/MAIN.KEL");
    EXPECT_EQ(lines[0], main + " - line 1: FILE SQUARE.KEL INCLUDED");
    EXPECT_TRUE(lines[1].startsWith(main + " - FINISHED at ")) << lines[1].toStdString();
    // The FINISHED line ends in a four-character address, and the same characters must be kept in
    // the run state.
    EXPECT_EQ(program().run.LastHere, lines[1].right(4));
    // The report window shows the same lines, the last one selected.
    QListWidget* list = hub->reportWindow()->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), lines[1]);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(program().run.BusyState, BusyState::Idle);
    EXPECT_EQ(BoardAnswer("3 CUBE ."), QStringLiteral("3 CUBE . 27  ok"));
}

TEST_F(CompileMenu, ReportCaptionCountsTheIncludeTreesLinesAndShowTranscriptOpensIt) {
    // The second INCLUDE names the same file in other letters and must not load it again. Were it
    // counted twice, the total would be 4 + 2 + 2 = 8 lines instead of 6.
    Write("Main.kel", "\\ cube\r\nINCLUDE Square\r\nINCLUDE SQUARE\r\n: CUBE DUP SQUARE * ;\r\n");
    Write("square.KEL", ": SQUARE DUP * ;\r\n\r\n");
    QStringList opened;
    // The hook only records the path, so the test can check what would be opened.
    hub->openDocument = [&](const QString& path) { opened << path; };
    gui::ReportWindow* report = hub->reportWindow();
    QStringList captions;
    // Qt sends this signal only when the title really changes, so the list gets one entry per new
    // caption. It is connected before F8 to catch the first line's caption too.
    QObject::connect(report, &QWidget::windowTitleChanged,
                     [&](const QString& title) { captions << title; });

    // Without a transcript there is nothing to open.
    report->action("mnuPTranscript")->trigger();
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_EQ(prompter.boxes.last().text, kNoTranscriptMessage);

    // Switched on only now, since the check above needs a state in which no transcript has been
    // written.
    program().settings.SetCompileTranscript(true);
    EditorWindow* w = Open(dir.path() + "/MAIN.KEL");
    ASSERT_NE(w, nullptr);
    Key(w, Qt::Key_F8);
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_TRUE(Report().last().contains(" - FINISHED at ")) << Report().join('\n').toStdString();
    // Four lines in the top-level file, two in the file included once.
    const QStringList lineCaptions = captions.filter("Compilation report - line ");
    ASSERT_EQ(lineCaptions.size(), 6) << captions.join('\n').toStdString();
    EXPECT_TRUE(lineCaptions.first().startsWith("Compilation report - line 1 of 6"));
    EXPECT_TRUE(lineCaptions.last().startsWith("Compilation report - line 6 of 6"))
        << lineCaptions.last().toStdString();

    report->action("mnuPTranscript")->trigger();
    ASSERT_EQ(opened.size(), 1);
    // The transcript lies beside the top-level source and takes the spelling on disk, Main,
    // although the window was opened as MAIN.KEL.
    EXPECT_EQ(opened.first(), dir.path() + "/Main.TSV");
    const QByteArray transcript = test::ReadFileBytes(opened.first());
    // Fields are separated by tabs: the source line comes first, then the board's echo of it with
    // its answer.
    EXPECT_TRUE(transcript.contains("\t: SQUARE DUP * ;\t: SQUARE DUP * ;  ok\r\n"))
        << transcript.toStdString();
    // The next compilation's report starts with the plain caption.
    hub->report().ResetReport();
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Compilation report"));
}

TEST_F(CompileMenu, ResumeIsOfferedAfterAnErrorAndShiftF8GoesOnAfterTheFix) {
    // LAST stands after the INCLUDE, so it gets compiled only if the resumed run finishes LIB.KEL
    // and then returns to the file that included it.
    Write("Main.kel", "INCLUDE Lib\r\n: LAST 2 ;\r\n");
    Write("lib.kel", ": A 1 ;\r\n1 NOSUCH\r\n: B 2 ;\r\n");
    EditorWindow* w = Open(dir.path() + "/MAIN.KEL");
    ASSERT_NE(w, nullptr);
    QAction* resume = w->action("mnuCResume");
    ASSERT_NE(resume, nullptr);
    EXPECT_FALSE(resume->isVisible());
    // With nothing to resume, Shift+F8 belongs to From Last definition. The key moves between the
    // two items, as Qt triggers neither action when two active ones share a shortcut.
    EXPECT_EQ(w->action("mnuCLast")->shortcut(), QKeySequence("Shift+F8"));
    Key(w, Qt::Key_F8);
    ASSERT_FALSE(Report().isEmpty());
    ASSERT_TRUE(Report().last().endsWith("LIB.KEL - line 2: NOSUCH ?  - not found"))
        << Report().join('\n').toStdString();
    // The error jump opened LIB.KEL; the offer is in every window and the report.
    EditorWindow* lib = workspace->CurrentEditorWindow();
    ASSERT_NE(lib, nullptr);
    const QString caption =
        "&Resume from line 2 of " + ShortenName(dir.path().toUpper() + "/LIB.KEL");
    for (EditorWindow* e : workspace->OpenEditors()) {
        EXPECT_TRUE(e->action("mnuCResume")->isVisible());
        EXPECT_EQ(e->action("mnuCResume")->text(), caption);
        EXPECT_EQ(e->action("mnuCResume")->shortcut(), QKeySequence("Shift+F8"));
        EXPECT_TRUE(e->action("mnuCLast")->shortcut().isEmpty());
    }
    EXPECT_EQ(hub->reportWindow()->action("mnuRResume")->text(), caption);

    // The fix in the editor, then Shift+F8.
    lib->SetSelection(0, static_cast<int>(lib->Text().size()));
    lib->ReplaceSelection(": A 1 ;\r\n1 DROP\r\n: B 2 ;\r\n");
    Key(lib, Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_GE(Report().size(), 2) << Report().join('\n').toStdString();
    EXPECT_TRUE(Report().first().endsWith("LIB.KEL - line 2: RESUMED COMPILE"));
    EXPECT_TRUE(Report().last().contains(" - FINISHED at ")) << Report().join('\n').toStdString();
    // B comes from the rest of LIB.KEL and LAST from the rest of MAIN.KEL, so 2 + 2 = 4 shows that
    // both files were carried through to the end.
    EXPECT_EQ(BoardAnswer("B LAST + ."), QStringLiteral("B LAST + . 4  ok"));
    // Nothing left to go on from: the offer is gone, Shift+F8 is From Last definition's again.
    EXPECT_FALSE(resume->isVisible());
    EXPECT_EQ(w->action("mnuCLast")->shortcut(), QKeySequence("Shift+F8"));
}

TEST_F(CompileMenu, ErrorInAnIncludedFileSelectsTheLineInItsEditor) {
    QByteArray big;
    for (int i = 1; i < 1234; ++i) big += "\\ filler\r\n";
    big += "1 2 NOSUCHWORD\r\n: LATER 1 ;\r\n";
    Write("Big.kel", big);
    Write("Top.kel", "INCLUDE BIG\r\n");
    gui::EditorNavigation::Install(*workspace);  // the editors' status bars
    EditorWindow* top = Open(dir.path() + "/TOP.KEL");
    ASSERT_NE(top, nullptr);
    top->action("mnuCThisWindow")->trigger();
    const QString big_name = dir.path().toUpper() + "/BIG.KEL";
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_EQ(Report().last(), ShortenName(big_name) + " - line 1234: NOSUCHWORD ?  - not found");
    EXPECT_EQ(program().run.CompileStatus, CompileStatus::Error);
    EditorWindow* shown = workspace->CurrentEditorWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, top);
    EXPECT_EQ(shown->caption(), big_name);
    EXPECT_EQ(shown->SelectedText(), QStringLiteral("1 2 NOSUCHWORD\r\n"));
    const int start = shown->SelStart();
    EXPECT_EQ(shown->Text().left(start).count(QLatin1Char('\n')), 1233);
    // The status bar names the selected line, not the one after it.
    auto* caret = shown->findChild<QLabel*>(QStringLiteral("lblCaret"));
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(caret->text(), QStringLiteral("Line 1234, Col 1"));

    // Compiled again with the file already open: the same window is used.
    shown->SetSelection(0, 0);
    top->action("mnuCThisWindow")->trigger();
    EXPECT_EQ(workspace->CurrentEditorWindow(), shown);
    EXPECT_EQ(shown->SelectedText(), QStringLiteral("1 2 NOSUCHWORD\r\n"));
    EXPECT_EQ(caret->text(), QStringLiteral("Line 1234, Col 1"));
    EXPECT_EQ(workspace->OpenEditors().size(), 2);
}

TEST_F(CompileMenu, FromLastDefinitionCompilesFromTheColonLineThroughSelected) {
    EditorWindow* w = Open(Write("Defs.kel", ": AAA 1 ;\r\n: BBB 2 ;\r\n"));
    ASSERT_NE(w, nullptr);
    // An empty selection serves as the caret. It stands inside BBB's line, and the search goes
    // back from there to the colon at the line start.
    w->SetSelection(w->Text().indexOf("2 ;"), 0);
    Key(w, Qt::Key_F8, Qt::ShiftModifier);
    // BBB's line keeps its own line end and the scratch file adds two more, hence three in a row.
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/prog/SELECTED.KEL"),
              QByteArray(": BBB 2 ;\r\n\r\n\r\n"));
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_TRUE(
        Report().last().startsWith(ShortenName(SelectedFileName(program())) + " - FINISHED at "))
        << Report().last().toStdString();
    EXPECT_EQ(BoardAnswer("BBB ."), QStringLiteral("BBB . 2  ok"));
    // The first AAA is the echo of the sent line, the second is the word the board's error names.
    // AAA is unknown because it stands before the last definition.
    EXPECT_EQ(BoardAnswer("AAA"), QStringLiteral("AAA AAA ?  - not found"));
}

TEST_F(CompileMenu, SelectedTextCompilesTheSelectionOnly) {
    EditorWindow* w = Open(Write("Sel.kel", "7 CONSTANT SEVEN\r\n: NOT-THIS 1 ;\r\n"));
    ASSERT_NE(w, nullptr);
    // With nothing selected the command must stop at the message box and leave the report empty.
    w->SetSelection(0, 0);
    Key(w, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(prompter.lastText(), kNoTextSelectedMessage);
    EXPECT_TRUE(Report().isEmpty());

    // "7 CONSTANT SEVEN" is exactly 16 characters, so the selection ends before the line end. The
    // two line breaks in the scratch file are therefore both added ones.
    w->SetSelection(0, 16);
    Key(w, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/prog/SELECTED.KEL"),
              QByteArray("7 CONSTANT SEVEN\r\n\r\n"));
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_TRUE(Report().last().contains(" - FINISHED at ")) << Report().last().toStdString();
    EXPECT_EQ(BoardAnswer("SEVEN ."), QStringLiteral("SEVEN . 7  ok"));
    EXPECT_EQ(BoardAnswer("NOT-THIS"), QStringLiteral("NOT-THIS NOT-THIS ?  - not found"));
}

TEST_F(CompileMenu, AnErrorInACompiledSelectionSelectsItsLineInTheSourceWindow) {
    Write("Lib.kel", ": LIBWORD 1 ;\r\n1 LIBMISSING\r\n");
    const QString text = QStringLiteral(
        "\\ head\r\n1 DROP 2 DROP\r\n: BAD 2\r\n  NOSUCH ;\r\n: OK2 3 ;\r\nINCLUDE LIB\r\n");
    EditorWindow* w = Open(Write("Sel.kel", text.toLatin1()));
    ASSERT_NE(w, nullptr);
    const QString scratch = ShortenName(SelectedFileName(program()));
    struct Case {
        const char* what;
        std::function<void()> compile;
        QString reported;  // the report's last line, as the engine wrote it
        QString selected;  // the line then selected in the source window
    };
    const Case cases[] = {
        {"Selected Text from the middle of line 2",
         [&] {
             const int from = static_cast<int>(text.indexOf("2 DROP"));
             w->SetSelection(from, static_cast<int>(text.indexOf(": OK2")) - from);
             Key(w, Qt::Key_F8, Qt::ControlModifier);
         },
         scratch + " - line 3: NOSUCH ?  - not found", QStringLiteral("  NOSUCH ;\r\n")},
        {"From Last definition with the caret in BAD",
         [&] {
             w->SetSelection(static_cast<int>(text.indexOf("2\r\n")), 0);
             // By the menu: Shift+F8 resumes the failed run now.
             w->action("mnuCLast")->trigger();
         },
         scratch + " - line 2: NOSUCH ?  - not found", QStringLiteral("  NOSUCH ;\r\n")},
    };
    for (const Case& c : cases) {
        w->SetSelection(0, 0);
        c.compile();
        ASSERT_FALSE(Report().isEmpty()) << c.what;
        EXPECT_EQ(Report().last(), c.reported) << c.what;
        EXPECT_EQ(program().run.CompileStatus, CompileStatus::Error) << c.what;
        // The source window is shown with the failing line selected; the
        // scratch file is not opened.
        EXPECT_EQ(workspace->CurrentEditorWindow(), w) << c.what;
        EXPECT_EQ(workspace->OpenEditors().size(), 1) << c.what;
        EXPECT_EQ(w->SelectedText(), c.selected) << c.what;
        EXPECT_EQ(w->Text().left(w->SelStart()).count(QLatin1Char('\n')), 3) << c.what;
    }

    // An error inside a file the selection includes is shown in that file
    // (found along the search paths: the scratch file's folder is not the
    // source's).
    program().settings.ExtraSearchPaths = dir.path() + "/;";
    // Starting at OK2 leaves NOSUCH out, so the run gets as far as INCLUDE LIB and fails inside
    // that file.
    const int include = static_cast<int>(text.indexOf(": OK2"));
    w->SetSelection(include, static_cast<int>(text.size()) - include);
    Key(w, Qt::Key_F8, Qt::ControlModifier);
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_TRUE(Report().last().endsWith("LIB.KEL - line 2: LIBMISSING ?  - not found"))
        << Report().join('\n').toStdString();
    EditorWindow* lib = workspace->CurrentEditorWindow();
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib, w);
    EXPECT_EQ(lib->caption(), dir.path().toUpper() + "/LIB.KEL");
    EXPECT_EQ(lib->SelectedText(), QStringLiteral("1 LIBMISSING\r\n"));

    // Once the window's own file is compiled, an error goes to its own line.
    w->setChanged(false);
    Focus(w);
    Key(w, Qt::Key_F8);
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_TRUE(Report().last().endsWith("SEL.KEL - line 4: NOSUCH ?  - not found"))
        << Report().join('\n').toStdString();
    EXPECT_EQ(workspace->CurrentEditorWindow(), w);
    EXPECT_EQ(w->SelectedText(), QStringLiteral("  NOSUCH ;\r\n"));
}

TEST_F(CompileMenu, TerminalModeRefusesEveryCompileCommand) {
    EditorWindow* w = Open(Write("T.kel", "1 .\r\n"));
    ASSERT_NE(w, nullptr);
    program().settings.ComputerType = QStringLiteral("Terminal");
    // Text is selected so that Selected Text cannot be turned down for an empty selection; the
    // only box left to expect is the one about the mode.
    w->SetSelection(0, 3);
    for (const char* item : {"mnuCThisWindow", "mnuCSelected", "mnuCLast"}) {
        // Clearing the record for each item shows that every command brings up exactly one box of
        // its own.
        prompter.Clear();
        w->action(item)->trigger();
        ASSERT_EQ(prompter.boxes.size(), 1) << item;
        EXPECT_EQ(prompter.boxes[0].text, NotDevelopmentModeText()) << item;
    }
    EXPECT_TRUE(Report().isEmpty());
}

TEST_F(CompileMenu, TogglesAreCheckedInEveryWindow) {
    EditorWindow* first = NewWindow();
    EditorWindow* second = NewWindow();
    // The setting is changed behind the menus' back, so both windows must redraw their check marks
    // to start from a known state.
    program().settings.QuickCompile = QStringLiteral("OFF");
    first->ApplyCheckMarks();
    second->ApplyCheckMarks();
    first->action("mnuCQuick")->trigger();
    EXPECT_EQ(program().settings.QuickCompile, QStringLiteral("ON"));
    EXPECT_TRUE(first->action("mnuCQuick")->isChecked());
    EXPECT_TRUE(second->action("mnuCQuick")->isChecked());
    // Switching off from the other window shows that the state lives in the shared settings and
    // not in the window where it was switched on.
    second->action("mnuCQuick")->trigger();
    EXPECT_EQ(program().settings.QuickCompile, QStringLiteral("OFF"));
    EXPECT_FALSE(first->action("mnuCQuick")->isChecked());

    second->action("mnuCNoDisplay")->trigger();
    EXPECT_EQ(program().settings.NoCompileDisplay, QStringLiteral("ON"));
    // The mode is kept twice, as text in the settings and as a flag in the run state, and a toggle
    // must change both.
    EXPECT_TRUE(program().run.NoCompileDisplay);
    EXPECT_TRUE(first->action("mnuCNoDisplay")->isChecked());
    EXPECT_TRUE(test::ReadFileBytes(program().SettingsFilePath()).contains("ON"));
}

TEST_F(CompileMenu, SourceFilePathsAddThroughTheInputBoxAndDisplay) {
    EditorWindow* w = NewWindow();
    program().settings.ExtraSearchPaths.clear();
    QString title, promptText;
    // The menu command waits for the box's answer, so the test cannot type after trigger returns.
    // The answer is typed from this hook, which the program calls during the wait.
    program().yield = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<gui::InputBox*>(top);
            // A box that has been answered can still be among the top-level widgets on the next
            // call; skipping it avoids typing the path twice.
            if (!box || !box->isVisible() || box->answered) continue;
            title = box->windowTitle();
            promptText = box->prompt()->text();
            QTest::keyClicks(box->text(), dir.path() + "/lib");
            QTest::keyClick(box->text(), Qt::Key_Return);
        }
    };
    w->action("mnuOPAdd")->trigger();
    EXPECT_EQ(title, AddPathsTitle());
    EXPECT_EQ(promptText, AddPathsPrompt());
    // The typed path had no ending; a slash and the semicolon that closes an entry were added.
    EXPECT_EQ(program().settings.ExtraSearchPaths, dir.path() + "/lib/;");
    EXPECT_TRUE(prompter.lastText().startsWith(
        "Source files are currently sought in these paths (in this order):\n\n"
        "PATH OF TOP LEVEL SOURCE FILE\n" +
        dir.path() + "/lib/\n"))
        << prompter.lastText().toStdString();
    EXPECT_TRUE(test::ReadFileBytes(program().SettingsFilePath()).contains("/lib/;"));

    // A file in the added folder is now found by its bare name.
    test::WriteFileBytes(dir.path() + "/lib/Extra.kel", ": EXTRA 5 ;\r\n");
    QString name = QStringLiteral("EXTRA.KEL");
    EXPECT_TRUE(OpenSourceFile(program(), name));

    // Restoring the default empties the added paths altogether, and the box shown afterwards must
    // no longer list the folder.
    w->action("mnuOPDefault")->trigger();
    EXPECT_TRUE(program().settings.ExtraSearchPaths.isEmpty());
    EXPECT_FALSE(prompter.lastText().contains(dir.path() + "/lib/"));
}

TEST_F(CompileMenu, RecentFileItemCompilesThatFile) {
    const QString other = Write("Other.kel", ": OTHER 42 ;\r\n");
    // A different file is in the focused window, so the test can tell the menu item's own file
    // from the current window's.
    EditorWindow* w = Open(Write("Here.kel", ": HERE-ONLY 1 ;\r\n"));
    ASSERT_NE(w, nullptr);
    gui::AddRecentFile(*workspace, other.toUpper());
    QAction* item = w->action("mnuCRecentFile1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), other.toUpper());
    item->trigger();
    EXPECT_EQ(program().settings.CurrentFile, other.toUpper());
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_TRUE(Report().last().startsWith(ShortenName(other.toUpper()) + " - FINISHED at "));
    // The file is shown in an editor window of its own.
    ASSERT_NE(workspace->CurrentEditorWindow(), nullptr);
    EXPECT_EQ(workspace->CurrentEditorWindow()->caption(), other.toUpper());
    EXPECT_EQ(BoardAnswer("OTHER ."), QStringLiteral("OTHER . 42  ok"));
}

TEST_F(CompileMenu, NoDisplayModeShowsCentredProgressMarksInTheTerminal) {
    program().run.NoCompileDisplay = true;
    EditorWindow* w = Open(Write("Quiet.kel", ": Q1 1 ;\r\n: Q2 2 ;\r\n: Q3 3 ;\r\n"));
    ASSERT_NE(w, nullptr);
    // The terminal is created before compiling, because the hook below needs its two labels from
    // the first call on.
    gui::TerminalWindow* terminal = main->linkHub()->EnsureTerminal();
    ASSERT_NE(terminal, nullptr);
    QLabel* marks = terminal->compilationLabel();
    QLabel* caption = terminal->progressLabel();
    bool shownWhileCompiling = false;
    int longest = 0;
    QPoint marksAt, captionAt;
    QSize area, marksSize, captionSize;
    // The labels are visible only during the compilation, so they are sampled from inside it. The
    // hook still runs Qt's events, as the one it replaces did.
    program().yield = [&] {
        QCoreApplication::processEvents();
        // Calls outside the compiling state are ignored, so labels hidden again at the end do not
        // overwrite the samples.
        if (program().run.BusyState != BusyState::Compiling) return;
        shownWhileCompiling = shownWhileCompiling || (marks->isVisible() && caption->isVisible());
        longest = std::max(longest, static_cast<int>(marks->text().size()));
        // Positions and sizes are taken in the same call and overwritten each time. The centring
        // checks then compare values that belong together, from the last call made while
        // compiling.
        marksAt = marks->pos();
        captionAt = caption->pos();
        area = terminal->size();
        marksSize = marks->size();
        captionSize = caption->size();
    };
    w->action("mnuCThisWindow")->trigger();
    EXPECT_TRUE(shownWhileCompiling);
    // The source has three lines, each answered once, so at least three marks must have been seen.
    EXPECT_GE(longest, 3);  // one mark per answer
    // An empty text would pass this comparison too; the length check before it is what shows that
    // marks appeared.
    EXPECT_TRUE(marks->text().count(QChar(127)) == marks->text().size());
    // Centred in the terminal, the caption right above the marks.
    EXPECT_EQ(marksAt.x(), (area.width() - marksSize.width()) / 2);
    EXPECT_EQ(marksAt.y(), (area.height() - marksSize.height()) / 2);
    EXPECT_EQ(captionAt.x(), (area.width() - captionSize.width()) / 2);
    EXPECT_EQ(captionAt.y(), marksAt.y() - captionSize.height());
    // Hidden again when the compilation is over.
    EXPECT_FALSE(marks->isVisible());
    EXPECT_FALSE(caption->isVisible());
    EXPECT_TRUE(Report().last().contains(" - FINISHED at "));
}
