// The words window on a real database made by a real build: the list and
// its markers, the at-or-after seek on the cut word, the reference texts,
// File it and Print of the words report, Suggest with its view, Print and
// OK, the keys, the layout, and the two modes.
#include "core/base/FileResolver.h"
#include "core/compiler/SourceText.h"
#include "core/words/DatabasePaths.h"
#include "core/words/TemplateSource.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsList.h"
#include "core/words/WordsReport.h"
#include "core/words/WordsWindowLayout.h"
#include "gui/common/DisplayFont.h"
#include "gui/common/SettingsColour.h"
#include "gui/editor/PrintService.h"
#include "gui/words/WordsHub.h"
#include "gui/words/WordsWindow.h"
#include "support/EditorFixture.h"
#include "support/PdfText.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kel;
using namespace kel::test;

namespace {

// 79 hyphens, the line the words report draws between its entries. The File it test finds entries
// by it: a line that isn't empty directly below a rule is an entry's heading.
const QString kRule = QString(79, QLatin1Char('-'));
// The time BuildAndShow gives to the window's clock. A report made at it carries the stamp "03 Mar
// 05  09:07", so that text can be compared exactly.
const QDateTime kWhen(QDate(2005, 3, 3), QTime(9, 7));

// SetUp lays down a ROM template and BuildAndShow compiles a small program against it, so the
// tests read a database that the build wrote, not one filled by hand. They then drive the window
// through its child widgets, found by object name, and through the scripted answers of prompter.
// The expected lists and counts follow from the template and the source text together: a word
// added to either changes several tests.
class WordsViewerTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        program().derived.ProgramFolder = home.path() + QStringLiteral("/program");
        QDir().mkpath(program().derived.ProgramFolder);
        // The same name is passed to DefaultDatabasePathFor below. The two must stay alike, or the
        // template lies under another computer type than the one set here.
        program().settings.ComputerType = QStringLiteral("4810ANS");
        const QString templatePath =
            DefaultDatabasePathFor(program().derived.ProgramFolder, "4810ANS");
        QDir().mkpath(QFileInfo(templatePath).absolutePath());
        QString error;
        // Eight words and one suggestion pair. With the five words the program defines they make
        // the 13 entries of the list. SWAP and ZERO are never used by the program, which gives ROM
        // words without references; the pair "1 +" to "1+" gives the suggestions report something
        // to find.
        ASSERT_TRUE(WriteTemplateDatabase(templatePath,
                                          {{"DUP", "rom DUP"},
                                           {"SWAP", "rom SWAP"},
                                           {"*", "rom *"},
                                           {":", "rom :"},
                                           {";", "rom ;"},
                                           {"(", "comment"},
                                           {"\"x", "string"},
                                           {"ZERO", "last ROM word"}},
                                          {{"1 +", "1+", "one word"}}, &error))
            << qPrintable(error);
        hub = &gui::WordsHub::Of(*main);
    }

    // Builds a program through the words window's own build, which shows
    // the new database in the window at its end.
    gui::WordsWindow* BuildAndShow(bool suggestions) {
        // The reference counts come from this text: SQ is used in CUBE, on the line starting with
        // 5 and on the last line, so 3; DUP in SQ and CUBE, so 2; CUBE once; UNUSED never. The
        // -TWO word is defined before the -ONE word, so that source order and index order differ.
        source = home.path() + QStringLiteral("/PROG.KEL");
        EXPECT_TRUE(WriteFileBytes(source,
                                   ": ABCDEFGHIJK-TWO 2 ;\r\n"
                                   ": ABCDEFGHIJK-ONE 1 ;\r\n"
                                   ": SQ DUP * ;\r\n"
                                   ": CUBE DUP SQ * ;\r\n"
                                   "VARIABLE UNUSED\r\n"
                                   "5 SQ CUBE 1 + ABCDEFGHIJK-TWO ABCDEFGHIJK-ONE\r\n"
                                   "SQ\r\n"));
        BuildRequest request;
        request.sourcePath = source;
        request.suggestionsWanted = suggestions;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a failed build the code runs on and may return null, so callers check the pointer
        // first.
        EXPECT_EQ(hub->build().Run(request), BuildOutcome::Finished);
        Flush();
        gui::WordsWindow* w = hub->window();
        // Set after the build, so the fixed time holds for the reports the window makes from here
        // on.
        if (w) w->clock = [] { return kWhen; };
        return w;
    }

    // Compares the whole entry, padding and marker included, and gives -1 when there is none.
    // Start from the row after a hit to find a second entry with the same text. Click takes the
    // row unchecked, so an entry must be spelled exactly.
    static int RowOf(gui::WordsWindow* w, const QString& entry, int from = 0) {
        for (int i = from; i < w->list()->count(); ++i)
            if (w->list()->item(i)->text() == entry) return i;
        return -1;
    }
    // Looks for a single-line box first, then for a multi-line one. A name that fits neither gives
    // an empty string, which looks the same as an empty box.
    static QString Text(gui::WordsWindow* w, const char* name) {
        if (auto* line = w->findChild<QLineEdit*>(name)) return line->text();
        if (auto* box = w->findChild<QPlainTextEdit*>(name)) return box->toPlainText();
        return {};
    }
    // Null when the window has no button of that name; the tests use the result directly.
    static QPushButton* Button(gui::WordsWindow* w, const char* name) {
        return w->findChild<QPushButton*>(name);
    }
    // Clicks a list entry as the user does.
    static void Click(gui::WordsWindow* w, int row) {
        // The scroll has to come before the rectangle is taken: visualItemRect is in viewport
        // coordinates, which move with the scroll. The click goes to the viewport, since that is
        // the widget that receives the mouse in a Qt item view.
        QListWidget* list = w->list();
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Turns the window's printer into a PDF file whose text can be read back. Call it before
    // pressing a print button; the path stays in pdf for the checks that follow.
    void UsePdf(gui::WordsWindow* w) {
        pdf = pdfDir.filePath("words.pdf");
        QPrinter& printer = gui::PrintService::For(w).Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    QString PrintTxt() const { return program().derived.ProgramFolder + "/PRINT.TXT"; }
    Program& program() const { return main->program(); }

    gui::WordsHub* hub = nullptr;
    // Empty until BuildAndShow has run. The tests take the file caption from it, and the Stop test
    // builds the same file again.
    QString source;
    QTemporaryDir pdfDir;
    QString pdf;
};

TEST_F(WordsViewerTest, ListsEveryRecordWithItsMarkerAndFindsCutWordsByTheirFirstEleven) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    // The marker of a program word that is never referenced. It is control character 31, so it is
    // appended to the literals below instead of being typed in them.
    const QChar never(31);
    QStringList entries;
    for (int i = 0; i < w->list()->count(); ++i) entries << w->list()->item(i)->text();
    // An entry is a blank, the word padded or cut to 11 characters, and for a program word one
    // marker more. Thus " SWAP" with its padding has 12 characters, being a ROM word, and the
    // entry of CUBE has 13. The order is by character code, with ROM and program words mixed.
    EXPECT_EQ(entries,
              QStringList({" \"x         ", " (          ", " *          ", " :          ",
                           " ;          ", " ABCDEFGHIJK|", " ABCDEFGHIJK|", " CUBE       |",
                           " DUP        ", " SQ         |", " SWAP       ",
                           " UNUSED     " + QString(never), " ZERO       "}));
    EXPECT_EQ(w->windowTitle(),
              "Database of definitions in " +
                  ShortenName(program().settings.WordsDatabase.chopped(4) + ".KEL"));

    // Both 15-character words show as their first 11; either entry shows the
    // first of them in index order.
    const int one = RowOf(w, " ABCDEFGHIJK|");
    // If the first search fails, one is -1 and this search starts at row 0 and fails as well, so
    // the check on two covers both.
    const int two = RowOf(w, " ABCDEFGHIJK|", one + 1);
    ASSERT_GE(two, 0);
    // The second entry goes first, so that both clicks move the selection. The row must stay where
    // the user clicked although the word shown belongs to the first of the two records.
    for (int row : {two, one}) {
        Click(w, row);
        EXPECT_EQ(w->list()->currentRow(), row);
        EXPECT_EQ(w->ShownWord(), "ABCDEFGHIJK-ONE");
        EXPECT_EQ(Text(w, "txtWords"), ": ABCDEFGHIJK-ONE 1 ;");
        EXPECT_EQ(Text(w, "txtReferences"), "References: 1");
    }

    // Reference texts and where the word is.
    struct Case {
        QString entry;
        QString references;
        QString file;
    };
    const QString file = "File: " + ShortenName(source);
    const QString rom = "In Forth ROM (or library file if indicated)";
    // Program words name their source file and ROM words get the fixed text. "(" and the string
    // word aren't used by the program either, yet they read "not counted" and not UNREFERENCED,
    // which is kept for words whose uses are counted, such as SWAP.
    const Case cases[] = {
        {" SQ         |", "References: 3", file},
        {" CUBE       |", "References: 1", file},
        {" UNUSED     " + QString(never), "UNREFERENCED", file},
        {" DUP        ", "References: 2", rom},
        {" SWAP       ", "UNREFERENCED", rom},
        {" (          ", "not counted", rom},
        {" \"x         ", "not counted", rom},
    };
    for (const Case& c : cases) {
        Click(w, RowOf(w, c.entry));
        EXPECT_EQ(Text(w, "txtReferences"), c.references) << qPrintable(c.entry);
        EXPECT_EQ(Text(w, "txtFile"), c.file) << qPrintable(c.entry);
    }
    Click(w, RowOf(w, " SWAP       "));
    EXPECT_EQ(Text(w, "txtWords"), "rom SWAP");
}

