// Print jobs rendered to real PDF files and read back with pdftotext.
#include "core/base/Program.h"
#include "core/compiler/SourceText.h"
#include "core/editor/PrintSourceListing.h"
#include "gui/editor/PrintCommands.h"
#include "gui/editor/PrintRenderer.h"
#include "gui/editor/PrintService.h"
#include "support/PdfText.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

using namespace kel;
using test::PdfPages;
using test::PdfWord;
using test::PdfWords;

namespace {

// Both constants are the same moment, first as a clock value and then as a heading prints it, so
// they must change together: 3 March 2005 at 9:07 gives 03 Mar 05, two blanks and 09:07.
const QDateTime kWhen(QDate(2005, 3, 3), QTime(9, 7));
const QString kStamp = QStringLiteral("03 Mar 05  09:07");

// Fixes the page size as well as the target, because the tests take their lines per page from this
// printer and a host's default paper would change the counts.
void UsePdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// Trims the text and folds each run of white space into one blank, so comparisons don't depend on
// how pdftotext spaces a line.
QString Collapsed(const QString& text) {
    return text.simplified();
}

// Every non-empty line of the page model appears on the PDF page, in order;
// returns the PDF page's lines.
void ExpectPageShows(const QString& pdfPage, const PrintPage& page, int index) {
    QStringList shown;
    for (const QString& line : pdfPage.split('\n'))
        if (!line.trimmed().isEmpty()) shown << line;
    int at = 0;
    // The position in the PDF lines only moves forward, past each match. Lines that are in the PDF
    // alone are skipped, while two equal model lines need two lines on the page.
    for (const PrintLine& line : page.lines) {
        if (line.text.trimmed().isEmpty()) continue;
        const QString want = Collapsed(line.text);
        while (at < shown.size() && Collapsed(shown[at]) != want) ++at;
        // A fatal failure here leaves this helper only; the calling test goes on with its next
        // page.
        ASSERT_LT(at, shown.size()) << "page " << index + 1 << " misses " << want.toStdString();
        ++at;
    }
}

// The line of the page holding text, or an empty string.
QString LineWith(const QString& page, const QString& text) {
    for (const QString& line : page.split('\n'))
        if (line.contains(text)) return line;
    return {};
}

}  // namespace

TEST(PrintPdf, SourceListingShowsHeadingsPageNumbersAndLinesInOrder) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("listing.pdf");
    const QString source = test::FixturePath("print/TABLES.KEL");
    QPrinter printer(QPrinter::HighResolution);
    UsePdf(printer, pdf);
    // The line count comes from the printer, so its format and page size have to be set before
    // this call.
    const int linesPerPage = gui::PrinterLinesPerPage(printer);
    ASSERT_GT(linesPerPage, 30);

    PrintPaging paging;
    // The upper-case name goes into the listing and its heading; source keeps its own spelling for
    // reading the file back further down.
    const QString name = source.toUpper();
    ASSERT_TRUE(PrintSourceListing(paging, linesPerPage, name, ShortenName(name), kStamp));
    ASSERT_TRUE(gui::RenderPrintDocument(printer, paging.document));
    // With a single page the loops over the later pages would have nothing to check.
    ASSERT_GE(paging.document.pages.size(), 2);

    const QStringList pages = PdfPages(pdf);
    // The page counts must agree before one index is used for both lists.
    ASSERT_EQ(pages.size(), paging.document.pages.size());
    for (int p = 0; p < pages.size(); ++p) ExpectPageShows(pages[p], paging.document.pages[p], p);

    const QString heading = Collapsed(LineWith(pages[0], "File: "));
    EXPECT_EQ(heading, Collapsed("File: " + ShortenName(name) + " " + kStamp + " Page 1"));
    // On later pages the line with the page number holds nothing else: for p = 1 it is just "Page
    // 2", without file name or date.
    for (int p = 1; p < pages.size(); ++p) {
        const QString number = QStringLiteral("Page %1").arg(p + 1);
        EXPECT_EQ(Collapsed(LineWith(pages[p], number)), number);
    }

    // "Page" stands at print column 72 on every page: 71 characters of the
    // 10 point fixed-pitch font (6 points each) right of the left margin.
    const double column72 = printer.pageLayout().paintRect(QPageLayout::Point).left() + 71 * 6.0;
    const QList<QList<PdfWord>> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), pages.size());
    for (int p = 0; p < words.size(); ++p) {
        // The first word that is exactly "Page" is taken as the one in the heading.
        const auto page = std::find_if(words[p].begin(), words[p].end(),
                                       [](const PdfWord& w) { return w.text == "Page"; });
        // Has to stop the test when the word is missing, since the iterator is dereferenced next.
        ASSERT_NE(page, words[p].end()) << "page " << p + 1;
        // The expected place is 71 * 6 = 426 points right of the margin. One point of tolerance is
        // well below a character's width of 6, so a shift by one column fails.
        EXPECT_NEAR(page->x, column72, 1.0) << "page " << p + 1;
        // The heading is the page's top line.
        for (const PdfWord& w : words[p]) EXPECT_GE(w.y, page->y - 0.5) << w.text.toStdString();
    }
    // The whole file, in order, across the pages.
    QStringList fileLines;
    ASSERT_TRUE(ReadPrintFileLines(source, fileLines));
    const QString all = Collapsed(pages.join('\n'));
    // Each search starts one character after the start of the previous match, so the lines must
    // turn up at rising positions and a repeated line can't match the same place twice.
    int at = 0;
    for (const QString& line : fileLines) {
        if (line.trimmed().isEmpty()) continue;
        const int found = all.indexOf(Collapsed(line), at);
        ASSERT_GE(found, 0) << line.toStdString();
        at = found + 1;
    }
}

