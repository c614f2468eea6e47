// The editor's "&Print" and "Print setup" on real windows, printed to PDF.
#include "core/compiler/SourceText.h"
#include "core/editor/PrintSourceListing.h"
#include "gui/editor/EditorFiles.h"
#include "gui/editor/PrintCommands.h"
#include "gui/editor/PrintService.h"
#include "support/EditorFixture.h"
#include "support/PdfText.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

using namespace kel;
using kel::gui::EditorWindow;
using kel::gui::PrintService;

namespace {

const QString kStamp = QStringLiteral("03 Mar 05  09:07");

class PrintEditorTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        gui::RegisterPrintCommands(*workspace,
                                   [] { return QDateTime(QDate(2005, 3, 3), QTime(9, 7)); });
        pdf = dir.filePath("out.pdf");
        // The print dialog's own "print to file" choice, made by the test.
        PrintService::For(main.get()).dialog = [this](QPrinter& printer, QWidget*,
                                                      PrintService::DialogKind kind) {
            dialogs << kind;
            if (!acceptDialog) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        };
    }
    // The source fixture copied to the test folder, opened in a window.
    EditorWindow* OpenCopy(QString& name) {
        const QString path = dir.filePath("tables.kel");
        EXPECT_TRUE(QFile::copy(test::FixturePath("print/TABLES.KEL"), path));
        name = path.toUpper();
        return gui::LoadSourceFile(*workspace, name);
    }

    QTemporaryDir dir;
    QString pdf;
    bool acceptDialog = true;
    QList<PrintService::DialogKind> dialogs;
};

}  // namespace

TEST_F(PrintEditorTest, PrintsTheFileOnDiskWithHeadingsAndPageNumbers) {
    QString name;
    EditorWindow* w = OpenCopy(name);
    ASSERT_NE(w, nullptr);
    // Unsaved changes: a new first line and a changed definition.
    w->SetSelection(0, 0);
    w->ReplaceSelection(": UNSAVED-WORD ;\r\n");
    ASSERT_TRUE(w->changed());
    Key(w, Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(dialogs, QList<PrintService::DialogKind>{PrintService::DialogKind::Print});
    EXPECT_EQ(program().settings.CurrentFile, w->caption());
    const QStringList pages = test::PdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join('\n');
    EXPECT_FALSE(all.contains("UNSAVED"));

    const QStringList first = test::PdfLines(pages[0]);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first[0],
              ("File: " + ShortenName(w->caption()) + " " + kStamp + " Page 1").simplified());
    for (int p = 1; p < pages.size(); ++p)
        EXPECT_EQ(test::PdfLines(pages[p]).value(0), QStringLiteral("Page %1").arg(p + 1));

    // Every line of the file on disk, in order, after the headings.
    QStringList printed;
    for (const QString& page : pages) printed += test::PdfLines(page).mid(1);
    QStringList disk;
    ASSERT_TRUE(ReadPrintFileLines(name, disk));
    QStringList expected;
    for (const QString& line : disk)
        if (!line.trimmed().isEmpty()) expected << line.simplified();
    EXPECT_EQ(printed, expected);
}

TEST_F(PrintEditorTest, CancelledDialogPrintsNothing) {
    QString name;
    EditorWindow* w = OpenCopy(name);
    acceptDialog = false;
    RunMenuItem(w, "mnuFPrint");
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(PrintEditorTest, UntitledWindowIsSavedFirstAndThenPrinted) {
    EditorWindow* w = NewWindow();
    w->SetText(": SQ DUP * ;\r\n");
    const QString target = dir.filePath("SQ.KEL");
    prompter.files = {target};
    RunMenuItem(w, "mnuFPrint");
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(w->caption(), target.toUpper());
    EXPECT_TRUE(QFileInfo::exists(target));
    const QStringList lines = test::PdfLines(test::PdfPages(pdf).value(0));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("File: " + ShortenName(target.toUpper()).simplified()));
    EXPECT_EQ(lines[1], ": SQ DUP * ;");
}

TEST_F(PrintEditorTest, UntitledWindowWithSaveAsCancelledPrintsNothing) {
    EditorWindow* w = NewWindow();
    w->SetText(": SQ DUP * ;\r\n");
    RunMenuItem(w, "mnuFPrint");  // no file scripted: the Save As dialog is cancelled
    EXPECT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_TRUE(w->isUntitled());
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PrintEditorTest, PrintSetupShowsTheDialogAndPrintsNothing) {
    QString name;
    EditorWindow* w = OpenCopy(name);
    RunMenuItem(w, "mnuFPrintSetup");
    EXPECT_EQ(dialogs, QList<PrintService::DialogKind>{PrintService::DialogKind::Setup});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The choice made there holds for the next print.
    EXPECT_EQ(PrintService::For(w).Printer().outputFileName(), pdf);
}

// Printing to a file proposes the source's name with ".pdf" beside it; once a
// file was chosen, the same source gets that choice again and another source
// its own name in the chosen folder.
TEST_F(PrintEditorTest, PrintToFileProposesTheSourcesNameThenTheLastChoice) {
    QStringList proposed;
    PrintService& service = PrintService::For(main.get());
    QPrinter& printer = service.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    const QString chosenFolder = dir.filePath("listings");
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    service.dialog = [&](QPrinter& p, QWidget*, PrintService::DialogKind) {
        proposed << p.outputFileName();
        // The user chooses another name the first time, then takes what is proposed.
        if (proposed.size() == 1) p.setOutputFileName(chosenFolder + "/my-tables.pdf");
        return true;
    };
    QString name;
    EditorWindow* w = OpenCopy(name);
    ASSERT_NE(w, nullptr);
    RunMenuItem(w, "mnuFPrint");
    RunMenuItem(w, "mnuFPrint");
    ASSERT_TRUE(test::WriteFileBytes(dir.filePath("other.kel"), ": OTHER ;\r\n"));
    QString other = dir.filePath("other.kel").toUpper();
    EditorWindow* second = gui::LoadSourceFile(*workspace, other);
    ASSERT_NE(second, nullptr);
    RunMenuItem(second, "mnuFPrint");
    EXPECT_EQ(proposed, QStringList({dir.filePath("tables.pdf"), chosenFolder + "/my-tables.pdf",
                                     chosenFolder + "/other.pdf"}));
    EXPECT_EQ(printer.docName(), "other.kel");
    EXPECT_FALSE(test::PdfPages(chosenFolder + "/other.pdf").isEmpty());
}