// The list still offers ZERO when its record is gone. The seek finds nothing at or after it, and
// the window falls back to the last record left, UNUSED, instead of showing an empty word.
TEST_F(WordsViewerTest, TheLastEntryWithNothingAtOrAfterItShowsTheLastRecord) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    const int last = w->list()->count() - 1;
    ASSERT_EQ(w->list()->item(last)->text(), " ZERO       ");
    // The table loses its last record after it was listed (another program,
    // or a build elsewhere, changed the file).
    {
        // A second handle on the same file, in a block of its own so that it is gone before the
        // click.
        WordsDatabase other;
        ASSERT_TRUE(other.Open(program().settings.WordsDatabase));
        // Delete works on the record the seek has reached, so the match is asserted before it.
        ASSERT_TRUE(other.Rom().SeekEqual("ZERO"));
        ASSERT_FALSE(other.Rom().NoMatch());
        ASSERT_TRUE(other.Rom().Delete());
    }
    Click(w, last);
    EXPECT_EQ(w->ShownWord(), "UNUSED");
    EXPECT_EQ(Text(w, "txtReferences"), "UNREFERENCED");
}

TEST_F(WordsViewerTest, KeysMoveSearchAndCopyTheWholeWord) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    QListWidget* list = w->list();
    list->setFocus();
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(w->ShownWord(), "ZERO");
    // Home goes to row 0, the string word, and Down to row 1, which is "(".
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(w->ShownWord(), "(");
    // A letter typed selects the first word starting with it.
    QTest::keyClick(list, Qt::Key_S);
    // SQ comes before SWAP in the list, so S stops there.
    EXPECT_EQ(w->ShownWord(), "SQ");
    QTest::keyClick(list, Qt::Key_A);  // with S: "SA" matches nothing, so "A" alone
    EXPECT_EQ(w->ShownWord(), "ABCDEFGHIJK-ONE");
    // The entry in the list is cut to 11 characters; what is copied must be the full 15-character
    // word of the record.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "ABCDEFGHIJK-ONE");
    // F1 asks for the definitions topic.
    QString topic;
    // Takes the place of the help display, so that the topic asked for can be read here.
    w->contextHelp = [&](const QString& t) { topic = t; };
    QTest::keyClick(list, Qt::Key_F1);
    EXPECT_EQ(topic, "definitions");
}

