// Editor windows driven with key events: slots and captions, the Tab, Up,
// Down and Enter rules, the long-line warning, the key filter, the close
// question, the menu bar and its command registry.
#include "support/EditorFixture.h"

#include <functional>

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextLayout>

using namespace kel;
using kel::gui::EditorWindow;

using EditorWindowTest = test::EditorFixture;

// Covers the life of a slot: taken, freed on closing, and handed out again with the same number
// and caption. The table keeps its length of two throughout the reuse.
TEST_F(EditorWindowTest, NewGivesTheNextSlotAndReusesAClosedOne) {
    EditorWindow* first = NewWindow();
    EXPECT_EQ(first->slot(), 1);
    EXPECT_EQ(first->caption(), QStringLiteral("Source code 1"));
    EXPECT_EQ(first->objectName(), QStringLiteral("frmNotePad"));
    EXPECT_EQ(first->text()->objectName(), QStringLiteral("Text1"));
    EXPECT_EQ(first->text()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    Key(first, Qt::Key_N, Qt::ControlModifier);  // "&New"
    // Fatal, because the second window is looked up and used next.
    ASSERT_EQ(workspace->OpenEditors().size(), 2);
    EditorWindow* second = workspace->Editor(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->caption(), QStringLiteral("Source code 2"));
    EXPECT_EQ(second->tag(), QStringLiteral("2"));
    EXPECT_EQ(workspace->CurrentEditor(), 2);

    QPointer<EditorWindow> closing = second;
    Key(second, Qt::Key_Q, Qt::ControlModifier);  // "&Close", unchanged: no question
    // Closing may leave work to the event loop, so it runs before the slot and the current editor
    // are checked.
    QApplication::processEvents();
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // The entry stays in the table and is only marked free, which is what lets the next Ctrl+N
    // pick it up.
    EXPECT_TRUE(workspace->table().Slot(2).free);
    EXPECT_EQ(workspace->CurrentEditor(), 1);

    Key(first, Qt::Key_N, Qt::ControlModifier);
    EditorWindow* again = workspace->Editor(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->caption(), QStringLiteral("Source code 2"));
    EXPECT_EQ(workspace->table().SlotCount(), 2);
}

TEST_F(EditorWindowTest, TabInsertsBlanksToTheNextStopWithinEightyCharacters) {
    // Settings are kept as text, and this one is set before the window is created.
    program().settings.TabSpaces = QStringLiteral("4");
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("012345"));
    // Stops lie at multiples of the setting: from column 6 the next is 8, and from 8 it is 12.
    Key(w, Qt::Key_Tab);  // column 6 -> 2 blanks
    EXPECT_EQ(w->Text(), QStringLiteral("012345  "));
    Key(w, Qt::Key_Tab);  // column 8 -> 4 blanks
    EXPECT_EQ(w->Text(), QStringLiteral("012345      "));
    EXPECT_EQ(w->SelStart(), 12);

    // At the end of a 78-character line the next stop is column 80, which a
    // line may still reach; one more Tab would pass it and inserts nothing.
    w->LoadText(QStringLiteral("first\r\n") + QString(78, QLatin1Char('x')));
    // The 7 is "first" with its CR LF. The column must be counted from the start of the line;
    // counted from the start of the text, this caret would be at 85.
    w->SetSelection(7 + 78, 0);
    Key(w, Qt::Key_Tab);
    EXPECT_EQ(w->Text().size(), 7 + 80);
    Key(w, Qt::Key_Tab);
    EXPECT_EQ(w->Text().size(), 7 + 80);
    w->LoadText(QString(77, QLatin1Char('y')));
    w->SetSelection(76, 0);
    // The limit applies to the length of the whole line and not to the caret: the stop at 80 would
    // be fine for the caret, but the character after it would be pushed to 81.
    Key(w, Qt::Key_Tab);  // 4 blanks would make 81
    EXPECT_EQ(w->Text(), QString(77, QLatin1Char('y')));
    EXPECT_FALSE(w->Text().contains(QLatin1Char('\t')));
    // A line of exactly 80 characters raises no long-line warning.
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(EditorWindowTest, UpAndDownKeepTheColumnPaddingShortLines) {
    EditorWindow* w = NewWindow();
    w->LoadText(QStringLiteral("abc\r\n0123456789XYZ\r\nxy"));
    w->SetSelection(5 + 10, 0);  // column 10 of the second line
    Key(w, Qt::Key_Up);
    // The first line had 3 characters and the caret comes from column 10, so 7 blanks are added to
    // the text itself.
    EXPECT_EQ(w->Text(), QStringLiteral("abc       \r\n0123456789XYZ\r\nxy"));
    EXPECT_EQ(w->SelStart(), 10);
    Key(w, Qt::Key_Up);  // first line: stays
    EXPECT_EQ(w->SelStart(), 10);
    Key(w, Qt::Key_Down);
    // The padded first line is now 10 characters plus CR LF, so the second line starts at 12
    // instead of 5.
    EXPECT_EQ(w->SelStart(), 12 + 10);
    Key(w, Qt::Key_Down);  // into "xy": padded to column 10
    EXPECT_EQ(w->Text(), QStringLiteral("abc       \r\n0123456789XYZ\r\nxy        "));
    // The third line starts at 12 + 13 + 2 = 27; eight blanks bring "xy" to column 10.
    EXPECT_EQ(w->SelStart(), 27 + 10);
    Key(w, Qt::Key_Down);  // last line: stays
    EXPECT_EQ(w->SelStart(), 27 + 10);
    // The toolkit's undo takes the padding back.
    Key(w, Qt::Key_Z, Qt::ControlModifier);
    // One undo removes the padding of the last move only. The blanks that Up added to the first
    // line remain.
    EXPECT_EQ(w->Text(), QStringLiteral("abc       \r\n0123456789XYZ\r\nxy"));
}

// The key rules read a few lines around the caret: deep in a long text they
// give the same positions and the same text as at its start.
TEST_F(EditorWindowTest, PositionsSelectionsAndKeysDeepInALongText) {
    EditorWindow* w = NewWindow();
    QStringList lines;
    for (int i = 0; i < 3000; ++i) lines << QStringLiteral("    LINE %1").arg(i);
    lines[2000] = QStringLiteral("ab");
    const QString text = lines.join(QStringLiteral("\r\n"));
    w->LoadText(text);
    EXPECT_EQ(w->TextLength(), text.size());
    const int line1999 = static_cast<int>(text.indexOf(QStringLiteral("    LINE 1999")));
    // The 2 is the line break, which counts as two positions in the editor's text.
    const int line2000 = line1999 + lines[1999].size() + 2;
    // Every position of a line maps back to itself; the one between CR and
    // LF and those past the end go to the line's end.
    for (int p = line1999; p <= line2000 + 2; ++p) {
        w->SetSelection(p, 0);
        const int expected = p == line2000 - 1 ? line2000 - 2 : p;
        EXPECT_EQ(w->SelStart(), expected) << p;
    }
    w->SetSelection(text.size() + 5, 0);
    EXPECT_EQ(w->SelStart(), text.size());
    w->SetSelection(line1999 + 4, lines[1999].size() + 2 - 4 + 1);
    EXPECT_EQ(w->SelectedText(), QStringLiteral("LINE 1999\r\na"));

    // Down from column 9 of line 1999 pads "ab"; Enter at its end indents
    // nothing; Up goes back to column 0 of the new line's predecessor.
    w->SetSelection(line1999 + 9, 0);
    Key(w, Qt::Key_Down);
    EXPECT_EQ(w->SelStart(), line2000 + 9);
    Key(w, Qt::Key_Return);
    // Nine columns of the padded line plus two for the break. The padded line starts with no
    // blanks, so no indent follows.
    EXPECT_EQ(w->SelStart(), line2000 + 11);
    Key(w, Qt::Key_Up);
    EXPECT_EQ(w->SelStart(), line2000);
    Key(w, Qt::Key_Down);
    // The first Down reaches the empty line made by Enter, the second the line after it, at column
    // 0.
    Key(w, Qt::Key_Down);
    Key(w, Qt::Key_Return);  // at column 0 of "    LINE 2001": a plain line break
    lines[2000] = QStringLiteral("ab       ");
    lines.insert(2001, QString());
    lines.insert(2002, QString());
    EXPECT_EQ(w->Text(), lines.join(QStringLiteral("\r\n")));
}

TEST_F(EditorWindowTest, EnterIndentsAtTheEndOfALineOnly) {
    EditorWindow* w = NewWindow();
    w->LoadText(QStringLiteral("    : SQ"));
    w->SetSelection(8, 0);
    Key(w, Qt::Key_Return);
    EXPECT_EQ(w->Text(), QStringLiteral("    : SQ\r\n    "));
    // 8 characters, 2 for the line break and 4 for the copied indent.
    EXPECT_EQ(w->SelStart(), 14);
    Type(w, QStringLiteral("DUP"));
    EXPECT_EQ(w->Text(), QStringLiteral("    : SQ\r\n    DUP"));

    w->LoadText(QStringLiteral("    : SQ"));
    // Between the blank and SQ, so text follows the caret. The rest of the line moves down without
    // an indent.
    w->SetSelection(6, 0);
    Key(w, Qt::Key_Return);
    EXPECT_EQ(w->Text(), QStringLiteral("    : \r\nSQ"));
}

TEST_F(EditorWindowTest, TheEightyFirstCharacterWarnsAndADeleteAtTheCaretMakesNoCheck) {
    // The warning is expected even with Quiet set to ON.
    program().settings.Quiet = QStringLiteral("ON");
    EditorWindow* w = NewWindow();
    w->LoadText(QString(80, QLatin1Char('a')));
    w->SetSelection(80, 0);
    // Typing at the end of a full line makes it 81 characters, the first length that warns.
    Type(w, QStringLiteral("b"));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Line too long. Shorten to 80 characters maximum."));
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompter.boxes[0].title, kProgramTitle);
    EXPECT_EQ(w->Text().size(), 81);  // never shortened
    EXPECT_TRUE(w->changed());

    w->SetSelection(40, 0);
    // The line is now 82 long although the caret is at column 41, so the check looks at the length
    // of the line and not at the caret.
    Type(w, QStringLiteral("c"));  // the warning repeats on every change
    EXPECT_EQ(prompter.boxes.size(), 2);
    prompter.Clear();
    // Leaves 81 characters, still too many. The missing box comes from the skipped check, not from
    // a line that fits.
    Key(w, Qt::Key_Delete);  // deletes at the caret: no check
    EXPECT_EQ(w->Text().size(), 81);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // Backspace moves the caret, so the line is measured again, and at 80 it passes.
    Key(w, Qt::Key_Backspace);  // back to 80: fine
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(EditorWindowTest, AnUnknownTabSettingActsAsTabToInteractive) {
    // The menu offers 0, 2, 3 and 4, so 7 matches none of its items.
    program().settings.TabSpaces = QStringLiteral("7");
    EditorWindow* w = NewWindow();
    EXPECT_TRUE(w->action("mnuOTab0")->isChecked());
    EXPECT_FALSE(w->action("mnuOTab4")->isChecked());
    EXPECT_EQ(program().run.TabWidth, 0);
    Type(w, QStringLiteral("ab"));
    // Fatal, because the change of focus below proves something only if the editor had the focus
    // before.
    ASSERT_EQ(Focused(), w->text());
    Key(w, Qt::Key_Tab);  // the terminal window is created and takes the focus
    QApplication::processEvents();
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName(), QStringLiteral("frmEmulator"));
    // The key is used up by the change of focus and puts no blanks into the text.
    EXPECT_EQ(w->Text(), QStringLiteral("ab"));
}

