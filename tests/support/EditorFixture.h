#pragma once

// A shown main window with its editor workspace, a recording prompter and a
// private settings folder, for the editor window and file tests.
#include "core/editor/TextRules.h"
#include "gui/app/MainWindow.h"
#include "gui/editor/EditorWindow.h"
#include "gui/editor/EditorWorkspace.h"
#include "gui/editor/SourceTextEdit.h"
#include "support/MainWindowSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kel::test {

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        main = NewMainWindow(prompter);
        program().yield = {};
        // A folder of this test's own, also when one process runs every test.
        ASSERT_TRUE(home.isValid());
        program().derived.WindowsFolder = home.path() + QLatin1Char('/');
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        workspace = &gui::EditorWorkspace::Of(*main);
    }
    void TearDown() override {
        // Unchanged windows close without a question.
        for (gui::EditorWindow* w : workspace->OpenEditors()) w->setChanged(false);
        main.reset();
    }

    Program& program() { return main->program(); }

    // A window focused and ready for key events.
    gui::EditorWindow* NewWindow() {
        gui::EditorWindow* w = workspace->NewSourceWindow();
        Focus(w);
        return w;
    }
    void Focus(gui::EditorWindow* w) {
        workspace->ShowEditor(w->slot());
        QApplication::processEvents();
    }
    // Runs pending events, the deletion of closed windows included.
    void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    void Key(gui::EditorWindow* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w->text(), key, mods);
    }
    void Type(gui::EditorWindow* w, const QString& text) { QTest::keyClicks(w->text(), text); }
    // Chooses a menu item of the window, which must be there and enabled,
    // and lets its events run.
    void RunMenuItem(gui::EditorWindow* w, const char* item) {
        QAction* action = w->action(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

    QTemporaryDir home{TestHome() + QStringLiteral("case-XXXXXX")};
    RecordingPrompter prompter;
    std::unique_ptr<gui::MainWindow> main;
    gui::EditorWorkspace* workspace = nullptr;
};

}  // namespace kel::test