TEST_F(WordsViewerTest, ControlsFollowTheLayoutTableWhenResized) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    // Smaller and then larger than the first size, so the controls have to shrink as well as grow.
    for (QSize size : {QSize(900, 500), QSize(640, 360), QSize(1200, 700)}) {
        w->resize(size);
        Flush();
        QWidget* body = w->widget();
        const QRect list = w->list()->geometry();
        const QRect text = w->findChild<QPlainTextEdit*>("txtWords")->geometry();
        const QRect file = w->findChild<QLineEdit*>("txtFile")->geometry();
        const QRect suggest = Button(w, "cmdSuggest")->geometry();
        EXPECT_EQ(list.topLeft(), QPoint(0, 0));
        EXPECT_EQ(list.height(), body->height());
        // QRect::right() is the last pixel inside, left + width - 1, hence the + 1 for a neighbour
        // that touches without a gap: a list over pixels 0 to 149 puts the text at 150.
        EXPECT_EQ(text.left(), list.right() + 1);
        EXPECT_EQ(text.right(), body->width() - 1);
        // One pixel is allowed for rounding: in a body 400 high the text may be 359 to 361.
        EXPECT_NEAR(text.height(), 0.9 * body->height(), 1.0);
        EXPECT_EQ(file.top(), text.bottom() + 1);
        EXPECT_EQ(file.left(), text.left());
        EXPECT_EQ(suggest.right(), body->width() - 1);
        EXPECT_EQ(suggest.bottom(), body->height() - 1);
        // The list holds 12 mean characters and 4 cells: a word column of
        // 11 characters and its marker fit.
        const QFontMetrics fm(w->list()->font());
        EXPECT_GE(list.width(), fm.horizontalAdvance(w->list()->item(0)->text()));
    }
}