TEST_F(EditorWindowTest, ShiftTabStepsThroughOpenSlotsAndKeepsASingleWindow) {
    EditorWindow* only = NewWindow();
    // Qt reports Shift+Tab as Key_Backtab. With a single window open, the step ends where it
    // began.
    Key(only, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Focused(), only->text());
    EXPECT_EQ(workspace->CurrentEditor(), 1);

    EditorWindow* second = NewWindow();
    EditorWindow* third = NewWindow();
    second->close();  // slot 2 free: skipped
    Focus(third);
    // Going on from slot 3 wraps round to slot 1.
    Key(third, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(workspace->CurrentEditor(), 1);
    EXPECT_EQ(Focused(), only->text());
    // From slot 1 the freed slot 2 is passed over, so the next stop is 3.
    Key(only, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(workspace->CurrentEditor(), 3);
}

TEST_F(EditorWindowTest, KeyFilterCtrlAAndUndo) {
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("ab"));
    for (const char16_t code : {u'\t', u'\x1b', u'\x02'}) {
        // The key code is 0, so the filter has just the event's text to judge by. The Tab sent
        // this way is a character to drop and not the Tab key.
        QKeyEvent control(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(code)));
        QApplication::sendEvent(w->text(), &control);
    }
    QKeyEvent euro(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x20AC)));
    QApplication::sendEvent(w->text(), &euro);
    // Code 0xE9 is 233, inside the 8-bit range that is kept, whereas the euro sign at 0x20AC is
    // above it.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(w->text(), &accented);
    EXPECT_EQ(w->Text(), QString::fromLatin1("ab\xe9"));
    Key(w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->SelStart(), 0);
    EXPECT_EQ(w->SelLength(), 3);
    // Drops the selection before undo is tried.
    Key(w, Qt::Key_End);
    Key(w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(w->Text(), QString::fromLatin1("ab\xe9"));
    // How many typed characters one undo takes back is left open. The text just has to be a
    // shorter beginning of what was there.
    EXPECT_TRUE(QString::fromLatin1("ab\xe9").startsWith(w->Text()));
    const QString undone = w->Text();
    // A single redo must restore exactly what the single undo removed.
    Key(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
    EXPECT_EQ(w->Text(), QString::fromLatin1("ab\xe9"));
    EXPECT_NE(undone, w->Text());
}

TEST_F(EditorWindowTest, CloseQuestionKeepsTheWindowUnlessTheTextIsSafe) {
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("text"));
    // Turns null if the window is deleted, so it can be tested after a close attempt where the
    // plain pointer could not.
    QPointer<EditorWindow> guard = w;

    // Answers are queued before the action, because the question is asked and answered inside
    // close().
    prompter.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral(
                  "The text in Source code 1 has changed.\r\nDo you want to save the changes?"));
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::YesNoCancel);

    // Yes on an untitled window whose Save As is cancelled: still open.
    prompter.Clear();
    prompter.answers = {PromptAnswer::Yes};
    // An empty file name stands for a cancelled file dialog. The refused save has to stop the
    // close as well.
    prompter.files = {QString()};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(guard);
    EXPECT_TRUE(w->changed());
    EXPECT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, QStringLiteral("Save Source code 1 as"));

    // Yes with a save that fails: still open, still changed.
    prompter.Clear();
    // Creates "plain" as an ordinary file. The path "plain/A.KEL" then needs a directory where a
    // file is, so the write fails whatever the user's rights.
    ASSERT_TRUE(test::WriteFileBytes(test::TestHome() + QStringLiteral("plain"), "x"));
    prompter.answers = {PromptAnswer::Yes};
    prompter.files = {test::TestHome() + QStringLiteral("plain/A.KEL")};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(guard);
    EXPECT_TRUE(w->changed());
    EXPECT_TRUE(prompter.lastText().startsWith(QStringLiteral("Can't write file ")));

    // No: closes without saving.
    prompter.Clear();
    prompter.answers = {PromptAnswer::No};
    EXPECT_TRUE(w->close());
    QApplication::processEvents();
    EXPECT_TRUE(workspace->table().Slot(1).free);
    // 0 means that there is no current editor, which is why slots count from 1.
    EXPECT_EQ(workspace->CurrentEditor(), 0);
}

