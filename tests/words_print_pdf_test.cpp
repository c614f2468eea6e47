// The words report and the suggestions report of a real program (two of
// our Forth sources, built against the shipped 4810ANS template), printed
// from the words window to PDF and read back with pdftotext.
#include "core/compiler/SourceText.h"
#include "core/editor/PrintPaging.h"
#include "core/words/DatabasePaths.h"
#include "core/words/WordsBuild.h"
#include "core/words/WordsReport.h"
#include "gui/editor/PrintRenderer.h"
#include "gui/editor/PrintService.h"
#include "gui/words/WordsHub.h"
#include "gui/words/WordsWindow.h"
#include "support/EditorFixture.h"
#include "support/PdfText.h"

#include <QPushButton>

using namespace kel;
using namespace kel::test;

namespace {

// Presses the print buttons of the words window and checks the text of the PDF against pages
// worked out separately from the report lines. SetUp builds a small Forth program with
// suggestions, fixes the window's clock and sends its printer to a PDF file. Each test gets its
// expected lines from the report functions, lets Paged break them into pages and hands both sides
// to ExpectPdfMatches. The comparison holds only while linesPerPage comes from the same printer,
// set up the same way, as the one that prints.
const QDateTime kWhen(QDate(2005, 3, 3), QTime(9, 7));
const QString kRule = QString(79, QLatin1Char('-'));

class WordsPrintPdfTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        program().derived.ProgramFolder = home.path() + QStringLiteral("/program");
        program().settings.ComputerType = QStringLiteral("4810ANS");
        const QString templatePath =
            DefaultDatabasePathFor(program().derived.ProgramFolder, "4810ANS");
        QDir().mkpath(QFileInfo(templatePath).absolutePath());
        // QFile::copy neither makes folders nor replaces a file, hence the mkpath before it. A
        // failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KELPC_SOURCE_DATA) + "/KEL4810/W4810ANS.MDB", templatePath));
        const QString work = home.path() + QStringLiteral("/work/");
        QDir().mkpath(work);
        ASSERT_TRUE(QFile::copy(FixturePath("print/TABLES.KEL"), work + "TABLES.KEL"));
        ASSERT_TRUE(QFile::copy(FixturePath("sim/WORKOUT.KEL"), work + "WORKOUT.KEL"));
        source = work + QStringLiteral("MAIN.KEL");
        // The tests count on what is odd in this source: VALUE SPARE has no number before it and 1
        // + can be written 1+, so both give suggestions, while nothing uses MAIN, so its record
        // reads UNREFERENCED.
        ASSERT_TRUE(WriteFileBytes(source,
                                   "\\ MAIN.KEL - the tables and the workout\r\n"
                                   "INCLUDE TABLES\r\n"
                                   "INCLUDE WORKOUT.KEL\r\n"
                                   "0 VALUE READY\r\n"
                                   "VALUE SPARE\r\n"
                                   ": MAIN  FILL-SQUARES 1 + .DIGITS ;\r\n"));
        hub = &gui::WordsHub::Of(*main);
        BuildRequest request;
        request.sourcePath = source;
        // Makes the build write the suggestions report, which the second test reads and which the
        // words report ends with.
        request.suggestionsWanted = true;
        ASSERT_EQ(hub->build().Run(request), BuildOutcome::Finished)
            << qPrintable(hub->build().ErrorText);
        Flush();
        window = hub->window();
        ASSERT_NE(window, nullptr);
        // The report carries the time, so the clock must give the stamp used for the expected
        // lines.
        window->clock = [] { return kWhen; };
        pdf = pdfDir.filePath("report.pdf");
        QPrinter& printer = gui::PrintService::For(window).Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // Read after the page size is set: a count taken for other paper could make Paged break
        // pages at other lines than the printer does.
        linesPerPage = gui::PrinterLinesPerPage(printer);
    }

    // The pages the block rule makes of lines on this printer.
    QList<PrintPage> Paged(const QStringList& lines) const {
        PrintPaging paging;
        PrintReportLines(paging, linesPerPage, lines);
        return paging.document.pages;
    }

    // Every PDF page shows the lines of its page in the model, in order. A
    // line wider than the paper shows as far as the paper goes.
    static void ExpectPdfMatches(const QStringList& pdfPages, const QList<PrintPage>& model) {
        ASSERT_EQ(pdfPages.size(), model.size());
        for (int p = 0; p < model.size(); ++p) {
            QStringList want;
            // Empty lines are dropped and runs of blanks become one, so text and order are
            // compared but not column positions.
            for (const PrintLine& line : model[p].lines)
                if (!line.text.trimmed().isEmpty()) want << line.text.simplified();
            const QStringList shown = PdfLines(pdfPages[p]);
            ASSERT_EQ(shown.size(), want.size()) << "page " << p + 1;
            for (int i = 0; i < want.size(); ++i) {
                if (shown[i] == want[i]) continue;
                // A line cut at the paper's edge must still be the beginning of the wanted one and
                // at least 85 characters long: 90 of 100 characters pass, 60 do not.
                EXPECT_TRUE(want[i].startsWith(shown[i]) && shown[i].size() >= 85)
                    << "page " << p + 1 << ": " << qPrintable(shown[i]) << " | "
                    << qPrintable(want[i]);
            }
        }
    }

    Program& program() { return main->program(); }

    QString source;
    gui::WordsHub* hub = nullptr;
    gui::WordsWindow* window = nullptr;
    QTemporaryDir pdfDir;
    QString pdf;
    int linesPerPage = 0;
};