TEST_F(WordsViewerTest, FileItWritesTheReportAndSaysWhenSuggestionsAreMissing) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    Click(w, RowOf(w, " CUBE       |"));
    const int selected = w->list()->currentRow();
    const QString target = home.path() + "/REPORT.TXT";
    // Drops what was recorded before, so that the box and file counts below belong to this click
    // alone.
    prompter.Clear();
    prompter.files = {target};
    Button(w, "cmdFileIt")->click();
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    const FileChoice& choice = prompter.fileRequests[0];
    EXPECT_EQ(choice.kind, FileChoice::Kind::Save);
    EXPECT_EQ(choice.title, "Save report as file");
    // The name offered is the database path with its last four characters, the dot and extension,
    // replaced by ".TXT".
    EXPECT_EQ(choice.fileName, program().settings.WordsDatabase.chopped(4) + ".TXT");
    EXPECT_EQ(choice.filters, QStringList({"Text files (*.txt)", "All files (*.*)"}));
    // The database was built without suggestions. That doesn't stop the report: the user gets one
    // notice and the file is written all the same.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, MissingSuggestionsMessage());
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);

    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadReportLines(target, lines, &error)) << qPrintable(error);
    EXPECT_TRUE(lines[0].startsWith("ALPHANUMERIC DEFINITIONS IN "));
    // The stamp at column 64, on the next line when the title reaches it.
    EXPECT_TRUE(lines[0].endsWith("03 Mar 05  09:07") ||
                lines[1] == QString(63, ' ') + "03 Mar 05  09:07")
        << qPrintable(lines[0]);
    QStringList heads;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i - 1] == kRule && !lines[i].isEmpty()) heads << lines[i];
    // A ROM word never referenced (SWAP, ZERO) is listed but not reported.
    QStringList words;
    // The name is taken from the first 20 columns, enough for the longest word here, which has 15
    // characters.
    for (const QString& h : heads) words << h.left(20).trimmed();
    // "(" and the string word, whose uses aren't counted, are absent too. UNUSED stays although it
    // has no references, since it is a program word.
    EXPECT_EQ(words, QStringList({"*", ":", ";", "ABCDEFGHIJK-ONE", "ABCDEFGHIJK-TWO", "CUBE",
                                  "DUP", "SQ", "UNUSED"}));
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({kRule, ""}));
    QStringList counts;
    // The blank after the name keeps a longer word with the same beginning out. The count is read
    // from column 66 on.
    for (const QString& h : heads)
        if (h.startsWith("CUBE ") || h.startsWith("DUP ") || h.startsWith("UNUSED "))
            counts << h.mid(65);
    EXPECT_EQ(counts, QStringList({"1 reference", "2 references", "UNREFERENCED"}));
    // The window is as it was: the same word selected and shown.
    EXPECT_EQ(w->list()->currentRow(), selected);
    EXPECT_EQ(w->ShownWord(), "CUBE");
    // While the report is made the window may show its wait label in place of the controls;
    // afterwards they must be back.
    EXPECT_FALSE(Button(w, "cmdPrint")->isHidden());
    EXPECT_TRUE(w->findChild<QLabel*>("lblWait")->isHidden());

    // An existing file: the overwrite question; Cancel leaves it alone.
    ASSERT_TRUE(WriteFileBytes(target, "keep"));
    prompter.Clear();
    prompter.files = {target};
    prompter.answers = {PromptAnswer::Cancel};
    Button(w, "cmdFileIt")->click();
    EXPECT_EQ(ReadFileBytes(target), "keep");
    // One box, the overwrite question. The notice about missing suggestions must not follow when
    // nothing was written.
    EXPECT_EQ(prompter.boxes.size(), 1);

    // Cancel in the dialog: nothing at all.
    prompter.Clear();
    // An empty file name stands for a dialog the user cancelled.
    prompter.files = {QString()};
    Button(w, "cmdFileIt")->click();
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(WordsViewerTest, PrintGoesThroughPrintTxtWhichIsRemovedAfterwards) {
    // Built with suggestions, so Print has nothing to announce and the check for no boxes can
    // hold.
    gui::WordsWindow* w = BuildAndShow(true);
    ASSERT_NE(w, nullptr);
    UsePdf(w);
    prompter.Clear();
    Button(w, "cmdPrint")->click();
    Flush();
    EXPECT_TRUE(prompter.boxes.isEmpty()) << qPrintable(prompter.lastText());
    EXPECT_FALSE(QFileInfo::exists(PrintTxt()));
    const QString printed = PdfPages(pdf).join('\n');
    EXPECT_TRUE(printed.contains("ALPHANUMERIC DEFINITIONS IN"));
    // The dot doesn't match a line end, so the name, the file and the count must stand on one
    // printed line.
    EXPECT_TRUE(printed.contains(QRegularExpression("CUBE +File .* 1 reference")));
    EXPECT_TRUE(printed.contains("REPORT ON "));  // the suggestions part follows
    // The source has "1 + ABCDEFGHIJK-TWO"; with the template's pair "1 +" to "1+" applied, the
    // replacement reads like this.
    EXPECT_TRUE(printed.contains("1+ ABCDEFGHIJK-TWO"));

    // A PRINT.TXT already there is replaced only after the question.
    ASSERT_TRUE(WriteFileBytes(PrintTxt(), "someone's file"));
    // The PDF of the first print has to go, or its presence at the end would say nothing about the
    // cancelled one.
    QFile::remove(pdf);
    prompter.Clear();
    prompter.answers = {PromptAnswer::Cancel};
    Button(w, "cmdPrint")->click();
    Flush();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(ReadFileBytes(PrintTxt()), "someone's file");
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(WordsViewerTest, SuggestShowsTheReportAndOkReturnsToTheList) {
    gui::WordsWindow* w = BuildAndShow(true);
    ASSERT_NE(w, nullptr);
    Click(w, RowOf(w, " DUP        "));
    const int selected = w->list()->currentRow();
    // Kept with the selected row, to prove after OK that the list view comes back as it was left.
    const QString listCaption = w->windowTitle();
    Button(w, "cmdSuggest")->click();
    Flush();
    EXPECT_TRUE(w->InSuggestionsView());
    EXPECT_EQ(w->windowTitle(),
              "Report on source file " + DatabaseDisplayName(program().settings.WordsDatabase));
    QStringList report;
    QString error;
    // The suggestions report lies beside the source under the same name: PROG.KEL gives PROG.SUG.
    ASSERT_TRUE(ReadReportLines(home.path() + "/PROG.SUG", report, &error));
    // The view ends every line with a single line feed, the last one too, hence the extra one
    // after the join.
    EXPECT_EQ(Text(w, "txtWords"), report.join('\n') + '\n');
    for (const char* hidden :
         {"lstWords", "txtFile", "txtReferences", "cmdPrint", "cmdFileIt", "cmdSuggest"})
        EXPECT_TRUE(w->findChild<QWidget*>(hidden)->isHidden()) << hidden;
    QWidget* body = w->widget();
    const QRect text = w->findChild<QPlainTextEdit*>("txtWords")->geometry();
    EXPECT_EQ(text.width(), body->width());
    QPushButton* ok = Button(w, "CmdOK");
    QPushButton* print = Button(w, "CmdPrintSug");
    ASSERT_FALSE(ok->isHidden());
    ASSERT_FALSE(print->isHidden());
    // A twelfth of an inch in pixels, 8 at 96 dpi. In a body 1000 wide the print button then
    // starts at 820 - 16 = 804 and OK at 910 - 16 = 894.
    const double cell = w->logicalDpiX() / 12.0;
    EXPECT_NEAR(print->x(), 0.82 * body->width() - 2 * cell, 1.0);
    EXPECT_NEAR(ok->x(), 0.91 * body->width() - 2 * cell, 1.0);
    EXPECT_NEAR(ok->y(), 0.9 * body->height(), 1.0);

    // Print of the report, then OK: the list as it was.
    UsePdf(w);
    print->click();
    Flush();
    const QString printed = PdfPages(pdf).join('\n');
    EXPECT_TRUE(printed.contains("REPORT ON "));
    EXPECT_TRUE(printed.contains("Suggest this replacement in"));
    // Print in this view gives the suggestions alone, while cmdPrint in the list view prints the
    // words report with the suggestions after it.
    EXPECT_FALSE(printed.contains("ALPHANUMERIC"));
    ok->click();
    Flush();
    EXPECT_FALSE(w->InSuggestionsView());
    EXPECT_TRUE(ok->isHidden());
    EXPECT_TRUE(print->isHidden());
    EXPECT_EQ(w->windowTitle(), listCaption);
    EXPECT_EQ(w->list()->currentRow(), selected);
    EXPECT_EQ(w->ShownWord(), "DUP");
    EXPECT_FALSE(w->list()->isHidden());

    // Esc in the report view is OK too.
    Button(w, "cmdSuggest")->click();
    ASSERT_TRUE(w->InSuggestionsView());
    // The key is sent to the text box, so Esc has to work from inside the report as well.
    QTest::keyClick(w->findChild<QPlainTextEdit*>("txtWords"), Qt::Key_Escape);
    EXPECT_FALSE(w->InSuggestionsView());
    EXPECT_EQ(w->ShownWord(), "DUP");
}

// Suggest without a report must leave the list view untouched: one message, and no switch to an
// empty report.
TEST_F(WordsViewerTest, WithoutASuggestionsReportSuggestOnlySaysSo) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    prompter.Clear();
    Button(w, "cmdSuggest")->click();
    EXPECT_EQ(prompter.texts(), QStringList({MissingSuggestionsMessage()}));
    EXPECT_FALSE(w->InSuggestionsView());
    EXPECT_FALSE(w->list()->isHidden());
}

