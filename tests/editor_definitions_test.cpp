// Go to definition and the uses of a word across a three-file include tree
// with mixed-case names and a word defined twice, read by the compile's own
// INCLUDE rule and lookup; then F12 and Shift+F12 in real editor windows.
#include "core/compiler/SourceFile.h"
#include "core/editor/ForthSyntax.h"
#include "core/editor/IncludeTreeWords.h"
#include "core/words/TemplateSource.h"
#include "gui/editor/DefinitionCommands.h"
#include "gui/editor/EditorFiles.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QTextBlock>

using namespace kel;

namespace {

// Returns nothing because ASSERT needs a void function; a failure ends this helper but not the
// calling test. The file is written without text translation, so CR LF stays as given, and it is
// closed when f goes out of scope.
void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// MAIN.KEL includes utils.kel (spelled UTILS) and graphics.KEL (spelled
// Graphics), which includes UTILS again (read once). SQUARE is defined in
// utils and again in MAIN after its first use there.
struct Tree {
    QString folder, main, utils, graphics;
    explicit Tree(const QString& dir) : folder(dir) {
        main = dir + "/MAIN.KEL";
        utils = dir + "/utils.kel";
        graphics = dir + "/graphics.KEL";
        // The numbers at the ends of the lines are the line numbers the tests expect. Adding or
        // moving a line here shifts them, and changed spacing shifts the columns.
        WriteFile(main,
                  "\\ main program\r\n"                 // 1
                  "INCLUDE UTILS\r\n"                   // 2
                  "INCLUDE Graphics \\ draw\r\n"        // 3
                  ": Run  Square Draw ;\r\n"            // 4
                  ": square DUP * ;\r\n"                // 5
                  ": Late square .\" SQUARE\" ;\r\n");  // 6
        WriteFile(utils,
                  ": SQUARE ( n -- n*n ) DUP * ;\r\n"  // 1
                  ": Twice 2 * ;\r\n");                // 2
        WriteFile(graphics,
                  "INCLUDE UTILS\r\n"               // 1
                  "\\ square in a comment\r\n"      // 2
                  ": Draw  Twice square . ;\r\n");  // 3
    }
};

// Gives "file:line:column", or "none" for no place. Lines count from 1 and columns from 0, so the
// name in ": SQUARE" on the first line of utils.kel is at 1:2.
QString Place(const std::optional<WordPlace>& p) {
    if (!p) return QStringLiteral("none");
    return QFileInfo(p->diskPath).fileName() + ":" + QString::number(p->line) + ":" +
           QString::number(p->column);
}

}  // namespace

TEST(IncludeTreeWords, DefinitionSeenIsTheLastOneReadBeforeTheUse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Tree tree(dir.path());
    Program program;
    // The INCLUDE lines name files without a folder, so the program is given the main file's
    // folder before the scan.
    SetTopLevelFolder(program, tree.main);
    const IncludeTreeWords words = IncludeTreeWords::Scan(program, tree.main, tree.main);
    // Files stand in the order they are first read, spelled as on disk. UTILS is included twice
    // but listed once.
    EXPECT_EQ(words.Files(), (QStringList{tree.main, tree.utils, tree.graphics}));

    struct Case {
        const char* word;
        QString file;
        int line, column;
        const char* expected;
    } cases[] = {
        {"Square", tree.main, 4, 7, "utils.kel:1:2"},  // before MAIN's own
        {"square", tree.main, 6, 8, "MAIN.KEL:5:2"},   // after it
        {"SQUARE", tree.graphics, 3, 14, "utils.kel:1:2"},
        {"draw", tree.main, 4, 14, "graphics.KEL:3:2"},
        {"TWICE", tree.graphics, 3, 9, "utils.kel:2:2"},
        {"Run", tree.main, 1, 0, "MAIN.KEL:4:2"},  // used before: the first after
        {"DUP", tree.main, 5, 9, "none"},          // the board's own
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Place(words.DefinitionSeenAt(QString::fromLatin1(c.word), c.file, c.line, c.column)),
            QString::fromLatin1(c.expected))
            << c.word << " at " << c.line;

    // Uses in the order the compile reads them; none in comments or strings.
    QStringList uses;
    for (const WordPlace& p : words.Uses("square")) uses << Place(p);
    EXPECT_EQ(uses, (QStringList{"graphics.KEL:3:14", "MAIN.KEL:4:7", "MAIN.KEL:6:7"}));
    EXPECT_EQ(words.Definitions("Square").size(), 2);
}