TEST_F(EditorWindowTest, MenuBarHasEveryItemWithItsCaptionShortcutAndState) {
    EditorWindow* w = NewWindow();
    QStringList menus;
    // The captions are compared with their trailing blanks, which are part of the menu texts.
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Edit     ", "&Compile      ", "&Options", "&Window",
                                  "&Definitions", "&Manual", "&Help"}));
    struct Expect {
        const char* name;
        const char* caption;
        const char* shortcut;
        // Some items are expected to be disabled here; "mnuCThisWindow" is one that becomes
        // enabled when a command is registered for it.
        bool enabled;
    } items[] = {
        {"mnuFNew", "&New", "Ctrl+N", true},
        {"mnuFOpen", "&Open...", "F9", true},
        {"mnuFClose", "&Close", "Ctrl+Q", true},
        {"mnuFSave", "&Save", "Ctrl+S", true},
        {"mnuFSaveAs", "Save &As...", "", true},
        {"mnuFKill", "&Kill", "Ctrl+K", true},
        {"mnuFInsert", "&Insert Text", "Ctrl+I", true},
        {"mnuFSaveSelected", "Save selected &Text", "Ctrl+T", true},
        {"mnuFwizard", "&Harvest wizard", "Ctrl+L", true},
        {"mnuEDelete", "De&lete", "Del", true},
        {"mnuEDateTime", "&Date and time ", "", true},
        {"mnuCThisWindow", "&This window", "F8", false},
        {"mnuCSelected", "&Selected Text", "Ctrl+F8", false},
        {"mnuCLast", "From &Last definition", "Shift+F8", false},
        {"mnuOTab0", "&Tab to Interactive", "", false},
        {"mnuOPAdd", "&Add or display paths", "", false},
        {"mnuWCascade", "&Cascade source", "Ctrl+Y", true},
        {"mnuWTileH", "Tile &Horizontal", "", true},
        {"mnuWArrangeIcons", "&Arrange icons", "", true},
        {"mnuDView", "&View database", "Ctrl+F1", true},
        {"mnuMForthWords", "&Forth words", "Ctrl+F3", true},
        {"mnuPrices", "Live &prices && ordering", "", true},
    };
    for (const Expect& e : items) {
        QAction* a = w->action(e.name);
        // Fatal, as the pointer is used in the next lines; the name tells which item is missing.
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(e.caption)) << e.name;
        // An item without a shortcut gives an empty string, which matches the empty entry in the
        // table.
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(e.shortcut)) << e.name;
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
    }
    EXPECT_EQ(w->action("mnuOColors")->menu()->title(), QStringLiteral("Source code &Colors"));
    // With no recent files the entries are hidden, not absent. Number 0 is the separator in front
    // of them and is hidden along with them.
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FALSE(w->action(QStringLiteral("mnuRecentFile%1").arg(i))->isVisible());
        EXPECT_FALSE(w->action(QStringLiteral("mnuCRecentFile%1").arg(i))->isVisible());
    }
}