TEST_F(WordsViewerTest, TheWindowOpensCentredInTheMainWindowInTheTerminalsFontAndColours) {
    gui::WordsWindow* w = BuildAndShow(false);
    ASSERT_NE(w, nullptr);
    const QSize area = main->mdiArea()->viewport()->size();
    const QRect g = w->geometry();
    EXPECT_NEAR(g.top(), 0.15 * area.height(), 1.0);
    // 60 percent of the area's height, unless the window's own minimum is larger.
    EXPECT_NEAR(g.height(), std::max(w->minimumHeight(), int(0.6 * area.height())), 1.0);
    EXPECT_LE(g.width(), 0.94 * area.width() + 1);
    EXPECT_NEAR(g.left(), (area.width() - g.width()) / 2.0, 1.0);
    // Fractional metrics, because the mean is multiplied by 92 below: half a pixel lost in
    // rounding would shift the expected width by 46.
    const QFontMetricsF fm(w->list()->font());
    const double mean = (fm.horizontalAdvance('i') + fm.horizontalAdvance('M')) / 2;
    // 92 mean characters and 7 cells, but at most 94 percent of the area. With a mean of 8 at 96
    // dpi that is 736 + 56 = 792; an area 800 wide cuts it to 752.
    EXPECT_NEAR(g.width(), std::min(92 * mean + 7 * w->logicalDpiX() / 12.0, 0.94 * area.width()),
                1.0);

    const QFont terminal = gui::FixedPitchFont(program().settings);
    EXPECT_EQ(w->list()->font().family(), terminal.family());
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("txtWords")->font().pointSize(), terminal.pointSize());
    const QColor back = gui::ColourOf(program().settings.ReportBackground);
    const QColor text = gui::ColourOf(program().settings.ReportForeground);
    for (const char* name : {"txtWords", "txtFile", "txtReferences", "lblWait", "lblMaking"}) {
        QWidget* part = w->findChild<QWidget*>(name);
        EXPECT_EQ(part->palette().color(QPalette::Base), back) << name;
        EXPECT_EQ(part->palette().color(QPalette::Text), text) << name;
    }
    // A push button takes its background from the Button role, not from Base as the text boxes do.
    EXPECT_EQ(Button(w, "cmdESC")->palette().color(QPalette::Button), back);
    EXPECT_EQ(QApplication::focusWidget(), w->list());
}

