// The compilation report window and the general input box, headless.
#include "core/base/Program.h"
#include "core/compiler/CompileReport.h"
#include "gui/common/InputBox.h"
#include "gui/compiler/ReportWindow.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kel;
using namespace kel::gui;

namespace {

// Drives a ReportWindow inside a QMdiArea and checks what it shows as lines go into the
// CompileReport it was built on. The tests put no line into the window themselves: they call
// ResetReport and AddReportLine on the report, and the window follows by emptying, growing,
// selecting and coming back into view. Callbacks set on the window stand in for the rest of the
// program, such as help, halting the board and the colour dialog. Sizes are mostly compared in
// twips, through the window's own conversion. The InputBox test needs no fixture and works its box
// from a callback handed to Ask.
struct ReportFixture : ::testing::Test {
    Program program;
    CompileReport report;
    QMdiArea area;
    ReportWindow* window = nullptr;

    void SetUp() override {
        program.derived.WindowsFolder = test::TestHome();
        // A fixed size gives the width shares and the nine-tenths height limit something known to
        // be measured against; the tests with 60 and 80 lines rely on the area being too low to
        // hold them all.
        area.resize(1000, 700);
        area.show();
        window = new ReportWindow(program, report, &area);
        window->show();
        // Lets the pending show and layout events run, so that a test measures settled geometry.
        QCoreApplication::processEvents();
    }
    // Uses the viewport and not the area itself, because the sub-window's position is relative to
    // the viewport.
    double ClientWidthTwips() const { return window->PixelsToTwipsX(area.viewport()->width()); }
};

}  // namespace

