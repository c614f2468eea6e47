// The help window and the Manual and Help menus, on the manual pages of
// data/website, with F1 in the working windows.
#include "core/base/IniFile.h"
#include "core/help/WebAddresses.h"
#include "gui/app/CompilerHub.h"
#include "gui/compiler/ReportWindow.h"
#include "gui/help/BrowserWindow.h"
#include "gui/app/HelpHub.h"
#include "gui/link/ConnectionDialogs.h"
#include "gui/link/LinkHub.h"
#include "core/words/TemplateSource.h"
#include "gui/words/WordsHub.h"
#include "gui/words/WordsWindow.h"
#include "support/EditorFixture.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

using namespace kel;

namespace {

// Receives what the system's "open" action is given for web addresses.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Addresses in order of arrival. The test compares the whole list, so an open that came too
    // early or twice would show up.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this through the meta-object system by the name given to
    // setUrlHandler, so it has to stay a slot called "open" that takes one QUrl.
    void open(const QUrl& url) { urls << url; }
};

// Points the program folder at the source data, so the pages opened here are the real manual pages
// and their anchors count too.
class BrowserTest : public test::EditorFixture {
protected:
    // Borrowed from the main window in SetUp and not deleted here.
    gui::HelpHub* hub = nullptr;

    // The base SetUp has to run first, because the main window is dereferenced right after it.
    void SetUp() override {
        EditorFixture::SetUp();
        hub = &gui::HelpHub::Of(*main);
        program().derived.ProgramFolder = QStringLiteral(KELPC_SOURCE_DATA);
    }

    // findChildren goes through the whole object tree below the main window, so a replaced window
    // counts for as long as it still exists. That is why Flush comes before the search.
    QList<gui::BrowserWindow*> Browsers() {
        Flush();
        return main->findChildren<gui::BrowserWindow*>();
    }
    // Uses EXPECT because a function that returns a value cannot use ASSERT. With no window it
    // records a failure and gives null; with two it records a failure and gives the first.
    gui::BrowserWindow* OnlyBrowser() {
        const auto all = Browsers();
        EXPECT_EQ(all.size(), 1);
        return all.isEmpty() ? nullptr : all.first();
    }
    // Triggering a disabled action does nothing, so the enabled state is checked first and the
    // failure names the item. A failed ASSERT leaves this helper only; the calling test runs on.
    void MainItem(const char* name) {
        QAction* item = main->menuAction(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
};

}  // namespace

TEST_F(BrowserTest, DevelopmentSystemHelpWithAKel4810OpensChapterFiveAtItsTop) {
    // The type decides which manual is opened, so it is set before the item is triggered.
    program().settings.ComputerType = "4810ANS";
    MainItem("mnuOnScreen");
    // The menu item has no topic, so the address ends in a bare "#". The file path compared below
    // has no "#", because toLocalFile leaves the fragment out.
    EXPECT_EQ(hub->desk().BrowserURL,
              QStringLiteral(KELPC_SOURCE_DATA) + "/website/man4810f/ch5.htm#");
    gui::BrowserWindow* w = OnlyBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->browser()->source().toLocalFile(),
              QStringLiteral(KELPC_SOURCE_DATA) + "/website/man4810f/ch5.htm");
    EXPECT_EQ(w->windowTitle(), "KEL-PC for Windows help");
    EXPECT_TRUE(w->browser()->toPlainText().contains("editor window", Qt::CaseInsensitive));
    EXPECT_EQ(w->browser()->verticalScrollBar()->value(), 0);
}