// Every menu of the editor window, item by item in the order shown: objectName,
// caption and shortcut; "-" is a separator, a trailing ">" opens a sub-menu
// whose items follow indented by two blanks; "*" marks a checkable item.
TEST_F(EditorWindowTest, EveryMenuListsItsItemsInOrderWithTheirNestingAndCheckMarks) {
    EditorWindow* w = NewWindow();
    // The function calls itself for sub-menus, so it needs a named std::function to capture; a
    // lambda held in auto could not refer to itself this way.
    std::function<void(QMenu*, const QString&, QStringList&)> walk =
        [&walk](QMenu* menu, const QString& indent, QStringList& out) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) {
                    // A separator's objectName is part of the row, so a nameless one gives "- "
                    // with the blank at the end.
                    out << indent + QStringLiteral("- ") + a->objectName();
                    continue;
                }
                // Both bars are written even when a part is empty: an item without a shortcut ends
                // in one bar, and a checkable one without a shortcut shows "||*".
                QString row = indent + a->objectName() + QLatin1Char('|') + a->text() +
                              QLatin1Char('|') + a->shortcut().toString();
                if (a->isCheckable()) row += QStringLiteral("|*");
                if (a->menu()) {
                    out << row + QStringLiteral(">");
                    walk(a->menu(), indent + QStringLiteral("  "), out);
                } else {
                    out << row;
                }
            }
        };
    // Builds the rows of a recent-files block: the separator carries number 0, followed by eight
    // items with neither caption nor shortcut.
    auto recent = [](const QString& name) {
        QStringList rows{QStringLiteral("- ") + name + QLatin1Char('0')};
        for (int i = 1; i <= 8; ++i) rows << name + QString::number(i) + QStringLiteral("||");
        return rows;
    };
    const QList<QPair<QString, QStringList>> expected = {
        {"mnuFile|&File",
         QStringList{"mnuFNew|&New|Ctrl+N", "mnuFOpen|&Open...|F9", "mnuFClose|&Close|Ctrl+Q",
                     "mnuFSave|&Save|Ctrl+S", "mnuFSaveAs|Save &As...|",
                     "mnuFUnravel|&Unravel INCLUDEs|Ctrl+U", "mnuFBackup|&Back-up|Ctrl+B",
                     "mnuFRestore|&Restore|Ctrl+R", "mnuFKill|&Kill|Ctrl+K",
                     "mnuFInsert|&Insert Text|Ctrl+I",
                     "mnuFSaveSelected|Save selected &Text|Ctrl+T",
                     "mnuFwizard|&Harvest wizard|Ctrl+L", "mnuFPrint|&Print|Ctrl+P",
                     "mnuFPrintSetup|Print setup|", "mnuFExternal|&External editor|Ctrl+E",
                     "mnuFDos|&Dos window|Ctrl+D", "mnuFExit|E&xit|"} +
             recent(QStringLiteral("mnuRecentFile"))},
        {"mnuEdit|&Edit     ",
         {"mnuECut|Cu&t|Ctrl+X", "mnuECopy|&Copy|Ctrl+C", "mnuEPaste|&Paste|Ctrl+V",
          "mnuEDelete|De&lete|Del", "mnuESelectAll|Select &All|",
          "mnuEInvert|&Invert case|Ctrl+W", "mnuEFind|&Find|Ctrl+F",
          "mnuEFindNext|Find &next|F3", "mnuEReplace|&Replace|Ctrl+H",
          "mnuEGoToLine|&Go to line|Ctrl+G",
          "mnuEDateTime|&Date and time |"}},
        {"mnuCompile|&Compile      ",
         QStringList{"mnuCThisWindow|&This window|F8", "mnuCSelected|&Selected Text|Ctrl+F8",
                     "mnuCLast|From &Last definition|Shift+F8", "mnuCResume|&Resume|", "- ", "mnuCQuick|&Quick compile||*",
                     "mnuCNoDisplay|&No compile display||*"} +
             recent(QStringLiteral("mnuCRecentFile"))},
        {"mnuOptions|&Options",
         {"mnuOQuiet|&Quiet||*", "mnuOColors|Source code &Colors|>",
          "  mnuOCBackground|&Background|", "  mnuOCText|&Text|", "mnuOFont|&Font|",
          "mnuOExternal|&External Editor|",
          "mnuOSyntax|&Syntax colours||*",
          "mnuOLineNumbers|&Line numbers||*", "mnuORestoreSession|&Restore session||*",
          "mnuOTab|&Use of TAB|>",
          "  mnuOTab0|&Tab to Interactive||*", "  mnuOTab2|&2 spaces||*",
          "  mnuOTab3|&3 spaces||*", "  mnuOTab4|&4 spaces||*",
          "mnuOPath|Source file &Paths|>", "  mnuOPAdd|&Add or display paths|",
          "  mnuOPDefault|Set &Default paths|"}},
        {"mnuWindow|&Window",
         {"mnuWCascade|&Cascade source|Ctrl+Y", "mnuWTileH|Tile &Horizontal|",
          "mnuWTileV|Tile &Vertical|", "mnuWArrangeIcons|&Arrange icons|"}},
        {"mnuDefinitions|&Definitions",
         {"mnuDView|&View database|Ctrl+F1", "mnuDMake|&Make database|",
          "mnuDFexplore|&Forth Explorer|", "mnuDGoTo|&Go to definition|F12",
          "mnuDUses|List &uses|Shift+F12", "mnuDOutline|&Outline||*"}},
        {"mnuManual|&Manual",
         {"mnuM4810|KEL&4810F Manual|Ctrl+F4", "mnuM7731|KEL&7731 Manual|Ctrl+F5",
          "mnuMReadme|&Latest information|", "mnuMRomUpdates|ROM &Updates|",
          "mnuMForthWords|&Forth words|Ctrl+F3"}},
        {"mnuHelp|&Help",
         {"mnuOnScreen|Development system &Help|", "mnuWebsiteL|KEL &Website on disk|",
          "mnuWebsiteR|KEL &Live website|", "mnuPrices|Live &prices && ordering|",
          "mnuHAbout|&About|"}},
    };
    const QList<QAction*> bar = w->menuBar()->actions();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(bar.size(), expected.size());
    for (int i = 0; i < bar.size(); ++i) {
        ASSERT_NE(bar[i]->menu(), nullptr) << i;
        EXPECT_EQ(bar[i]->objectName() + QLatin1Char('|') + bar[i]->text(), expected[i].first);
        QStringList rows;
        walk(bar[i]->menu(), QString(), rows);
        // QMenu::actions() includes hidden items, so the recent-file rows appear here although the
        // menu does not show them.
        EXPECT_EQ(rows, expected[i].second) << expected[i].first.toStdString();
    }
}