TEST_F(WordsPrintPdfTest, TheWordsReportPrintsRecordByRecordOnNumberedPages) {
    // The report as the window writes it, stamped with the same time.
    QStringList report;
    QString error;
    ASSERT_TRUE(WordsReportLines(window->database().Rom(), program().settings.WordsDatabase,
                                 DateTimeText(kWhen), report, &error))
        << qPrintable(error);
    window->findChild<QPushButton*>("cmdPrint")->click();
    Flush();
    EXPECT_TRUE(prompter.boxes.isEmpty()) << qPrintable(prompter.lastText());

    const QStringList pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    ExpectPdfMatches(pages, Paged(report));
    EXPECT_TRUE(PdfLines(pages[0]).value(0).startsWith("ALPHANUMERIC DEFINITIONS IN "));
    // p counts from 0, so pages[1] must be headed Page 2; the first page has the title instead.
    for (int p = 1; p < pages.size(); ++p)
        EXPECT_EQ(PdfLines(pages[p]).value(0), QStringLiteral("Page %1").arg(p + 1));

    // Records of both files and the program's own, with their counts.
    const QString all = pages.join('\n');
    // A dot does not match a line break, so the file and the count have to stand on one line. The
    // line break after DIGIT-NAME's 1 reference rules out a plural.
    for (const char* expected :
         {"SQUARE +File .*WORKOUT.KEL +\\d+ references",
          "DIGIT-NAME +File .*TABLES.KEL +1 reference\n", "MAIN +File .*MAIN.KEL +UNREFERENCED",
          "GCD +File .*WORKOUT.KEL",
          "DUP +In Forth ROM \\(or library file if indicated\\) +\\d+ references"})
        EXPECT_TRUE(all.contains(QRegularExpression(expected))) << expected;
    // A record never starts at the foot of a page and goes on over the next:
    // each page begins with a heading and holds whole blocks.
    for (int p = 1; p < pages.size(); ++p) {
        const QStringList lines = PdfLines(pages[p]);
        ASSERT_GE(lines.size(), 2);
        // lines[0] is the page heading and lines[1] the first text below it. A rule there would
        // mean that a block was parted from its closing rule.
        EXPECT_NE(lines[1], kRule) << "page " << p + 1;
    }
    // The suggestions report follows the records.
    EXPECT_TRUE(all.contains("REPORT ON "));
    EXPECT_GT(all.indexOf("REPORT ON "), all.indexOf("SQUARE"));
}

TEST_F(WordsPrintPdfTest, TheSuggestionsReportPrintsItsFindingsAndStatistics) {
    QStringList report;
    QString error;
    ASSERT_TRUE(
        ReadReportLines(SuggestionsReportPath(program().settings.WordsDatabase), report, &error))
        << qPrintable(error);
    window->findChild<QPushButton*>("cmdSuggest")->click();
    ASSERT_TRUE(window->InSuggestionsView());
    window->findChild<QPushButton*>("CmdPrintSug")->click();
    Flush();
    const QStringList pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 1);
    ExpectPdfMatches(pages, Paged(report));
    const QString all = pages.join('\n');
    // These are regular expressions, so the plus in 1+ needs its backslash; without it the pattern
    // would ask for a run of ones and miss the text.
    for (const char* expected : {
             "This replacement is necessary in .*MAIN.KEL",
             "0 VALUE SPARE",
             "Suggest vectored execution table instead of CASE in .*TABLES.KEL",
             "Suggest this replacement in .*MAIN.KEL",
             ": MAIN FILL-SQUARES 1\\+ .DIGITS ;",
             "Files needed for ",
             "Total number of definitions used:",
             "These definitions are not referenced.",
         })
        EXPECT_TRUE(all.contains(QRegularExpression(expected))) << expected;
}

}  // namespace