TEST(IncludeTreeWords, AFileThatIsNotFoundEndsTheTreeAsItEndsTheCompile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString main = dir.path() + "/TOP.KEL";
    WriteFile(main, ": A ;\r\nINCLUDE MISSING\r\n: B ;\r\n");
    Program program;
    SetTopLevelFolder(program, main);
    const IncludeTreeWords words = IncludeTreeWords::Scan(program, main, main);
    EXPECT_EQ(words.Definitions("A").size(), 1);
    // B stands after the missing INCLUDE and is never read, while A before it is kept.
    EXPECT_TRUE(words.Definitions("B").isEmpty());
}

TEST(ForthSyntax, LineWordsLeaveOutCommentsStringsAndNumbers) {
    // Carried from line to line by the caller; a new one stands for the start of a file.
    SyntaxLineState state;
    const QString line = ": Sq ( n ) DUP * .\" x y\" 10 ; \\ Sq";
    QStringList words;
    // The kind is put in front of the word, so one list checks both. The expected list builds its
    // numbers from the enum too and doesn't depend on their values.
    for (const SyntaxSpan& s : ForthLineWords(line, state))
        words << QString::number(int(s.kind)) + line.mid(s.start, s.length);
    const QString defined = QString::number(int(SyntaxKind::DefinedName));
    const QString word = QString::number(int(SyntaxKind::Word));
    EXPECT_EQ(words,
              (QStringList{word + ":", defined + "Sq", word + "DUP", word + "*", word + ";"}));
}

namespace {

// Opens real editor windows with the definition commands installed. The fixture only points to the
// commands, to read how often the tree was scanned.
class DefinitionWindowTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        commands = &gui::DefinitionCommands::Install(*workspace);
    }
    gui::EditorWindow* Open(const QString& path) {
        QString name = path;
        gui::EditorWindow* w = gui::LoadSourceFile(*workspace, name);
        // A file that can't be loaded gives null, which is passed on for the test to check.
        if (w) Focus(w);
        return w;
    }
    void Caret(gui::EditorWindow* w, int line, int column) {
        const QTextBlock block = w->text()->document()->findBlockByNumber(line - 1);
        QTextCursor c(block);
        c.setPosition(block.position() + column);
        w->text()->setTextCursor(c);
    }
    gui::DefinitionCommands* commands = nullptr;
};

}  // namespace

TEST_F(DefinitionWindowTest, F12OpensTheDefinitionWithItsLineSelected) {
    Tree tree(home.path());
    gui::EditorWindow* w = Open(tree.main);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->action("mnuDGoTo")->isEnabled());
    // "Square" takes columns 7 to 12, so the whole word must be found from a caret in its middle.
    Caret(w, 4, 9);  // inside "Square"
    EXPECT_EQ(gui::DefinitionCommands::WordAtCaret(*w), "Square");
    Key(w, Qt::Key_F12);
    gui::EditorWindow* shown = workspace->CurrentEditorWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->diskPath(), tree.utils);
    EXPECT_EQ(shown->text()->textCursor().blockNumber(), 0);
    EXPECT_EQ(shown->text()->textCursor().selectedText(), ": SQUARE ( n -- n*n ) DUP * ;");

    // In the same file: the window already open is used.
    const auto windows = workspace->OpenEditors().size();
    // F12 left utils.kel in front, so MAIN is made the current window again.
    Focus(w);
    Caret(w, 6, 10);
    w->action("mnuDGoTo")->trigger();
    EXPECT_EQ(workspace->CurrentEditorWindow(), w);
    EXPECT_EQ(w->text()->textCursor().blockNumber(), 4);
    EXPECT_EQ(workspace->OpenEditors().size(), windows);
    // The tree was read once for both.
    EXPECT_EQ(commands->ScanCount(), 1);

    // A board word is said to be none of the tree's.
    Caret(w, 5, 10);
    w->action("mnuDGoTo")->trigger();
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().last().startsWith("DUP is not defined in the include tree of "));
}