TEST_F(EditorWindowTest, RegisteredCommandsEnableTheirItemsAndRunForTheWindowUsed) {
    EditorWindow* first = NewWindow();
    EXPECT_FALSE(first->action("mnuCThisWindow")->isEnabled());
    QList<int> ran;
    // Registering reaches windows that are already open as well as later ones: the first window's
    // item turns on at once, the second's is on from the start.
    workspace->RegisterCommand(QStringLiteral("mnuCThisWindow"),
                               [&ran](EditorWindow& w) { ran << w.slot(); });
    EXPECT_TRUE(first->action("mnuCThisWindow")->isEnabled());
    EditorWindow* second = NewWindow();
    EXPECT_TRUE(second->action("mnuCThisWindow")->isEnabled());
    Key(second, Qt::Key_F8);
    Focus(first);
    Key(first, Qt::Key_F8);
    // The handler receives the window in which the key was pressed, so the slots are listed in the
    // order of the keys, 2 before 1.
    EXPECT_EQ(ran, QList<int>({2, 1}));
    // A shortcut the text box would take for itself goes to the menu item.
    int kills = 0;
    workspace->RegisterCommand(QStringLiteral("mnuEDelete"), [&kills](EditorWindow&) { ++kills; });
    Type(first, QStringLiteral("abc"));
    first->SetSelection(1, 0);
    Key(first, Qt::Key_Delete);
    EXPECT_EQ(kills, 1);
    // The key went to the registered command alone. Had the text box handled it as well, the b
    // would be missing.
    EXPECT_EQ(first->Text(), QStringLiteral("abc"));
}

