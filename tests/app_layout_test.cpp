// The windows that start-up places must come out usable: start-up runs before
// the main window is first shown, when its MDI area has no size of its own yet.
#include "core/app/Startup.h"
#include "gui/app/MainWindow.h"
#include "support/TestHost.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kel;

TEST(StartupLayout, FirstEditorWindowGetsHalfTheAreaBeforeTheWindowIsShown) {
    QTemporaryDir dir;
    HostEnvironment host = test::TestHost(dir.path());
    ASSERT_TRUE(test::WriteCalibratedSettings(host));
    test::RecordingPrompter prompter;
    gui::MainWindow w;
    w.program().prompter = &prompter;
    ASSERT_TRUE(w.startup(QString(), host));

    QMdiSubWindow* editor = w.findChild<QMdiSubWindow*>(QStringLiteral("frmNotePad"));
    ASSERT_NE(editor, nullptr);
    const int areaHeight = w.mdiArea()->viewport()->height();
    EXPECT_GT(areaHeight, 200);
    EXPECT_GE(editor->height(), areaHeight / 2 - 1);
}