TEST_F(BrowserTest, F1InAnEditorOfAKel7731OpensItsTopicAndASecondTopicReplacesThePage) {
    program().settings.ComputerType = "7731Fig";
    gui::EditorWindow* editor = NewWindow();
    Key(editor, Qt::Key_F1);
    gui::BrowserWindow* first = OnlyBrowser();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->browser()->source().fileName(), "ch4kelpc.htm");
    EXPECT_EQ(first->browser()->source().fragment(), "editorwindow");
    // A QPointer turns null when its object is destroyed. The test can therefore tell a replaced
    // window from a reused one without touching a dangling pointer.
    QPointer<gui::BrowserWindow> old = first;

    gui::ReportWindow* report = gui::CompilerHub::Of(*main).EnsureReportWindow();
    ASSERT_NE(report, nullptr);
    QWidget* list = report->findChild<QWidget*>("List1");
    ASSERT_NE(list, nullptr);
    // The key goes to the list inside the report, not to the report window, so F1 has to work from
    // an inner control as well.
    QTest::keyClick(list, Qt::Key_F1);
    gui::BrowserWindow* second = OnlyBrowser();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(second->browser()->source().fragment(), "compilationreportwindow");
    EXPECT_EQ(hub->desk().BrowserURL, QStringLiteral(KELPC_SOURCE_DATA) +
                                          "/website/man7731/ch4kelpc.htm#compilationreportwindow");
}

TEST_F(BrowserTest, ManualItemsOpenTheirPagesPlacedInTheMainWindow) {
    const struct {
        const char* item;
        const char* file;
    } items[] = {
        {"mnuM4810", "/website/man4810f/ch0contents.htm"},
        {"mnuM7731", "/website/man7731/ch0contents.htm"},
        {"mnuMReadme", "/website/whatsnew.htm"},
        {"mnuWebsiteL", "/website/front.htm"},
    };
    // The passes share one main window, so OnlyBrowser also proves that the window of the item
    // before is gone.
    for (const auto& i : items) {
        MainItem(i.item);
        gui::BrowserWindow* w = OnlyBrowser();
        ASSERT_NE(w, nullptr) << i.item;
        EXPECT_EQ(w->browser()->source().toLocalFile(),
                  QStringLiteral(KELPC_SOURCE_DATA) + QString::fromLatin1(i.file));
        // A missing page is reported in the window's own text, so the right address alone does not
        // prove that the page was found.
        EXPECT_FALSE(w->browser()->toPlainText().contains("Page not found")) << i.item;
        const QRect g = w->geometry();
        // Position and size are shares of the main window, each rounded by itself. A main window
        // of 1000 by 800 gives x 180, y 8, width 810 and height 560.
        EXPECT_EQ(g, QRect(qRound(main->width() * 0.18), qRound(main->height() * 0.01),
                           qRound(main->width() * 0.81), qRound(main->height() * 0.70)));
    }
    // The editor windows' items do the same.
    gui::EditorWindow* editor = NewWindow();
    // Same item name, but looked up in the editor window's own menu instead of the main window's.
    editor->action("mnuM7731")->trigger();
    EXPECT_EQ(OnlyBrowser()->browser()->source().toLocalFile(),
              QStringLiteral(KELPC_SOURCE_DATA) + "/website/man7731/ch0contents.htm");
}

TEST_F(BrowserTest, TheCaptionSaysWorkingUntilTheTimerSeesThePageLoaded) {
    hub->desk().BrowserURL = QStringLiteral(KELPC_SOURCE_DATA) + "/website/front.htm";
    gui::BrowserWindow window(main.get(), hub->desk().BrowserURL);
    EXPECT_TRUE(window.timer()->isActive());
    EXPECT_EQ(window.timer()->interval(), 5);
    // Called by hand instead of waiting out the 5 ms interval, so the result does not depend on
    // when the timer fires.
    window.Tick();
    EXPECT_FALSE(window.timer()->isActive());
    EXPECT_EQ(window.windowTitle(), "KEL-PC for Windows help");

    // With no address there is no page to wait for: the timer stays off and the caption keeps its
    // first text.
    gui::BrowserWindow empty(main.get(), QString());
    EXPECT_FALSE(empty.timer()->isActive());
    EXPECT_EQ(empty.windowTitle(), "Working...");
}

