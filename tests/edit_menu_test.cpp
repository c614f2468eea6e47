// The Edit menu's clipboard and text commands on real editor windows.
#include "gui/editor/EditCommandsMenu.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>

using namespace kel;
using kel::gui::EditorWindow;

namespace {

class EditMenuTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The clock is passed in as a function, so the date and time command gives the same text
        // on every run: 3 March 2005, 09:07.
        gui::RegisterEditCommands(*workspace,
                                  [] { return QDateTime(QDate(2005, 3, 3), QTime(9, 7)); });
    }
    EditorWindow* WindowWith(const QString& text, int start, int length = 0) {
        EditorWindow* w = NewWindow();
        w->LoadText(text);
        // Set after loading, since start and length are offsets into the loaded text, where a line
        // end counts as two characters.
        w->SetSelection(start, length);
        return w;
    }
};

}  // namespace

TEST_F(EditMenuTest, DeleteRemovesCrLfTogetherAndDoesNothingAtTheEnd) {
    // Offset 2 is the CR. Removing it alone would leave a lone LF between "AB" and "CD".
    EditorWindow* w = WindowWith("AB\r\nCD", 2);
    RunMenuItem(w, "mnuEDelete");
    EXPECT_EQ(w->Text(), "ABCD");
    EXPECT_EQ(w->SelStart(), 2);
    EXPECT_TRUE(w->changed());

    w->SetSelection(4, 0);
    RunMenuItem(w, "mnuEDelete");
    EXPECT_EQ(w->Text(), "ABCD");
    EXPECT_TRUE(prompter.boxes.isEmpty());

    w->SetSelection(0, 0);
    RunMenuItem(w, "mnuEDelete");
    EXPECT_EQ(w->Text(), "BCD");
}

TEST_F(EditMenuTest, TheDelKeyInTheTextBoxFollowsTheSameRule) {
    EditorWindow* w = WindowWith(": A ;\r\n: B ;", 5);
    Key(w, Qt::Key_Delete);
    EXPECT_EQ(w->Text(), ": A ;: B ;");
    w->SetSelection(10, 0);
    Key(w, Qt::Key_Delete);
    EXPECT_EQ(w->Text(), ": A ;: B ;");
    // With a selection the selection goes.
    w->SetSelection(2, 5);
    Key(w, Qt::Key_Delete);
    EXPECT_EQ(w->Text(), ": B ;");
}

TEST_F(EditMenuTest, InvertCaseOfTheSelection) {
    // The six characters from offset 2 are "Dup 1+"; the digit and the sign have no case and stay.
    EditorWindow* w = WindowWith(": Dup 1+ ;", 2, 6);
    Key(w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(w->Text(), ": dUP 1+ ;");
}

TEST_F(EditMenuTest, SelectAllAndDateAndTime) {
    EditorWindow* w = WindowWith("\\ made\r\n: X ;", 3);
    RunMenuItem(w, "mnuESelectAll");
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelLength(), 13);

    w->SetSelection(2, 4);  // "made" is replaced
    RunMenuItem(w, "mnuEDateTime");
    EXPECT_EQ(w->Text(), "\\ 03 Mar 05  09:07\r\n: X ;");
    EXPECT_EQ(w->action("mnuEDateTime")->text(), "&Date and time ");
}

TEST_F(EditMenuTest, CutCopyPasteThroughTheClipboard) {
    EditorWindow* w = WindowWith("ONE\r\nTWO", 2, 4);
    RunMenuItem(w, "mnuECopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "E\r\nT");
    // Copying leaves the selection in place, so the cut takes the same "E\r\nT" and joins "ON" to
    // "WO".
    RunMenuItem(w, "mnuECut");
    EXPECT_EQ(w->Text(), "ONWO");
    w->SetSelection(4, 0);
    RunMenuItem(w, "mnuEPaste");
    EXPECT_EQ(w->Text(), "ONWOE\r\nT");
    // The caret lands behind the pasted text: 4 + 4 characters, the line end counted as two.
    EXPECT_EQ(w->SelStart(), 8);
}

TEST_F(EditMenuTest, PasteIgnoresAnEmptyOrNonTextClipboard) {
    EditorWindow* w = WindowWith("KEEP", 1, 2);
    QGuiApplication::clipboard()->clear();
    RunMenuItem(w, "mnuEPaste");
    EXPECT_EQ(w->Text(), "KEEP");

    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG", 4));
    // The clipboard takes ownership of the object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(image);
    RunMenuItem(w, "mnuEPaste");
    EXPECT_EQ(w->Text(), "KEEP");
    EXPECT_EQ(w->SelStart(), 1);
    EXPECT_EQ(w->SelLength(), 2);
    // Shows that the selected text was not even replaced by itself.
    EXPECT_FALSE(w->changed());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}