TEST_F(EditorWindowTest, EightyColumnsFitInTheDisplayFontWidth) {
    EditorWindow* w = NewWindow();
    QString line;
    while (line.size() < 80) line += QStringLiteral("AB def GHIKLM opRST ");
    // The pattern is 20 characters long and ends in a blank. Four rounds give 80, trimming leaves
    // 79, and the X makes the 80th a visible character, as a blank at the end might not need room.
    w->LoadText(line.trimmed() + QStringLiteral("X"));
    QApplication::processEvents();
    const QTextBlock block = w->text()->document()->firstBlock();
    ASSERT_NE(block.layout(), nullptr);
    // One layout line means that nothing was wrapped.
    EXPECT_EQ(block.layout()->lineCount(), 1);
    w->LoadText(line + line);
    QApplication::processEvents();
    // The counter-check with 160 characters: without wrapping, the expectation above would hold at
    // whatever width the window had.
    EXPECT_GT(w->text()->document()->firstBlock().layout()->lineCount(), 1);
}

TEST_F(EditorWindowTest, CascadeMovesTheCurrentWindowToTheHighestSlot) {
    EditorWindow* a = NewWindow();
    EditorWindow* b = NewWindow();
    EditorWindow* c = NewWindow();
    // Makes the window in slot 1 the current one, so that it has to change places.
    Focus(a);
    workspace->CascadeSource();
    EXPECT_EQ(a->slot(), 3);
    // The windows in slots 1 and 3 are exchanged, while the one in slot 2 keeps its number.
    EXPECT_EQ(c->slot(), 1);
    EXPECT_EQ(b->slot(), 2);
    EXPECT_EQ(workspace->Editor(3), a);
    EXPECT_EQ(workspace->CurrentEditor(), 3);
    EXPECT_EQ(Focused(), a->text());
    // The cascade is laid out by slot, so the window now in slot 1 lies to the left of the one in
    // slot 3.
    EXPECT_LT(c->geometry().left(), a->geometry().left());
}