TEST_F(BrowserTest, APageMissingOnDiskIsReportedInsideTheWindow) {
    // Nothing here creates this folder, so the page cannot be found below it.
    program().derived.ProgramFolder = home.path() + "/empty";
    MainItem("mnuMReadme");
    gui::BrowserWindow* w = OnlyBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->browser()->toPlainText().contains("Page not found"));
    EXPECT_TRUE(w->browser()->toPlainText().contains("whatsnew.htm"));
    // The failure is shown as page text; the user gets no message box to close.
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(BrowserTest, F1InTheDelayDialogOpensTheIntercharacterTopic) {
    program().settings.ComputerType = "4810ANS";
    main->linkHub()->dialogs().ShowDelayDialog();
    QWidget* dialog = main->findChild<QWidget*>("frmDelay");
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_F1);
    gui::BrowserWindow* w = OnlyBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->browser()->source().fileName(), "ch5.htm");
    // The address carries the topic's anchor, so the chapter opens at the delay section and not at
    // its top.
    EXPECT_EQ(w->browser()->source().fragment(), "intercharacter");
}

TEST_F(BrowserTest, F1InTheWordsWindowOfAKel7731OpensTheDefinitions) {
    program().settings.ComputerType = "7731Fig";
    const QString database = home.path() + "/W7731FIG.MDB";
    QString error;
    // The database is written and named in the settings before the window is created. A failure to
    // write it stops the test here, with the reason in the message.
    ASSERT_TRUE(WriteTemplateDatabase(database, {{"DUP", "copy"}, {"SWAP", "swap"}}, {}, &error))
        << error.toStdString();
    program().settings.WordsDatabase = database;
    gui::WordsWindow* words = gui::WordsHub::Install(*main).CreateWordsWindow();
    // If no window comes back, the failure prints the texts of the message boxes, which may say
    // why.
    ASSERT_NE(words, nullptr) << prompter.texts().join('|').toStdString();
    // The list and each of the three text boxes.
    for (const char* control : {"lstWords", "txtWords", "txtFile", "txtReferences"}) {
        QWidget* w = words->findChild<QWidget*>(control);
        ASSERT_NE(w, nullptr) << control;
        QTest::keyClick(w, Qt::Key_F1);
        // Expects one window after each of the four key presses, so every press replaces the help
        // window instead of adding another.
        gui::BrowserWindow* help = OnlyBrowser();
        ASSERT_NE(help, nullptr) << control;
        EXPECT_EQ(help->browser()->source().toLocalFile(),
                  QStringLiteral(KELPC_SOURCE_DATA) + "/website/man7731/ch4kelpc.htm");
        EXPECT_EQ(help->browser()->source().fragment(), "definitions");
    }
    EXPECT_TRUE(hub->desk().BrowserURL.endsWith("/website/man7731/ch4kelpc.htm#definitions"));
}

TEST_F(BrowserTest, TheTerminalTypeOpensNoHelp) {
    program().settings.ComputerType = "Terminal";
    // MainItem also requires the item to be enabled, so for a terminal the command can be chosen
    // and does nothing. F1 in an editor is the second way in and must end the same.
    MainItem("mnuOnScreen");
    Key(NewWindow(), Qt::Key_F1);
    EXPECT_TRUE(Browsers().isEmpty());
}

TEST_F(BrowserTest, TheLiveWebsiteOpensInTheWebBrowserOnlyAfterOk) {
    IniFile ini;
    ini.SetValue(kWebAddressesSection, kWebsiteKey, "https://kel.example.org");
    // The address is put in the settings file, so the menu command has to pick it up from there.
    ASSERT_TRUE(ini.Save(program().SettingsFilePath()));
    UrlRecorder recorder;
    // The handler holds for the whole process. While it is set, https addresses go to the recorder
    // and no real web browser starts.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    // One answer for each of the three triggers below, in order: the first is refused, the next
    // two are accepted. Two addresses are therefore expected from three triggers.
    prompter.answers = {PromptAnswer::Cancel, PromptAnswer::Ok, PromptAnswer::Ok};
    MainItem("mnuWebsiteR");
    EXPECT_TRUE(recorder.urls.isEmpty());
    MainItem("mnuWebsiteR");
    MainItem("mnuPrices");
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(recorder.urls,
              (QList<QUrl>{QUrl("https://kel.example.org"),
                           QUrl("https://kel.example.org/orderingmc4/system/index.html")}));
    EXPECT_TRUE(Browsers().isEmpty());
}

#include "help_browser_test.moc"
