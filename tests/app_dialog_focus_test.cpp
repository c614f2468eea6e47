// Focus after a dialog: whatever the dialog and its answer, the window the
// command came from is active again and typed keys reach it.
#include "gui/app/CompilerHub.h"
#include "gui/app/MessageBoxPrompter.h"
#include "gui/common/InputBox.h"
#include "gui/compiler/ReportWindow.h"
#include "gui/editor/BackupRestore.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/FindDialog.h"
#include "support/EditorFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace kel;
using kel::gui::EditorWindow;

namespace {

// Runs commands that open the program's real dialogs and looks at where the focus is afterwards. A
// modal dialog blocks the call that opens it, so the answer has to be armed with AnswerNextBox or
// AnswerNextInputBox before the command is given. Each of these adds the text it saw to shown.
class DialogFocus : public test::EditorFixture {
protected:
    QTemporaryDir dir;
    std::unique_ptr<gui::MessageBoxPrompter> boxes;
    gui::CompilerHub* hub = nullptr;
    QStringList shown;  // the texts of the boxes answered

    void SetUp() override {
        EditorFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would go on with a window that may not exist.
        if (HasFatalFailure()) return;
        // The real boxes of the program, over the main window.
        boxes = std::make_unique<gui::MessageBoxPrompter>(main.get());
        program().prompter = boxes.get();
        // The report window is there as in the program, so focus lost by
        // the editor has somewhere else to go.
        hub = &gui::CompilerHub::Of(*main);
        hub->PlaceReportWindow();
        gui::BackupCommands::Install(*workspace);
    }
    void TearDown() override {
        // boxes is destroyed before the members of the base class, so the program must not keep
        // pointing at it. From here on questions go to the fixture's own prompter again.
        program().prompter = &prompter;
        EditorFixture::TearDown();
    }

    // Clicks `button` of the next message box once it is shown.
    void AnswerNextBox(QMessageBox::StandardButton button) {
        // The timer fires inside the box's own event loop, while the command that opened it is
        // still waiting. It looks every 5 ms and does nothing until a message box is the active
        // modal widget and visible.
        auto* timer = new QTimer(main.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            // Stopped before the click, so one call answers one box and a later tick cannot press
            // a button in a following one. The deletion is deferred because this code runs inside
            // the timer's own signal.
            timer->stop();
            timer->deleteLater();
            // The text is taken before the click, since the click ends the box.
            shown << box->text();
            box->button(button)->click();
        });
        timer->start();
    }
    // Cancels the next input box once it is shown.
    void AnswerNextInputBox() {
        auto* timer = new QTimer(main.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<gui::InputBox*>(top);
                // All top-level windows are searched, so an input box that has had its answer but
                // still exists must be passed over. Otherwise a second call could cancel the
                // earlier box again.
                if (!box || !box->isVisible() || box->answered) continue;
                timer->stop();
                timer->deleteLater();
                shown << box->prompt()->text();
                box->cancelButton()->click();
                return;
            }
        });
        timer->start();
    }
    // Lets the window system's activation changes arrive.
    void Settle() {
        // One round may not be enough, as handling one activation event can post further ones. The
        // short waits give the window system time to deliver its own.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(1);
        }
    }
    // Typed keys reach the editor's text, where the caret is.
    void ExpectTypingReaches(EditorWindow* w) {
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Focused(), w->text());
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), w);
        EXPECT_EQ(workspace->CurrentEditorWindow(), w);
        const QString before = w->Text();
        QTest::keyClicks(Focused(), "XY");
        // Exactly two characters more means that each key arrived once and replaced no selected
        // text, so callers must leave the editor without a selection.
        EXPECT_EQ(w->Text().size(), before.size() + 2);
        EXPECT_TRUE(w->Text().contains("XY"));
    }
};

}  // namespace

TEST_F(DialogFocus, AfterRestoreYesTheEditorIsActiveAndTypingReachesIt) {
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/demo.kel", "current\r\n"));
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/demo.001.KEL", "restored\r\n"));
    // The name is in capitals while the files were written as demo.kel and demo.001.KEL, so the
    // loader has to find the file whatever the case of its letters.
    QString name = dir.path().toUpper() + "/DEMO.KEL";
    EditorWindow* w = gui::LoadSourceFile(*workspace, name);
    ASSERT_NE(w, nullptr);
    Focus(w);
    w->action("mnuFRestore")->trigger();
    QPushButton* ok = w->findChild<QPushButton*>("cmdOK");
    // The button is a child of the editor window and visible once the trigger returns, so this
    // step is not modal and needs no timer. Only the question that follows it is.
    ASSERT_TRUE(ok && ok->isVisible());
    AnswerNextBox(QMessageBox::Yes);
    // Pressing the button by key gives it the focus first, so the focus is not in the text when
    // the box opens and has to be brought back there.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Space);
    Settle();
    // This has to hold before shown[0] is read; with no box answered the list would be empty.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Do you really want to overwrite displayed source code?"));
    EXPECT_TRUE(w->Text().startsWith("restored"));
    ExpectTypingReaches(w);
}

