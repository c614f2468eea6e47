// The road of one compilation from a started program: the report window is
// placed at start-up, a program typed into the first editor window is saved
// and compiled with F8 to kelsim on COM1, and then runs on the board.
#include "TestBuildPaths.h"
#include "core/app/Startup.h"
#include "core/compiler/SourceText.h"
#include "core/link/TerminalScreen.h"
#include "gui/app/CompilerHub.h"
#include "gui/app/MainWindow.h"
#include "gui/compiler/ReportWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "gui/link/LinkHub.h"
#include "sim/SimProcess.h"
#include "support/MainWindowSupport.h"

#include <QListWidget>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kel;
using namespace kel::gui;

TEST(CompileFromStartup, TypedProgramCompilesWithF8AndRuns) {
    QTemporaryDir dir;
    sim::SimProcess sim;
    ASSERT_TRUE(sim.Start(QStringLiteral(KELSIM_EXE), {QStringLiteral("--pty")}))
        << sim.Problem().toStdString();
    HostEnvironment host = test::TestHost(dir.path());
    QDir().mkpath(dir.path() + "/work");
    ASSERT_TRUE(test::WriteFileBytes(
        host.windowsFolder + "KEL-PC.INI",
        "[Parameters]\r\nKEL-PC version=3.20\r\nOpening dialogue=OFF\r\n"
        "Communications port=COM1\r\nIntercharacter delay - KEL4810=0\r\nTimeout=3000\r\n"
        "Quiet=ON\r\n[Serial ports]\r\nCOM1=" +
            sim.PtyPath().toLocal8Bit() + "\r\n"));

    test::RecordingPrompter prompter;
    auto main = test::NewMainWindow(prompter);
    main->resize(1200, 900);
    ASSERT_TRUE(main->RunStartup(QString(), host));
    main->show();
    QApplication::processEvents();

    // Step 17 placed the (empty) report window at the right of the area.
    CompilerHub& hub = CompilerHub::Of(*main);
    ReportWindow* report = hub.reportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->list()->count(), 0);

    EditorWorkspace& editors = EditorWorkspace::Of(*main);
    EditorWindow* editor = editors.CurrentEditorWindow();
    ASSERT_NE(editor, nullptr);
    editors.ShowEditor(editor->slot());
    QApplication::processEvents();
    QTest::keyClicks(editor->text(), ": SQUARE DUP * ;");
    prompter.files.push_back(dir.path() + "/work/square.kel");
    QTest::keyClick(editor->text(), Qt::Key_F8);

    const QStringList lines = hub.report().Lines();
    ASSERT_FALSE(lines.isEmpty()) << prompter.texts().join('\n').toStdString();
    EXPECT_TRUE(lines.last().contains(" - FINISHED at ")) << lines.join('\n').toStdString();
    EXPECT_EQ(report->list()->count(), lines.size());
    // What was compiled is the saved file.
    EXPECT_TRUE(
        test::ReadFileBytes(dir.path() + "/work/square.kel").startsWith(": SQUARE DUP * ;"));
    EXPECT_TRUE(lines.last().startsWith(ShortenName((dir.path() + "/work/SQUARE.KEL").toUpper())))
        << lines.last().toStdString();
    EXPECT_EQ(main->program().run.LastHere, lines.last().right(4));

    // The word runs on the board: the terminal shows its answer.
    main->linkHub()->link().SendText(QStringLiteral("5 SQUARE ."), true);
    bool seen = false;
    const qint64 deadline = Link::SteadyTicks() + 3000;
    while (!seen && Link::SteadyTicks() < deadline) {
        QApplication::processEvents();
        const TerminalScreen& screen = main->linkHub()->screen();
        for (int i = 0; i < TerminalScreen::kLineCount && !seen; ++i)
            seen = screen.ScreenLine(i).contains(QLatin1String("5 SQUARE . 25  ok"));
    }
    EXPECT_TRUE(seen);
    for (EditorWindow* w : editors.OpenEditors()) w->setChanged(false);
}