TEST_F(DefinitionWindowTest, SavingAFileReadsTheTreeAgain) {
    Tree tree(home.path());
    gui::EditorWindow* w = Open(tree.main);
    ASSERT_NE(w, nullptr);
    // At this point Draw is defined only in graphics.KEL. This first jump also makes the first
    // scan.
    Caret(w, 4, 15);  // "Draw"
    w->action("mnuDGoTo")->trigger();
    EXPECT_EQ(workspace->CurrentEditorWindow()->diskPath(), tree.graphics);
    // MAIN gets its own Draw after its INCLUDEs, before Run, and is saved.
    Focus(w);
    Caret(w, 4, 0);
    w->ReplaceSelection(": Draw ;\r\n");
    ASSERT_TRUE(gui::SaveSourceFile(*workspace, w->caption(), w->slot(), false));
    Caret(w, 5, 15);
    w->action("mnuDGoTo")->trigger();
    // One scan for the first jump and one after the save. With the old tree the jump would still
    // lead to graphics.KEL.
    EXPECT_EQ(commands->ScanCount(), 2);
    EXPECT_EQ(workspace->CurrentEditorWindow(), w);
    EXPECT_EQ(w->text()->textCursor().blockNumber(), 3);
}

TEST_F(DefinitionWindowTest, ShiftF12ListsEveryUseAndADoubleClickGoesThere) {
    Tree tree(home.path());
    gui::EditorWindow* w = Open(tree.main);
    ASSERT_NE(w, nullptr);
    // The caret may stand on a definition as well as on a use. The list still shows only the three
    // uses, not this line.
    Caret(w, 5, 4);  // the second definition of square
    Key(w, Qt::Key_F12, Qt::ShiftModifier);
    auto* dialog = main->findChild<QDialog*>("frmUses");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto* list = dialog->findChild<QListWidget*>("lstUses");
    ASSERT_EQ(list->count(), 3);
    // The file name is shown in upper case, followed by the source line as it is written.
    EXPECT_EQ(list->item(0)->text(), "GRAPHICS.KEL - line 3: : Draw  Twice square . ;");
    EXPECT_EQ(list->item(1)->text(), "MAIN.KEL - line 4: : Run  Square Draw ;");
    EXPECT_EQ(list->item(2)->text(), "MAIN.KEL - line 6: : Late square .\" SQUARE\" ;");
    // The signal is sent directly, so the test doesn't depend on where the row lies on the screen.
    Q_EMIT list->itemDoubleClicked(list->item(0));
    gui::EditorWindow* shown = workspace->CurrentEditorWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->diskPath(), tree.graphics);
    EXPECT_EQ(shown->text()->textCursor().blockNumber(), 2);
}