TEST_F(EditorWindowTest, F1AsksForTheEditorHelpTopicAndF2AsksTheCompilationToHalt) {
    program().settings.Timeout = QStringLiteral("20");  // no board answers here
    EditorWindow* w = NewWindow();
    QStringList topics;
    workspace->contextHelp = [&topics](const QString& topic) { topics << topic; };
    // The topic is requested with Shift held down.
    Key(w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(topics, QStringList({"editorwindow"}));
    // Set by hand, since no compilation runs here. F2 then changes the status to a request and
    // does not stop anything itself.
    program().run.CompileStatus = CompileStatus::Running;
    Key(w, Qt::Key_F2);
    EXPECT_EQ(program().run.CompileStatus, CompileStatus::HaltRequested);
    EXPECT_EQ(w->Text(), QString());
}

TEST_F(EditorWindowTest, AnActiveEditorShowsItsOwnMenusAndItsShortcutsWin) {
    // The main window's menu carries some of the same keys.
    int mainNew = 0;
    QAction* mainItem = main->menu(QStringLiteral("mnuFile"))->addAction(QStringLiteral("&New"));
    // The same key as the editor's own New item, so the two compete once an editor is active.
    mainItem->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    QObject::connect(mainItem, &QAction::triggered, [&mainNew] { ++mainNew; });
    // Taken before an editor opens, for comparison with the bar once the editors are gone.
    const QList<QAction*> mainMenus = main->menuBar()->actions();
    EditorWindow* w = NewWindow();
    // One menu bar: the editor's menus in it, in place of the main window's.
    EXPECT_TRUE(main->menuBar()->isVisibleTo(main.get()));
    // The lists hold pointers, so equality means the very same actions and not copies with the
    // same captions.
    EXPECT_EQ(main->menuBar()->actions(), w->menuBar()->actions());
    EXPECT_FALSE(w->menuBar()->isVisibleTo(w));
    Key(w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(workspace->OpenEditors().size(), 2);
    // The key opened a second editor, and the main window's item with the same shortcut must not
    // have fired as well.
    EXPECT_EQ(mainNew, 0);
    // About is there in the editor's Help menu.
    workspace->CurrentEditorWindow()->action("mnuHAbout")->trigger();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("Version 3.20")));
    // No editor active: the main window's menus are back.
    for (EditorWindow* e : workspace->OpenEditors()) e->close();
    Flush();
    EXPECT_TRUE(main->menuBar()->isVisibleTo(main.get()));
    // The original actions are back in their original order.
    EXPECT_EQ(main->menuBar()->actions(), mainMenus);
}

