// "&Print compilation report" of the program's report window, printed to PDF.
#include "gui/app/CompilerHub.h"
#include "gui/compiler/ReportWindow.h"
#include "gui/editor/PrintService.h"
#include "support/EditorFixture.h"
#include "support/PdfText.h"

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>

using namespace kel;

namespace {

// Runs the report window's print action against a PDF in a temporary folder. SetUp takes the hub
// from the fixture's main window, has it provide the report window, and points that window's print
// service at the file; the tests then fill the hub's report, call Print and read the PDF or the
// prompter.
class PrintReportWindowTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        hub = &gui::CompilerHub::Of(*main);
        window = hub->EnsureReportWindow();
        // A fatal failure in SetUp keeps the test body from running with a null window.
        ASSERT_NE(window, nullptr);
        pdf = dir.filePath("report.pdf");
        QPrinter& printer = gui::PrintService::For(window).Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    // Goes through the menu action, so its name and enabled state are checked too. Pending events
    // are processed before the caller looks at the results.
    void Print() {
        QAction* print = window->action("mnuPPrint");
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(print->isEnabled());
        print->trigger();
        QApplication::processEvents();
    }

    gui::CompilerHub* hub = nullptr;
    gui::ReportWindow* window = nullptr;
    QTemporaryDir dir;
    QString pdf;
};

}  // namespace

TEST_F(PrintReportWindowTest, EmptyReportGivesTheMessage) {
    hub->report().ResetReport();
    Print();
    EXPECT_EQ(prompter.texts(),
              QStringList{"Compilation report window is empty, use only after a compilation."});
    EXPECT_EQ(prompter.boxes.value(0).icon, PromptIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PrintReportWindowTest, PrintsTheReportLinesUnderTheDatedHeading) {
    hub->report().ResetReport();
    hub->report().AddReportLine("MAIN.KEL - line 3: FOO ?  - not found");
    hub->report().AddReportLine("MAIN.KEL - FINISHED at 8A20");
    Print();
    EXPECT_TRUE(prompter.boxes.isEmpty());
    const QStringList pages = test::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = test::PdfLines(pages[0]);
    // One heading and the two report lines.
    ASSERT_EQ(lines.size(), 3);
    // The real clock is used here, so only the shape is checked, as in 03 Mar 05 09:07.
    EXPECT_TRUE(QRegularExpression("^Compilation report \\d\\d [A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d$")
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    // The line was added with two blanks after the question mark; PdfLines returns it with one.
    EXPECT_EQ(lines[1], "MAIN.KEL - line 3: FOO ? - not found");
    EXPECT_EQ(lines[2], "MAIN.KEL - FINISHED at 8A20");
}