TEST_F(ReportFixture, NamesCaptionAndFixedPitchList) {
    EXPECT_EQ(window->objectName(), QStringLiteral("frmStatus"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Compilation report"));
    QListWidget* list = window->findChild<QListWidget*>("List1");
    // Must be an ASSERT: the next check dereferences the pointer.
    ASSERT_NE(list, nullptr);
    // QFontInfo describes the font the system really picked, where QFont would just repeat what
    // was asked for. A fixed-pitch request answered with a proportional font therefore fails here.
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    for (const char* name : {"mnuPPrint", "mnuPTranscript", "mnuRResume", "mnuPShell", "mnuPExit",
                             "staOCBackground", "staOCText", "mnuWCascade", "mnuWArrangeIcons"})
        EXPECT_NE(window->action(name), nullptr) << name;
    EXPECT_EQ(window->action("mnuPPrint")->text(), QStringLiteral("&Print compilation report"));
    EXPECT_EQ(window->action("mnuPPrint")->shortcut(), QKeySequence("Ctrl+P"));
    // Printing is not wired here: its item stays disabled until a command is set.
    EXPECT_FALSE(window->action("mnuPPrint")->isEnabled());
    bool printed = false;
    window->SetCommand("mnuPPrint", [&] { printed = true; });
    EXPECT_TRUE(window->action("mnuPPrint")->isEnabled());
    window->action("mnuPPrint")->trigger();
    EXPECT_TRUE(printed);
}

// The report window's menus in the order shown: objectName, caption and
// shortcut of every item; a sub-menu's items follow indented by two blanks.
TEST_F(ReportFixture, MenusListTheirItemsInOrder) {
    QStringList rows;
    for (QAction* top : window->menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        rows << top->text();
        for (QAction* a : top->menu()->actions()) {
            // A sub-menu gives a caption row ending in " >" and then one row for each of its
            // items. The walk goes no deeper than this level.
            if (a->menu()) {
                // The sub-menu has no name of its own worth checking.
                rows << QStringLiteral("  ") + a->text() + QStringLiteral(" >");
                for (QAction* b : a->menu()->actions())
                    rows << QStringLiteral("    ") + b->objectName() + QLatin1Char('|') +
                                b->text() + QLatin1Char('|') + b->shortcut().toString();
                // Without this the sub-menu's own action would get a second row, in the form of a
                // plain item.
                continue;
            }
            // The bars stay even when a part is empty, so an item without a shortcut ends in one,
            // as in "mnuPTranscript|Show &transcript|".
            rows << QStringLiteral("  ") + a->objectName() + QLatin1Char('|') + a->text() +
                        QLatin1Char('|') + a->shortcut().toString();
        }
    }
    const QStringList expected{"&Print",
                               "  mnuPPrint|&Print compilation report|Ctrl+P",
                               "  mnuPTranscript|Show &transcript|",
                               "  mnuPShell|&DOS window|Ctrl+D",
                               "  mnuPExit|E&xit|Ctrl+X",
                               "&Options",
                               "  Report &Colors >",
                               "    staOCBackground|&Background|",
                               "    staOCText|&Text|",
                               "&Compile",
                               "  mnuRResume|&Resume|",
                               "&Window",
                               "  mnuWCascade|&Cascade source|Ctrl+Y",
                               "  mnuWArrangeIcons|&Arrange icons|"};
    // Comparing the whole list catches a missing, extra or moved item as well as a changed
    // caption. A separator would add a row "  ||", so the expected menus have none.
    EXPECT_EQ(rows, expected);
}

TEST_F(ReportFixture, ResetPlacesAndEmptiesAddGrowsAndSelects) {
    // Gives the reset something to remove; on a new report the count of 0 below would prove
    // nothing.
    report.AddReportLine("old line");
    report.ResetReport();
    EXPECT_EQ(window->list()->count(), 0);
    const double client = ClientWidthTwips();
    // The two shares add up to the full width: in a viewport 1000 pixels wide the window starts
    // near 550 and is about 450 wide. A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and
    // the tolerance of 30 is two pixels.
    EXPECT_NEAR(window->PixelsToTwipsX(window->geometry().x()), 0.55 * client, 30);
    EXPECT_NEAR(window->PixelsToTwipsX(window->width()), 0.45 * client, 30);
    // The height shows one row below the menu bar (the 430 twips of a frameless
    // client area would not hold the menu bar here).
    EXPECT_EQ(window->height(), window->ChromeHeight() + window->RowHeight());
    EXPECT_EQ(window->geometry().y(), 0);

    int beeps = 0;
    // Set after the first line and the reset, so the count covers the next line alone.
    window->beepUnlessQuiet = [&] { ++beeps; };
    report.AddReportLine("  MAIN.KEL - line 1: FILE UTILS.KEL INCLUDED  ");
    ASSERT_EQ(window->list()->count(), 1);
    // The blanks around the line are trimmed; those inside it stay.
    EXPECT_EQ(window->list()->item(0)->text(),
              QStringLiteral("MAIN.KEL - line 1: FILE UTILS.KEL INCLUDED"));
    EXPECT_EQ(window->list()->currentRow(), 0);
    EXPECT_EQ(beeps, 1);
    // Right edge 20 twips from the client area's.
    const double right = window->PixelsToTwipsX(window->geometry().right() + 1);
    // QRect::right() is x + width - 1, hence the 1 added above: a window at 550 that is 430 wide
    // has right() 979 and its edge at 980.
    EXPECT_NEAR(right, client - 20, 30);

    // A long line widens the window to hold it.
    const QString longLine(150, QLatin1Char('W'));
    report.AddReportLine(longLine);
    // Measured with the list's own font, so the check holds whatever font the machine supplies.
    const double textTwips =
        window->PixelsToTwipsX(window->list()->fontMetrics().horizontalAdvance(longLine));
    EXPECT_GE(window->PixelsToTwipsX(window->width()) + 30, textTwips + 1250);
    EXPECT_EQ(window->list()->currentRow(), 1);
}

// Whether row `row` of the list lies wholly inside what the list shows.
static bool RowFullyVisible(QListWidget* list, int row) {
    // visualItemRect is in viewport coordinates, so it is compared with the viewport's rectangle
    // and not the list's. The isEmpty test rejects an item that has no area on screen.
    const QRect item = list->visualItemRect(list->item(row));
    return !item.isEmpty() && list->viewport()->rect().contains(item);
}

// Every line of a short report is readable at once: an error that comes
// with a NOT UNIQUE line in the same answer is not hidden under it, and the
// menu bar keeps its three menus instead of folding them into a chevron.
TEST_F(ReportFixture, EveryLineOfAShortReportIsFullyVisible) {
    // Each count starts from an emptied report, so the window has to reach the right height from
    // its smallest size every time. With one line, that line is the FINISHED one.
    for (int lines = 1; lines <= 8; ++lines) {
        SCOPED_TRACE(lines);
        report.ResetReport();
        for (int i = 1; i <= lines; ++i)
            report.AddReportLine(i == lines
                                     ? QStringLiteral("FINISHED at D99D")
                                     : QStringLiteral("MAIN.KEL - line %1: DUP NOT UNIQUE").arg(i));
        QCoreApplication::processEvents();
        for (int row = 0; row < lines; ++row)
            EXPECT_TRUE(RowFullyVisible(window->list(), row)) << row;
        // QMenuBar keeps its overflow button under this object name. The button may exist and be
        // hidden, so both no button and an invisible one pass.
        auto* chevron = window->menuBar()->findChild<QWidget*>("qt_menubar_ext_button");
        EXPECT_TRUE(chevron == nullptr || !chevron->isVisible());
        // Also catches a menu cut off at the bar's edge while no chevron is shown.
        for (QAction* menu : window->menuBar()->actions())
            EXPECT_TRUE(window->menuBar()->rect().contains(window->menuBar()->actionGeometry(menu)))
                << menu->text().toStdString();
    }
}

// A report longer than nine tenths of the main window scrolls: the newest
// line is the one in full sight.
TEST_F(ReportFixture, ALongReportShowsItsLastLine) {
    report.ResetReport();
    for (int i = 1; i <= 60; ++i) report.AddReportLine(QStringLiteral("line %1").arg(i));
    QCoreApplication::processEvents();
    EXPECT_TRUE(RowFullyVisible(window->list(), 59));
    // Shows that the list scrolled, instead of the window growing to hold all 60 rows.
    EXPECT_FALSE(RowFullyVisible(window->list(), 0));
    EXPECT_LE(window->geometry().bottom(), area.viewport()->height());
}

TEST_F(ReportFixture, StopsGrowingAtNineTenthsOfTheClientHeight) {
    report.ResetReport();
    const double clientHeight = window->PixelsToTwipsY(area.viewport()->height());
    for (int i = 0; i < 80; ++i) report.AddReportLine(QStringLiteral("line %1").arg(i));
    const double height = window->PixelsToTwipsY(window->height());
    // Together with the next check this sets a band: a client height of 10000 twips allows from
    // 8970 up to, but not including, 9270. The lower bound is needed because a window that stopped
    // growing far too early would pass this one.
    EXPECT_LT(height, 0.9 * clientHeight + 240 + 30);
    EXPECT_GE(height, 0.9 * clientHeight - 30);
    EXPECT_EQ(window->ScrollbarAllowance(), 300);
    // Lines that come after the growth has stopped are still kept, and the selection still moves
    // to the newest.
    EXPECT_EQ(window->list()->count(), 80);
    EXPECT_EQ(window->list()->currentRow(), 79);
}

TEST_F(ReportFixture, KeysReachHelpHaltAndTheEditor) {
    QString topic;
    int halts = 0, tabs = 0;
    // The three callbacks record instead of acting. The keys below go to the list and not to the
    // window, so the window has to catch them from its child, including Tab, which Qt would
    // otherwise use to move the focus.
    window->contextHelp = [&](const QString& t) { topic = t; };
    window->haltBoard = [&] { ++halts; };
    window->focusCurrentEditor = [&] { ++tabs; };
    QTest::keyClick(window->list(), Qt::Key_F1);
    QTest::keyClick(window->list(), Qt::Key_F2);
    QTest::keyClick(window->list(), Qt::Key_Tab);
    EXPECT_EQ(topic, QStringLiteral("compilationreportwindow"));
    EXPECT_EQ(halts, 1);
    EXPECT_EQ(tabs, 1);
}

TEST_F(ReportFixture, ReportColoursAreChosenStoredAndApplied) {
    QString askedTitle;
    // Takes the place of the colour dialog. The second argument is ignored; the title shows which
    // of the two colours was asked for.
    window->chooseColour = [&](const QString& title, const QColor&) {
        askedTitle = title;
        return QColor(10, 20, 30);
    };
    // One trigger runs the whole path: the callback's colour goes into the settings as three
    // decimal strings, onto the list's palette and out to the settings file.
    window->action("staOCBackground")->trigger();
    EXPECT_EQ(askedTitle, QStringLiteral("Report background color"));
    EXPECT_EQ(program.settings.ReportBackground.red, QStringLiteral("10"));
    EXPECT_EQ(program.settings.ReportBackground.green, QStringLiteral("20"));
    EXPECT_EQ(program.settings.ReportBackground.blue, QStringLiteral("30"));
    // Base is the palette role an item view paints its background with.
    EXPECT_EQ(window->list()->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_FALSE(test::ReadFileBytes(program.SettingsFilePath()).isEmpty());

    window->chooseColour = [&](const QString& title, const QColor&) {
        askedTitle = title;
        // A default-built QColor is invalid, which is also what QColorDialog returns when the user
        // cancels.
        return QColor();  // cancelled
    };
    window->action("staOCText")->trigger();
    EXPECT_EQ(askedTitle, QStringLiteral("Report foreground color"));
    EXPECT_EQ(program.settings.ReportForeground.red, QStringLiteral("0"));
}

TEST(InputBox, OkEnterAndCloseAnswer) {
    struct Case {
        // Plays the user while the box is open; `expected` is what Ask then returns. The OK button
        // and Return both give the text in the field, while closing the box gives an empty string
        // whatever the field holds.
        std::function<void(InputBox&)> act;
        const char* expected;
    };
    const Case cases[] = {
        {[](InputBox& box) {
             box.text()->setText("/srv/lib");
             box.okButton()->click();
         },
         "/srv/lib"},
        {[](InputBox& box) {
             // The field opens holding "initial", which must go first for the answer to be just
             // the typed text.
             box.text()->clear();
             QTest::keyClicks(box.text(), "typed");
             QTest::keyClick(box.text(), Qt::Key_Return);
         },
         "typed"},
        {[](InputBox& box) {
             box.text()->setText("ignored");
             box.close();
         },
         ""},
    };
    for (const Case& c : cases) {
        QString seenTitle, seenPrompt, seenInitial;
        const QString answer =
            InputBox::Ask(nullptr, "Add or display paths", "the prompt", "initial", [&] {
                InputBox* box = nullptr;
                // Ask makes the box itself and returns only its answer, so the callback has to
                // find it among the top-level widgets. The visibility test passes over a hidden
                // box of the same name. The cast relies on the object name alone.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == "frmInputBox" && w->isVisible())
                        box = static_cast<InputBox*>(w);
                // A failure here leaves only the lambda, not the test, so the comparisons after
                // Ask still run.
                ASSERT_NE(box, nullptr);
                // Copied out while the box is open, since the pointer is not used once Ask has
                // returned.
                seenTitle = box->windowTitle();
                seenPrompt = box->prompt()->text();
                seenInitial = box->text()->text();
                c.act(*box);
            });
        EXPECT_EQ(answer, QString::fromLatin1(c.expected));
        EXPECT_EQ(seenTitle, QStringLiteral("Add or display paths"));
        EXPECT_EQ(seenPrompt, QStringLiteral("the prompt"));
        EXPECT_EQ(seenInitial, QStringLiteral("initial"));
    }
}

TEST_F(ReportFixture, AClosedReportWindowComesBackWithTheNextReport) {
    // Closing must hide the window and not delete it: the test goes on using the same pointer, and
    // the report has to be able to show it again.
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    report.ResetReport();
    EXPECT_TRUE(window->isVisible());
    window->close();
    // Adding a line is enough to bring the window back, without a reset first.
    report.AddReportLine("line");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->list()->count(), 1);
}
