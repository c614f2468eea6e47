// Context help by board family, the help pages' addresses and the on-line
// commands with their question and configurable address.
#include "core/base/IniFile.h"
#include "core/base/Program.h"
#include "core/help/HelpDesk.h"
#include "core/help/HelpPages.h"
#include "core/help/WebAddresses.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kel;

namespace {

// Runs the help desk against a throw-away folder and checks which page, web address or question a
// command leads to. The fixture replaces the desk's two ways out, the help window and the shell,
// with callbacks that count and record, while a recording prompter takes the boxes. A test sets
// the computer type or stores a web address, calls the desk, then reads BrowserURL,
// browsersCreated, opened and prompter.boxes.
class HelpDeskTest : public ::testing::Test {
protected:
    QTemporaryDir dir{test::TestHome() + "case-XXXXXX"};
    test::RecordingPrompter prompter;
    Program program;
    // Built from program, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    HelpDesk desk{program};
    int browsersCreated = 0;
    QStringList opened;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // WindowsFolder ends in a slash and ProgramFolder does not, because the help pages begin
        // with one: the latter joins to ".../program/website/whatsnew.htm".
        program.derived.WindowsFolder = dir.path() + "/";
        program.derived.ProgramFolder = dir.path() + "/program";
        program.prompter = &prompter;
        desk.recreateBrowser = [this] { ++browsersCreated; };
        desk.shellOpen = [this](const QString& target) { opened << target; };
    }

    // Loads the file before saving, so that entries already there survive. The desk has to read
    // the address when a command runs, since one test changes it between calls on the same desk.
    void SetWebsite(const QString& address) {
        IniFile ini;
        ini.Load(program.SettingsFilePath());
        ini.SetValue(kWebAddressesSection, kWebsiteKey, address);
        ASSERT_TRUE(ini.Save(program.SettingsFilePath()));
    }
};

}  // namespace

