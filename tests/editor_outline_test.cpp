// The outline of a source text: its definitions in order, found by the
// editor's Forth scan; then the dock of the main window following the active
// editor and its caret, and a click going to the definition.
#include "core/editor/DefinitionOutline.h"
#include "gui/editor/OutlineDock.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QListWidget>
#include <QTextBlock>

using namespace kel;

namespace {

const QStringList kSample = {
    "\\ : NOTHING in a comment",          // 0
    "HEX 10 CONSTANT Sixteen",            // 1
    ": Square ( n -- n*n )",              // 2
    "   DUP * ;",                         // 3
    ".\" : NOT-A-NAME\" ( : NOR-THIS )",  // 4
    "variable Count   create Table 1 ,",  // 5
    "#IF : HIDDEN ;",                     // 6
    ":",                                  // 7: a defining word that ends the line
    "CODE Fast END-CODE : Last ;",        // 8
};

QStringList Described(const QList<OutlineEntry>& entries) {
    QStringList out;
    for (const OutlineEntry& e : entries)
        out << QStringLiteral("%1 %2 %3:%4").arg(e.definingWord, e.name).arg(e.line).arg(e.column);
    return out;
}

}  // namespace

TEST(DefinitionOutline, ListsTheDefinitionsOfATextInOrder) {
    EXPECT_EQ(Described(DefinitionOutline(kSample)),
              (QStringList{"CONSTANT Sixteen 1:16", ": Square 2:2", "variable Count 5:9",
                           "create Table 5:24", "CODE Fast 8:5", ": Last 8:21"}));
    EXPECT_TRUE(DefinitionOutline({}).isEmpty());
}

TEST(DefinitionOutline, TheEntryHoldingALineIsTheLastOneStartingOnOrBeforeIt) {
    const QList<OutlineEntry> entries = DefinitionOutline(kSample);
    struct Case {
        int line, entry;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 3}, {7, 3}, {8, 5}, {99, 5}};
    for (const Case& c : cases) EXPECT_EQ(OutlineEntryAt(entries, c.line), c.entry) << c.line;
    EXPECT_EQ(OutlineEntryAt({}, 3), -1);
}

namespace {

class OutlineDockTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        dock = &gui::OutlineDock::Install(*workspace);
        // The dock must be found below the main window by its object name. A failure here is
        // fatal, so no test body runs with a wrong `dock`.
        ASSERT_EQ(main->findChild<gui::OutlineDock*>(QStringLiteral("frmOutline")), dock);
    }
    // One list item becomes one text block, so an index into `lines` is also the block number that
    // Caret() takes.
    gui::EditorWindow* WindowWith(const QStringList& lines) {
        gui::EditorWindow* w = NewWindow();
        w->LoadText(lines.join(QStringLiteral("\r\n")));
        return w;
    }
    void Caret(gui::EditorWindow* w, int line) {
        w->text()->setTextCursor(QTextCursor(w->text()->document()->findBlockByNumber(line)));
    }
    QStringList Items() const {
        QStringList out;
        for (int i = 0; i < dock->list()->count(); ++i) out << dock->list()->item(i)->text();
        return out;
    }
    gui::OutlineDock* dock = nullptr;
};

}  // namespace

TEST_F(OutlineDockTest, ShowsTheActiveEditorsDefinitionsAndFollowsTheCaret) {
    gui::EditorWindow* w = WindowWith(kSample);
    EXPECT_FALSE(dock->isVisible());
    QAction* item = w->action("mnuDOutline");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(Items(), (QStringList{"CONSTANT Sixteen", ": Square", "variable Count",
                                    "create Table", "CODE Fast", ": Last"}));

    struct Case {
        int line, row;
    } cases[] = {{3, 1}, {0, -1}, {6, 3}, {8, 5}, {1, 0}};
    for (const Case& c : cases) {
        Caret(w, c.line);
        EXPECT_EQ(dock->list()->currentRow(), c.row) << "caret on line " << c.line;
    }

    // Another editor made active brings its own list.
    gui::EditorWindow* other = WindowWith({": One ;", ": Two ;"});
    // `window()` gives the editor whose outline is shown, not the top-level widget as in QWidget.
    EXPECT_EQ(dock->window(), other);
    // Its text came after it was shown: read once the loading has paused.
    QTRY_COMPARE_WITH_TIMEOUT(Items(), (QStringList{": One", ": Two"}), 10000);
    Focus(w);
    EXPECT_EQ(Items().size(), 6);

    // Triggered through the first window's action, yet the other window's action must lose its
    // check mark too, since both stand for the one dock.
    item->trigger();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(other->action("mnuDOutline")->isChecked());
}

TEST_F(OutlineDockTest, TheListEmptiesWhenTheLastEditorCloses) {
    gui::EditorWindow* w = WindowWith(kSample);
    w->action("mnuDOutline")->trigger();
    ASSERT_EQ(dock->list()->count(), 6);
    w->setChanged(false);
    ASSERT_TRUE(w->close());
    Flush();
    EXPECT_EQ(dock->window(), nullptr);
    EXPECT_EQ(dock->list()->count(), 0);
    EXPECT_TRUE(dock->entries().isEmpty());
}

TEST_F(OutlineDockTest, AClickPutsTheCaretOnTheDefinition) {
    gui::EditorWindow* w = WindowWith(kSample);
    w->action("mnuDOutline")->trigger();
    ASSERT_EQ(dock->list()->count(), 6);
    QListWidgetItem* last = dock->list()->item(5);
    const QRect rect = dock->list()->visualItemRect(last);
    // The click goes to the viewport because visualItemRect() answers in viewport coordinates.
    QTest::mouseClick(dock->list()->viewport(), Qt::LeftButton, {}, rect.center());
    const QTextCursor c = w->text()->textCursor();
    EXPECT_EQ(c.blockNumber(), 8);
    // Column 21 is where the name Last starts; its ":" is at 19.
    EXPECT_EQ(c.positionInBlock(), 21);
    EXPECT_EQ(dock->list()->currentRow(), 5);
}

TEST_F(OutlineDockTest, TypingRescansAfterAPauseAndNotPerKey) {
    gui::EditorWindow* w = WindowWith({": First ;", ""});
    w->action("mnuDOutline")->trigger();
    // Taken after the dock is opened, so that the scans of the opening don't count.
    const int scans = dock->ScanCount();
    Caret(w, 1);
    Type(w, ": Added ;");
    // The scan comes once the typing has paused, not once per key.
    QTRY_COMPARE_WITH_TIMEOUT(Items(), (QStringList{": First", ": Added"}), 10000);
    // ": Added ;" is nine keys, so a scan for each key would give at least 9.
    EXPECT_LT(dock->ScanCount() - scans, 9);
    EXPECT_EQ(dock->list()->currentRow(), 1);
}

TEST_F(OutlineDockTest, AHiddenOutlineDoesNotScan) {
    gui::EditorWindow* w = WindowWith({": First ;"});
    const int scans = dock->ScanCount();
    w->text()->moveCursor(QTextCursor::End);
    Type(w, " : More ;");
    Flush();
    EXPECT_EQ(dock->ScanCount(), scans);
    // Opening the dock must read the text at once: the list is compared without waiting and
    // already holds the word typed while it was hidden.
    w->action("mnuDOutline")->trigger();
    EXPECT_EQ(Items(), (QStringList{": First", ": More"}));
}