TEST_F(WordsViewerTest, AReportTooLongForTheViewIsShownAsFarAsItFits) {
    gui::WordsWindow* w = BuildAndShow(true);
    ASSERT_NE(w, nullptr);
    QByteArray big;
    // 80 bytes in the file become 79 characters in the view, so the text read is shorter than the
    // file. The 100000 bytes on top outweigh this for a capacity below 7.9 million.
    const QByteArray line = QByteArray(78, 'x') + "\r\n";
    // 79 characters a line once read (78 and a line end).
    while (big.size() < kReportViewCapacity + 100000) big += line;
    // Replaces the report the build wrote. Suggest must read the file at the click for this to
    // take effect.
    ASSERT_TRUE(WriteFileBytes(home.path() + "/PROG.SUG", big));
    prompter.Clear();
    Button(w, "cmdSuggest")->click();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, TooMuchToShowMessage());
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Critical);
    const qsizetype shown = Text(w, "txtWords").size();
    EXPECT_LE(shown, kReportViewCapacity);
    // Cutting at a line end loses less than one line of 79 characters, so within 100 of the
    // capacity is as full as the view can be expected to get.
    EXPECT_GT(shown, kReportViewCapacity - 100);
    // The message doesn't end the matter: the report view opens with its print button.
    EXPECT_FALSE(Button(w, "CmdPrintSug")->isHidden());
}