// The page is the board's chapter, a "#" and the topic, so an empty topic leaves a bare "#" at the
// end. A type without a chapter gives an empty string.
TEST(ContextHelpPage, EachBoardFamilyHasItsChapterAndTheTerminalNone) {
    struct Case {
        const char* computerType;
        const char* topic;
        const char* page;
    } cases[] = {
        {"4810ANS", "editorwindow", "/website/man4810f/ch5.htm#editorwindow"},
        {"4810Fig", "promfileupload", "/website/man4810f/ch5.htm#promfileupload"},
        {"4810ANS", "", "/website/man4810f/ch5.htm#"},
        {"7731Fig", "definitions", "/website/man7731/ch4kelpc.htm#definitions"},
        {"7731Fig", "", "/website/man7731/ch4kelpc.htm#"},
        {"Terminal", "interactivewindow", ""},
        {"", "editorwindow", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContextHelpPage(c.computerType, c.topic), QString(c.page))
            << c.computerType << " " << c.topic;
}

TEST(BrowserUrl, TheAnchorIsTheFragmentAndFoldersKeepTheirNames) {
    // The folder name has a "#" of its own: cutting the address at its first "#" would give the
    // file "/opt/kel " and a wrong fragment.
    const QUrl url = BrowserUrlToUrl("/opt/kel #2/data/website/man7731/ch4kelpc.htm#definitions");
    EXPECT_EQ(url.toLocalFile(), "/opt/kel #2/data/website/man7731/ch4kelpc.htm");
    EXPECT_EQ(url.fragment(), "definitions");

    // QUrl tells an empty fragment from none, so a trailing "#" keeps hasFragment() true.
    const QUrl top = BrowserUrlToUrl("/p/website/man4810f/ch5.htm#");
    EXPECT_EQ(top.toLocalFile(), "/p/website/man4810f/ch5.htm");
    EXPECT_TRUE(top.hasFragment());
    EXPECT_TRUE(top.fragment().isEmpty());

    const QUrl plain = BrowserUrlToUrl("/p/website/front.htm");
    EXPECT_FALSE(plain.hasFragment());
    EXPECT_EQ(plain.toLocalFile(), "/p/website/front.htm");
}

TEST_F(HelpDeskTest, WordsWindowTopicOfAKel7731OpensTheDefinitionsAnchor) {
    program.settings.ComputerType = "7731Fig";
    desk.ContextHelp(HelpTopic::WordsWindow);
    EXPECT_EQ(desk.BrowserURL,
              program.derived.ProgramFolder + "/website/man7731/ch4kelpc.htm#definitions");
    EXPECT_EQ(browsersCreated, 1);
}

TEST_F(HelpDeskTest, EmptyTopicOfAKel4810OpensTheChapterAtItsTop) {
    program.settings.ComputerType = "4810ANS";
    desk.ContextHelp("");
    EXPECT_EQ(desk.BrowserURL, program.derived.ProgramFolder + "/website/man4810f/ch5.htm#");
    EXPECT_EQ(browsersCreated, 1);
}

TEST_F(HelpDeskTest, TheTerminalTypeGetsNoHelpWindow) {
    program.settings.ComputerType = "Terminal";
    // A marker rather than an empty string, so that storing an empty page would show as a change
    // too.
    desk.BrowserURL = "unchanged";
    desk.ContextHelp(HelpTopic::InteractiveWindow);
    desk.ContextHelp("");
    EXPECT_EQ(desk.BrowserURL, "unchanged");
    EXPECT_EQ(browsersCreated, 0);
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(HelpDeskTest, EachPageRequestCreatesTheWindowAgainWithTheNewPage) {
    desk.ShowHelpPage(kManual4810Contents);
    desk.ShowHelpPage(kLatestInformationPage);
    EXPECT_EQ(browsersCreated, 2);
    EXPECT_EQ(desk.BrowserURL, program.derived.ProgramFolder + "/website/whatsnew.htm");
}

TEST_F(HelpDeskTest, CancelInTheOnlineQuestionOpensNothing) {
    SetWebsite("https://kel.example.org");
    prompter.answers = {PromptAnswer::Cancel, PromptAnswer::Cancel};
    desk.OpenLiveWebsite();
    desk.OpenPricesAndOrdering();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].title, "KEL live website");
    EXPECT_EQ(prompter.boxes[1].title, "Live prices & ordering");
    for (const auto& box : prompter.boxes) {
        EXPECT_EQ(box.text, "Make sure you are on line, then click OK");
        EXPECT_EQ(box.buttons, PromptButtons::OkCancel);
    }
}

TEST_F(HelpDeskTest, OkOpensTheSiteAndTheOrderingPageOnTheConfiguredBase) {
    // The spaces around the address are dropped, and its final slash is not doubled when the
    // ordering path is joined on.
    SetWebsite("  https://kel.example.org/  ");
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    desk.OpenLiveWebsite();
    desk.OpenPricesAndOrdering();
    EXPECT_EQ(opened, (QStringList{"https://kel.example.org/",
                                   "https://kel.example.org/orderingmc4/system/index.html"}));
}

TEST_F(HelpDeskTest, NoAddressOrNoWebAddressIsExplainedAndNothingOpens) {
    for (const QString& setting : {QString(), QString("file:///bin/sh"), QString("kel site")}) {
        // Boxes pile up in the prompter: without clearing, the second round would count four
        // instead of two. opened is left alone, since it has to stay empty through all rounds.
        prompter.Clear();
        SetWebsite(setting);
        desk.OpenLiveWebsite();
        desk.OpenPricesAndOrdering();
        EXPECT_TRUE(opened.isEmpty()) << setting.toStdString();
        ASSERT_EQ(prompter.boxes.size(), 2) << setting.toStdString();
        for (const auto& box : prompter.boxes) {
            EXPECT_EQ(box.buttons, PromptButtons::Ok);
            EXPECT_TRUE(box.text.contains("[Web addresses]")) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(program.SettingsFilePath()));
            // Any text contains the empty string, so the check would prove nothing for the first
            // setting.
            if (!setting.isEmpty()) {
                EXPECT_TRUE(box.text.contains(setting));
            }
        }
    }
}
