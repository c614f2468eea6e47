// The words window and its commands in a real main window: Make database
// from an editor window with the window as progress display, the viewer on
// the new database, View database and Forth words.
#include "core/base/FileResolver.h"
#include "core/compiler/SourceText.h"
#include "core/words/DatabasePaths.h"
#include "core/words/TemplateSource.h"
#include "core/words/WordsBuild.h"
#include "gui/editor/EditorFiles.h"
#include "gui/words/WordsHub.h"
#include "gui/words/WordsWindow.h"
#include "support/EditorFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kel;
using namespace kel::test;

namespace {

// Runs the words window inside a real main window, with menu actions as input and the widgets'
// texts, the saved settings and the prompter's record as evidence. Each test starts from a
// template database of five ROM words and a source file that defines SQ and CUBE on top of them.
// Replies for the prompter are queued before a command is triggered, because the command asks
// while it runs. The hub gives access to the window, and its pointer is null while there is none.
class WordsWindowTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The folder and computer type set here must agree with the arguments of
        // DefaultDatabasePathFor below, since the Forth words command is expected to arrive at the
        // same template path.
        program().derived.ProgramFolder = home.path() + QStringLiteral("/program");
        program().settings.ComputerType = QStringLiteral("4810ANS");
        templatePath = DefaultDatabasePathFor(program().derived.ProgramFolder, "4810ANS");
        QDir().mkpath(QFileInfo(templatePath).absolutePath());
        QString error;
        ASSERT_TRUE(WriteTemplateDatabase(
            templatePath,
            {{"DUP", "rom DUP"}, {"*", "rom *"}, {":", "rom :"}, {";", "rom ;"}, {"(", "comment"}},
            {}, &error));
        source = home.path() + QStringLiteral("/PROG.KEL");
        ASSERT_TRUE(WriteFileBytes(source, ": SQ DUP * ;\r\n: CUBE DUP SQ * ;\r\nSQ\r\n"));
        hub = &gui::WordsHub::Of(*main);
    }

    // Returns null if the file gives no editor, so callers check before use. A loaded editor gets
    // the focus before its menu actions are triggered.
    gui::EditorWindow* EditorOn(const QString& file) {
        QString name = file;
        gui::EditorWindow* w = gui::LoadSourceFile(*workspace, name);
        if (w) Focus(w);
        return w;
    }

    QString templatePath;
    QString source;
    gui::WordsHub* hub = nullptr;
};

TEST_F(WordsWindowTest, MakeDatabaseShowsProgressThenTheNewWords) {
    gui::EditorWindow* editor = EditorOn(source);
    ASSERT_NE(editor, nullptr);
    // What the progress display shows while the build runs, and that it
    // cannot be closed then.
    QStringList captions;
    bool refusedClose = false;
    // Called back in the middle of the build, so it records what is on show at that moment; calls
    // before the window exists or outside progress mode are skipped.
    program().yield = [&] {
        gui::WordsWindow* w = hub->window();
        if (!w || !w->InProgressMode()) return;
        captions << w->windowTitle();
        // Closing could delete the window, so the guard is tested before isHidden; a window that
        // is deleted or hidden counts as closed.
        QPointer<gui::WordsWindow> guard(w);
        w->close();
        refusedClose = guard && !guard->isHidden();
    };
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::No};
    editor->action(QStringLiteral("mnuDMake"))->trigger();
    Flush();
    ASSERT_FALSE(captions.isEmpty());
    // Cutting four characters drops the extension, so a caption ending in PROG.KEL gives PROG.MDB.
    EXPECT_EQ(captions.first(),
              "Analysing " + ShortenName(DatabaseDisplayName(
                                 editor->caption().left(editor->caption().size() - 4) + ".MDB")));
    EXPECT_TRUE(refusedClose);

    gui::WordsWindow* window = hub->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmWords");
    EXPECT_FALSE(window->InProgressMode());
    EXPECT_EQ(ResolvePath(program().settings.WordsDatabase), home.path() + "/PROG.MDB");
    QStringList entries;
    for (int i = 0; i < window->list()->count(); ++i) entries << window->list()->item(i)->text();
    // The five template words and the two new ones come in character code order. A blank and the
    // name padded to 11 columns make 12 characters, and the words from the source have a marker as
    // the 13th.
    EXPECT_EQ(entries,
              QStringList({" (          ", " *          ", " :          ", " ;          ",
                           " CUBE       " + QString(QChar(31)), " DUP        ", " SQ         |"}));

    // Row 6 is SQ, the last of the seven entries.
    window->list()->setCurrentRow(6);
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("txtWords")->toPlainText(), ": SQ DUP * ;");
    EXPECT_EQ(window->findChild<QLineEdit*>("txtFile")->text(),
              "File: " + ShortenName(editor->caption()));
    // SQ is used once inside CUBE and once on the last line of the source; its own definition is
    // not counted.
    EXPECT_EQ(window->findChild<QLineEdit*>("txtReferences")->text(), "References: 2");
    // Row 0 is the template word "(", which has neither a reference count nor a source file to
    // show.
    window->list()->setCurrentRow(0);
    EXPECT_EQ(window->findChild<QLineEdit*>("txtReferences")->text(), "not counted");
    EXPECT_EQ(window->findChild<QLineEdit*>("txtFile")->text(),
              "In Forth ROM (or library file if indicated)");
}

TEST_F(WordsWindowTest, ViewDatabaseOfAFaultyFileLeavesTheWindowClosed) {
    const QString junk = home.path() + "/JUNK.MDB";
    // The file exists and can be read, so it is the content that makes opening fail.
    ASSERT_TRUE(WriteFileBytes(junk, QByteArray(1024, 'z')));
    prompter.files = {junk};
    main->menuAction(QStringLiteral("mnuDView"))->trigger();
    Flush();
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, "Choose Forth words database");
    // The chosen path is stored in lower case, and it stays in the settings although the database
    // could not be opened.
    EXPECT_EQ(program().settings.WordsDatabase, junk.toLower());
    EXPECT_EQ(prompter.lastText(), "Database file " + junk.toLower() +
                                       " is missing, corrupt, an old version or otherwise faulty.");
    EXPECT_EQ(hub->window(), nullptr);
    // Also catches a window that the hub no longer points to but that still lives as a child of
    // the main window.
    EXPECT_EQ(main->findChild<gui::WordsWindow*>(), nullptr);
}

TEST_F(WordsWindowTest, ForthWordsShowsTheTemplateOrSaysItIsMissing) {
    // A marker value, so that a changed setting can be told from an untouched one.
    program().settings.WordsDatabase = "before";
    main->menuAction(QStringLiteral("mnuMForthWords"))->trigger();
    ASSERT_NE(hub->window(), nullptr);
    EXPECT_EQ(program().settings.WordsDatabase, templatePath);
    EXPECT_EQ(hub->window()->list()->count(), 5);

    // SetUp wrote a template for 4810ANS only, so this type has no database to open.
    program().settings.ComputerType = QStringLiteral("7731Fig");
    program().settings.WordsDatabase = "before";
    main->menuAction(QStringLiteral("mnuMForthWords"))->trigger();
    EXPECT_TRUE(prompter.lastText().startsWith("Can't open file "))
        << qPrintable(prompter.lastText());
    EXPECT_TRUE(prompter.lastText().endsWith("W7731Fig.MDB"));
    // Unlike View database with a faulty file, a missing template leaves the setting as it was.
    EXPECT_EQ(program().settings.WordsDatabase, "before");
}

}  // namespace