// The two modes: while a build runs the window is its progress display and
// refuses to close; Stop ends the build and the window goes.
TEST_F(WordsViewerTest, DuringABuildTheWindowRefusesToCloseAndStopEndsIt) {
    // This first build writes the source file and leaves a viewer open, so the second one starts
    // with the window in its other mode.
    gui::WordsWindow* viewer = BuildAndShow(false);
    ASSERT_NE(viewer, nullptr);
    int refusals = 0;
    bool stopped = false;
    // Runs inside Run, whenever the build gives way. It captures this test's locals by reference
    // and counts the attempts to close.
    program().yield = [&] {
        // Asked of the hub on every call, since the window may not be there or may still be the
        // viewer.
        gui::WordsWindow* w = hub->window();
        if (!w || !w->InProgressMode()) return;
        for (const char* viewerPart : {"lstWords", "txtWords", "cmdPrint", "cmdSuggest"})
            EXPECT_TRUE(w->findChild<QWidget*>(viewerPart)->isHidden()) << viewerPart;
        EXPECT_FALSE(w->findChild<QLabel*>("lblWait")->isHidden());
        // Becomes null if the close deletes the window, so the check after it never touches a dead
        // pointer.
        QPointer<gui::WordsWindow> guard(w);
        w->close();
        // Deferred deletions aren't handled by an ordinary round of events here, so they are
        // forced. A window that had accepted the close would be gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (guard && !guard->isHidden()) ++refusals;
        // The flag allows one press of Stop, even if the build gives way again while the count is
        // still 3.
        if (refusals == 3 && !stopped) {
            stopped = true;
            Button(w, "cmdESC")->click();
        }
    };
    BuildRequest request;
    request.sourcePath = source;
    request.suggestionsWanted = false;
    EXPECT_EQ(hub->build().Run(request), BuildOutcome::Stopped);
    Flush();
    // Exactly three: a further yield with the progress window still open after Stop would make it
    // four.
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(hub->window(), nullptr);
    // The hub forgetting its pointer isn't enough; the widget itself must be gone from the main
    // window.
    EXPECT_EQ(main->findChild<gui::WordsWindow*>(), nullptr);
}

}  // namespace