TEST(PrintPdf, CompilationReportRepeatsTheHeadingOnEveryPage) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QWidget window;
    // The printer belongs to the service found through the window, and the print call below is
    // given the same window, so it writes to this PDF.
    UsePdf(gui::PrintService::For(&window).Printer(), pdf);
    // Two lines of each page are counted as not available to the report.
    const int perPage = gui::PrinterLinesPerPage(gui::PrintService::For(&window).Printer()) - 2;

    QStringList report;
    // Two full pages and five lines more, which makes three pages: with 60 lines to a page, 125
    // lines fall into 60, 60 and 5.
    for (int i = 1; i <= perPage * 2 + 5; ++i)
        report << QStringLiteral("MAIN.KEL - line %1: WORD%1 ?  - not found").arg(i);
    Program program;
    test::RecordingPrompter prompter;
    program.prompter = &prompter;
    int yields = 0;
    program.yield = [&yields] { ++yields; };
    // The clock is passed in as a function, so the heading's time is fixed and can be compared
    // with kStamp.
    gui::PrintCompilationReport(&window, program, report, [] { return kWhen; });
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // The report must yield once for each of its lines.
    EXPECT_EQ(yields, report.size());

    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    // Counts report lines from 1 across all pages and isn't reset at a page break, so a line lost
    // or repeated there shows up as a mismatch.
    int next = 1;
    for (const QString& page : pages) {
        QStringList lines;
        for (const QString& line : page.split('\n'))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(Collapsed(lines.first()), Collapsed("Compilation report  " + kStamp));
        for (int i = 1; i < lines.size(); ++i, ++next)
            EXPECT_EQ(Collapsed(lines[i]), Collapsed(report[next - 1])) << "page line " << i;
    }
    EXPECT_EQ(next, report.size() + 1);
}

TEST(PrintPdf, EmptyCompilationReportShowsTheMessageAndPrintsNothing) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("empty.pdf");
    QWidget window;
    // A valid PDF target is set up here too, so the absent file at the end means that nothing was
    // printed, not that there was nowhere to print.
    UsePdf(gui::PrintService::For(&window).Printer(), pdf);
    Program program;
    test::RecordingPrompter prompter;
    program.prompter = &prompter;
    gui::PrintCompilationReport(&window, program, {});
    // Fatal because the box is indexed right after.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text,
              "Compilation report window is empty, use only after a compilation.");
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.boxes[0].title, "KEL-PC for Windows");
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(PrintPdf, ReportWithoutAPrinterAsksWhereToPrint) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chosen.pdf");
    QWidget window;
    gui::PrintService& service = gui::PrintService::For(&window);
    // No printer: PDF output without a file, which would print nowhere.
    service.Printer().setOutputFormat(QPrinter::PdfFormat);
    service.Printer().setOutputFileName(QString());
    int dialogs = 0;
    bool accept = false;
    // The hook counts its calls and takes its answer from accept by reference, so one hook plays
    // both the cancelled and the accepted dialog. Only acceptance gives the printer a file.
    service.dialog = [&](QPrinter& printer, QWidget*, gui::PrintService::DialogKind) {
        ++dialogs;
        if (accept) UsePdf(printer, pdf);
        return accept;
    };
    Program program;
    test::RecordingPrompter prompter;
    program.prompter = &prompter;

    gui::PrintCompilationReport(&window, program, {"A.KEL - FINISHED at 1234"});
    EXPECT_EQ(dialogs, 1);  // cancelled: nothing printed
    EXPECT_FALSE(QFileInfo::exists(pdf));

    accept = true;
    gui::PrintCompilationReport(&window, program, {"A.KEL - FINISHED at 1234"});
    EXPECT_EQ(dialogs, 2);
    // value(0) gives an empty string when there are no pages, so a missing PDF fails the check
    // instead of indexing out of range.
    EXPECT_TRUE(PdfPages(pdf).value(0).contains("A.KEL - FINISHED at 1234"));

    // The choice holds: the next print goes there without asking.
    QFile::remove(pdf);
    // The first PDF has been removed, so the text read below can only come from this print.
    gui::PrintCompilationReport(&window, program, {"B.KEL - FINISHED at 1234"});
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(PdfPages(pdf).value(0).contains("B.KEL - FINISHED at 1234"));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}