TEST_F(DefinitionWindowTest, F12InAnIncludedFileFindsWordsOfTheProgramThatIncludesIt) {
    // MATHS uses SQUARE of UTILS, which only MAIN includes, before MATHS;
    // MAIN defines its own SQUARE after both.
    const QString main = home.path() + "/MAIN.KEL";
    const QString utils = home.path() + "/UTILS.KEL";
    const QString maths = home.path() + "/MATHS.KEL";
    WriteFile(main,
              "INCLUDE UTILS\r\n"               // 1
              "INCLUDE MATHS\r\n"               // 2
              ": SQUARE DUP * ;\r\n"            // 3
              ": MAIN  3 CUBE . ;\r\n");        // 4
    WriteFile(utils, "\\ utilities\r\n: SQUARE DUP * ;\r\n");
    WriteFile(maths, ": CUBE DUP SQUARE * ;\r\n: NEVER BOGUS ;\r\n");

    // Alone, MATHS knows nothing of SQUARE.
    gui::EditorWindow* m = Open(maths);
    ASSERT_NE(m, nullptr);
    Caret(m, 1, 12);
    m->action("mnuDGoTo")->trigger();
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().last().startsWith("SQUARE is not defined in the include tree of "));

    // With MAIN open, its tree answers: the SQUARE read before MATHS.
    ASSERT_NE(Open(main), nullptr);
    Focus(m);
    Caret(m, 1, 12);
    m->action("mnuDGoTo")->trigger();
    gui::EditorWindow* shown = workspace->CurrentEditorWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->diskPath(), utils);
    EXPECT_EQ(shown->text()->textCursor().blockNumber(), 1);
    EXPECT_EQ(prompter.texts().size(), 1);

    // A word no tree defines keeps the message.
    Focus(m);
    Caret(m, 2, 10);
    m->action("mnuDGoTo")->trigger();
    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_TRUE(prompter.texts().last().startsWith("BOGUS is not defined in the include tree of "));
    EXPECT_EQ(workspace->CurrentEditorWindow(), m);
}

namespace {

// Ctrl+click at a column of a line of the window, as the user does it.
void CtrlClick(gui::EditorWindow* w, int line, int column) {
    const QTextBlock block = w->text()->document()->findBlockByNumber(line - 1);
    QTextCursor at(block);
    at.setPosition(block.position() + column);
    const QPoint point = w->text()->cursorRect(at).center() + QPoint(2, 0);
    QTest::mouseClick(w->text()->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
}

}  // namespace

TEST_F(DefinitionWindowTest, CtrlClickOpensTheIncludedFileOrGoesToTheDefinition) {
    // The program's folder holds MAIN and utils; Graphics is found only
    // along the user's search paths; NOWHERE is nowhere.
    ASSERT_TRUE(QDir(home.path()).mkpath("prog"));
    ASSERT_TRUE(QDir(home.path()).mkpath("lib"));
    const QString main = home.path() + "/prog/MAIN.KEL";
    const QString utils = home.path() + "/prog/utils.KEL";
    const QString graphics = home.path() + "/lib/Graphics.kel";
    WriteFile(main,
              "INCLUDE Utils \\ helpers\r\n"  // 1
              "INCLUDE GRAPHICS\r\n"          // 2
              "INCLUDE NOWHERE\r\n"           // 3
              ": Run  Twice Draw ;\r\n");     // 4
    WriteFile(utils, ": Twice 2 * ;\r\n");
    WriteFile(graphics, "\\ drawing\r\n: Draw ;\r\n");
    program().settings.ExtraSearchPaths = home.path() + "/lib/;";

    gui::EditorWindow* w = Open(main);
    ASSERT_NE(w, nullptr);
    struct Case {
        int line, column;
        QString opened;
        int caretLine;  // 0-based
    } cases[] = {
        {1, 10, utils, 0},     // the name of an INCLUDE line
        {2, 12, graphics, 0},  // found along the search paths
        {4, 15, graphics, 1},  // a word: its definition
        {4, 8, utils, 0},
    };
    for (const Case& c : cases) {
        Focus(w);
        CtrlClick(w, c.line, c.column);
        gui::EditorWindow* shown = workspace->CurrentEditorWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->diskPath(), c.opened) << "line " << c.line;
        EXPECT_EQ(shown->text()->textCursor().blockNumber(), c.caretLine) << "line " << c.line;
    }
    // Each file got one window.
    EXPECT_EQ(workspace->OpenEditors().size(), 3);
    EXPECT_TRUE(prompter.texts().isEmpty());