TEST_F(EditorWindowTest, DisplayFontPlacesTheTerminalAndSizesEditorsToIt) {
    EditorWindow* w = NewWindow();
    // The terminal has to exist before the font is applied, as its frame is placed and measured
    // below.
    workspace->FocusTerminal();  // creates the terminal window
    QApplication::processEvents();
    QWidget* terminal = workspace->TerminalWindow();
    ASSERT_NE(terminal, nullptr);
    program().settings.FontSize = QStringLiteral("11.6");
    workspace->ApplyDisplayFont();
    // The size is rounded to a whole number of points and written back to the setting, not just
    // used for the display.
    EXPECT_EQ(program().settings.FontSize, QStringLiteral("12"));
    EXPECT_EQ(w->text()->font().pointSize(), 12);
    QWidget* frame = terminal->parentWidget();
    const int clientHeight = workspace->mdiArea()->height();
    EXPECT_EQ(frame->x(), 0);
    // The terminal takes the lower 40 percent of the area. One pixel of tolerance allows for
    // rounding.
    EXPECT_NEAR(frame->y(), 0.6 * clientHeight, 1);
    EXPECT_NEAR(frame->height(), 0.4 * clientHeight, 1);
    // The width scales with the screen's resolution: at 96 dots per inch, 370 * 96 / 1440 is
    // 24.67, rounded to 25 pixels.
    const int scrollRoom = qRound(370 * w->logicalDpiX() / 1440.0);
    // The line numbers get room of their own.
    EXPECT_EQ(w->width(), frame->width() + scrollRoom + w->text()->GutterWidth());
}

TEST_F(EditorWindowTest, TileAndArrangeIconsLayOutTheChildWindows) {
    EditorWindow* a = NewWindow();
    EditorWindow* b = NewWindow();
    // The viewport's size, which is the room the child windows share. Halves are taken by integer
    // division, so with an odd height of 501 each window gets 250.
    const QSize area = workspace->mdiArea()->viewport()->size();
    b->action("mnuWTileH")->trigger();
    EXPECT_EQ(a->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(b->geometry(), QRect(0, area.height() / 2, area.width(), area.height() / 2));
    b->action("mnuWTileV")->trigger();
    EXPECT_EQ(a->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(b->geometry(), QRect(area.width() / 2, 0, area.width() / 2, area.height()));
    a->showMinimized();
    b->showMinimized();
    QApplication::processEvents();
    workspace->ArrangeIcons();
    EXPECT_EQ(a->geometry().left(), 0);
    // QRect::right() is the last column inside the rectangle, so one more is the first free
    // column: the icons touch without overlapping.
    EXPECT_EQ(b->geometry().left(), a->geometry().right() + 1);
    // The icons sit on the bottom edge, and the last row inside the area is its height less one.
    EXPECT_EQ(a->geometry().bottom(), area.height() - 1);
}

TEST_F(EditorWindowTest, ClosingAWindowFocusesTheMostRecentlyActivatedOne) {
    EditorWindow* a = NewWindow();
    EditorWindow* b = NewWindow();
    EditorWindow* c = NewWindow();
    // Builds the history that the test depends on: b and then c are activated, leaving a as the
    // oldest.
    Focus(b);
    Focus(c);
    EXPECT_EQ(workspace->LastActivatedEditor(), 3);
    c->close();
    Flush();
    // The focus goes to b, the one used last before c, and not to the lowest slot.
    EXPECT_EQ(workspace->CurrentEditor(), 2);
    EXPECT_EQ(Focused(), b->text());
    Focus(a);
    b->close();
    Flush();
    // Here a was focused before b closed, so it stays current.
    EXPECT_EQ(workspace->CurrentEditor(), 1);
}

TEST_F(EditorWindowTest, TheMainWindowClosesOnlyWhenEveryEditorAgrees) {
    EditorWindow* w = NewWindow();
    Type(w, QStringLiteral("unsaved"));
    // One refusal is enough to keep the whole program open.
    prompter.answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(main->close());
    // The editor that was asked about is still open, with its slot taken.
    EXPECT_TRUE(workspace->table().IsOpen(w->slot()));
    EXPECT_EQ(prompter.boxes.size(), 1);
    // The text is still unsaved, so the second attempt asks again, and No lets both windows go.
    prompter.answers = {PromptAnswer::No};
    EXPECT_TRUE(main->close());
}