TEST_F(DialogFocus, AfterEachDialogTheWindowTheCommandCameFromHasTheFocus) {
    EditorWindow* editor = NewWindow();
    editor->SetText(": A 1 ;\r\n");
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/named.kel", ": B 2 ;\r\n"));
    QString name = dir.path().toUpper() + "/NAMED.KEL";
    EditorWindow* named = gui::LoadSourceFile(*workspace, name);
    ASSERT_NE(named, nullptr);
    gui::ReportWindow* report = hub->reportWindow();
    ASSERT_NE(report, nullptr);
    // The window in from and the widget in focused are both the starting point and the expected
    // end of a case: they are set before the command and checked again after it.
    struct Case {
        const char* what;
        QMdiSubWindow* from;
        QWidget* focused;  // where the command is given
        std::function<void()> command;
    };
    const Case cases[] = {
        {"a message box (Selected Text without a selection)", editor, editor->text(),
         [&] {
             // With start and end both 0 nothing is selected, which is what makes Ctrl+F8 show a
             // message box.
             editor->SetSelection(0, 0);
             AnswerNextBox(QMessageBox::Ok);
             Key(editor, Qt::Key_F8, Qt::ControlModifier);
         }},
        {"the input box (the back-up name, cancelled)", named, named->text(),
         [&] {
             AnswerNextInputBox();
             named->action("mnuFBackup")->trigger();
         }},
        {"a message box of the report window (printing it empty)", report, report->list(),
         [&] {
             AnswerNextBox(QMessageBox::Ok);
             QTest::keyClick(report->list(), Qt::Key_P, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        main->mdiArea()->setActiveSubWindow(c.from);
        c.focused->setFocus();
        Settle();
        // Checks the starting point itself, so a focus that never got there is not mistaken for
        // one the dialog failed to give back.
        ASSERT_EQ(Focused(), c.focused) << c.what;
        // Emptied for each case, so the size of 1 below counts this command's dialog alone.
        shown.clear();
        c.command();
        Settle();
        EXPECT_EQ(shown.size(), 1) << c.what;
        EXPECT_EQ(QApplication::activeWindow(), main.get()) << c.what;
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), c.from) << c.what;
        EXPECT_EQ(Focused(), c.focused) << c.what;
    }
    // The last dialog came from the report: typing goes on in its list.
    QTest::keyClick(Focused(), Qt::Key_Tab);
    // Tab leaves the report's list for an editor. That is named and not editor, because the second
    // case made named the last active editor before the report.
    EXPECT_EQ(Focused(), named->text());
}

TEST_F(DialogFocus, AModelessDialogGivesTheFocusBackUnlessTheUserWentElsewhere) {
    EditorWindow* first = NewWindow();
    first->SetText("alpha\r\n");
    EditorWindow* second = NewWindow();
    second->SetText("beta\r\n");
    // Opens the find dialog from the given editor and returns it, or null when there is none or it
    // is hidden. The dialog is modeless, so trigger returns at once and no answer has to be armed.
    auto openFind = [&](EditorWindow* from) -> gui::FindDialog* {
        Focus(from);
        from->text()->setFocus();
        from->action("mnuEFind")->trigger();
        Settle();
        auto* dialog = main->findChild<gui::FindDialog*>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    };

    gui::FindDialog* find = openFind(first);
    ASSERT_NE(find, nullptr);
    find->CancelClicked();
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), main.get());
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), first);
    EXPECT_EQ(Focused(), first->text());

    // The user goes to the other editor while the dialog is open: closing
    // the dialog leaves them there.
    find = openFind(first);
    ASSERT_NE(find, nullptr);
    // The find dialog is a window of its own and may hold the activation, so the main window is
    // activated before an editor in it can take the focus.
    main->activateWindow();
    Focus(second);
    second->text()->setFocus();
    Settle();
    ASSERT_EQ(Focused(), second->text());
    find->CancelClicked();
    Settle();
    // The dialog was opened from first, so giving the focus back without looking would make first
    // active here.
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), second);
    ExpectTypingReaches(second);
}