    // A file the compile would not find: its message, once, and no window.
    Focus(w);
    CtrlClick(w, 3, 10);
    EXPECT_EQ(prompter.texts(), (QStringList{"Can't open file NOWHERE.KEL"}));
    EXPECT_EQ(workspace->CurrentEditorWindow(), w);
    EXPECT_EQ(workspace->OpenEditors().size(), 3);

    // Without Ctrl a click only moves the caret.
    const QTextBlock block = w->text()->document()->findBlockByNumber(0);
    QTextCursor at(block);
    at.setPosition(block.position() + 10);
    QTest::mouseClick(w->text()->viewport(), Qt::LeftButton, {},
                      w->text()->cursorRect(at).center());
    EXPECT_EQ(workspace->CurrentEditorWindow(), w);
    EXPECT_EQ(workspace->OpenEditors().size(), 3);
}

TEST_F(DefinitionWindowTest, F12OnABoardWordSaysSoFromTheWordsDatabase) {
    Tree tree(home.path());
    program().derived.DefaultDatabasePath = home.path() + "/W4810ANS.MDB";
    QString error;
    ASSERT_TRUE(WriteTemplateDatabase(
        program().derived.DefaultDatabasePath,
        {{"DUP", "( x -- x x ) copies the top of the stack"}, {"*", ""}}, {}, &error))
        << error.toStdString();
    gui::EditorWindow* w = Open(tree.main);
    ASSERT_NE(w, nullptr);
    struct Case {
        int line, column;
        const char* said;
    } cases[] = {
        {5, 10, "DUP is the board's own word: ( x -- x x ) copies the top of the stack"},
        {5, 14, "* is the board's own word."},
    };
    for (const Case& c : cases) {
        Focus(w);
        Caret(w, c.line, c.column);
        w->action("mnuDGoTo")->trigger();
        ASSERT_FALSE(prompter.texts().isEmpty());
        EXPECT_EQ(prompter.texts().last(), c.said);
    }
    // A word neither the tree nor the database knows keeps the first message.
    Focus(w);
    Caret(w, 6, 0);
    w->ReplaceSelection("NOWHERE ");
    Caret(w, 6, 2);
    w->action("mnuDGoTo")->trigger();
    EXPECT_TRUE(
        prompter.texts().last().startsWith("NOWHERE is not defined in the include tree of "));
}

TEST_F(DefinitionWindowTest, WithCtrlHeldThePointerOverAnIncludeNameIsAHand) {
    Tree tree(home.path());
    gui::EditorWindow* w = Open(tree.main);
    ASSERT_NE(w, nullptr);
    QWidget* viewport = w->text()->viewport();
    auto moveTo = [&](int line, int column, Qt::KeyboardModifiers mods) {
        const QTextBlock block = w->text()->document()->findBlockByNumber(line - 1);
        QTextCursor at(block);
        at.setPosition(block.position() + column);
        const QPointF point = w->text()->cursorRect(at).center() + QPoint(2, 0);
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton,
                         Qt::NoButton, mods);
        QApplication::sendEvent(viewport, &move);
        return viewport->cursor().shape();
    };
    struct Case {
        int line, column;
        bool ctrl;
        Qt::CursorShape shape;
    } cases[] = {
        {3, 10, true, Qt::PointingHandCursor},  // "Graphics"
        {3, 10, false, Qt::IBeamCursor},
        {3, 2, true, Qt::IBeamCursor},         // the word INCLUDE itself
        {3, 19, true, Qt::IBeamCursor},        // the comment after the name
        {4, 8, true, Qt::IBeamCursor},         // a word of a definition
        {2, 9, true, Qt::PointingHandCursor},  // "UTILS"
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveTo(c.line, c.column, c.ctrl ? Qt::ControlModifier : Qt::NoModifier), c.shape)
            << c.line << ":" << c.column;
}
