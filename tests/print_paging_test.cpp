/*
 * Lays out source listings and compilation reports as pages of text lines with a bold flag, and
 * compares them without a printer. PrintSourceLines and PrintBlock work on a PrintPaging that
 * PreparePrinter has already given its page height, while PrintSourceListing and
 * PrintCompilationReportLines take the height as an argument. Source lines go out in blocks that
 * break at definition starts. PageLine, PageNumber and BlockContinues carry the position from one
 * block to the next, so the order of the calls decides where pages end.
 */
#include "core/editor/PrintCompilationReport.h"
#include "core/editor/PrintSourceListing.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

// A fixed stamp of 16 characters, with two spaces before the time, so headings can be compared
// exactly.
const QString kStamp = QStringLiteral("03 Mar 05  09:07");

// Drops the bold flags, so a page can be compared with a plain list; tests that care about bold
// look at the lines themselves.
QStringList Texts(const PrintPage& page) {
    QStringList out;
    for (const PrintLine& line : page.lines) out << line.text;
    return out;
}

// Both ends are included: "A", 1, 5 gives A1 to A5.
QStringList Numbered(const QString& stem, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << stem + QString::number(i);
    return out;
}

PrintPaging Listing(int linesPerPage, const QStringList& lines) {
    PrintPaging paging;
    paging.PreparePrinter(linesPerPage);
    PrintSourceLines(paging, lines, "T.KEL", kStamp);
    return paging;
}

}  // namespace

TEST(PrintHeadings, PageNumbersStandAtPrintColumn72) {
    const QString first = FirstPageHeading("C:\\WORK\\MAIN.KEL", kStamp, 1);
    // The name part takes 22 characters and is padded to 30, where the stamp starts. The cut at 40
    // falls between the stamp's two spaces, so the time is looked for in the rest.
    EXPECT_EQ(first.left(40), "File: C:\\WORK\\MAIN.KEL        03 Mar 05 ");
    // Index 71 counts from 0, which makes it column 72.
    EXPECT_EQ(first.indexOf("Page 1"), 71);
    EXPECT_EQ(first.mid(40, 31).trimmed(), "09:07");

    const QString further = FurtherPageHeading(12);
    EXPECT_EQ(further, QString(71, ' ') + "Page 12");
    // Both results agree with 240 units a line, the remainder dropped, less three lines: 15840 /
    // 240 = 66 gives 63, and 2639 / 240 gives 10 whole lines, hence 7.
    EXPECT_EQ(LinesPerPageForHeight(11 * 1440), 63);
    EXPECT_EQ(LinesPerPageForHeight(2400 + 239), 7);
}

TEST(PrintHeadings, DefinitionStarts) {
    // Case and spacing count. A colon must be the first character with a space after it, CODE must
    // be a whole word, and "10 constant ten" differs from the accepted line in nothing but its
    // lower case.
    const QList<std::pair<QString, bool>> cases{
        {": SQ DUP * ;", true},
        {"CODE PLUS", true},
        {"10 CONSTANT TEN", true},
        {"VARIABLE X", true},
        {"5 VALUE V", true},
        {" : SQ", false},
        {"::", false},
        {":SQ", false},
        {"CODEX", false},
        {"10 constant ten", false},
        {"\\ VARIABLE", false},
        {"X VARIABLES", false},
    };
    for (const auto& [line, start] : cases)
        EXPECT_EQ(IsDefinitionStart(line), start) << line.toStdString();
}

TEST(PrintSourceListing, OneLineFileGivesHeadingEmptyLineAndTheLine) {
    const PrintPaging paging = Listing(60, {": SQ DUP * ;"});
    ASSERT_EQ(paging.document.pages.size(), 1);
    const QList<PrintLine>& lines = paging.document.pages[0].lines;
    // The empty line of PreparePrinter, the bold heading and its empty line,
    // then the first block: its leading empty line and the file's line.
    ASSERT_EQ(lines.size(), 5);
    // The extra parentheses keep the macro from reading the comma inside the braces as the end of
    // its argument.
    EXPECT_EQ(lines[0], (PrintLine{"", false}));
    EXPECT_EQ(lines[1], (PrintLine{FirstPageHeading("T.KEL", kStamp, 1), true}));
    EXPECT_EQ(lines[2], (PrintLine{"", false}));
    EXPECT_EQ(lines[3], (PrintLine{"", false}));
    EXPECT_EQ(lines[4], (PrintLine{": SQ DUP * ;", false}));
}

TEST(PrintSourceListing, DefinitionThatWouldNotFitMovesWholeToTheNextPage) {
    // 10 lines a page; the heading counts 2, the first block 6, so two lines
    // are left when the 3-line definition comes.
    const QStringList file = Numbered("A", 1, 5) + QStringList{": SQ", "DUP *", ";"};
    const PrintPaging paging = Listing(10, file);
    ASSERT_EQ(paging.document.pages.size(), 2);
    // Skips the opening empty line, the heading and the empty line after it.
    EXPECT_EQ(Texts(paging.document.pages[0]).mid(3),
              (QStringList{"", "A1", "A2", "A3", "A4", "A5"}));
    const PrintPage& second = paging.document.pages[1];
    EXPECT_EQ(Texts(second), (QStringList{FurtherPageHeading(2), "", ": SQ", "DUP *", ";"}));
    EXPECT_TRUE(second.lines[0].bold);
    EXPECT_TRUE(second.lines[0].text.trimmed().startsWith("Page "));
    EXPECT_FALSE(second.lines[2].bold);

    // A 2-line definition at the same place still fits.
    const PrintPaging fits = Listing(10, Numbered("A", 1, 5) + QStringList{": SQ", ";"});
    ASSERT_EQ(fits.document.pages.size(), 1);
    // Exactly full is allowed: 2 + 6 + 2 = 10. The opening empty line is not counted, so the page
    // really holds 11 lines.
    EXPECT_EQ(Texts(fits.document.pages[0]).last(), ";");
}

TEST(PrintSourceListing, DefinitionLongerThanAPageIsCutEveryLinesPerPageLessOne) {
    const QStringList body = Numbered("L", 1, 24);
    const PrintPaging paging = Listing(10, QStringList{": LONG"} + body);
    const auto& pages = paging.document.pages;
    ASSERT_EQ(pages.size(), 4);
    // Page 1: the heading and the first block, the lone empty line.
    EXPECT_EQ(Texts(pages[0]), (QStringList{"", FirstPageHeading("T.KEL", kStamp, 1), "", ""}));
    // The definition has 25 lines with its first, and the pieces are 9, 9 and 7 lines long. The
    // first piece holds ": LONG" and L1 to L8.
    EXPECT_EQ(Texts(pages[1]),
              QStringList({FurtherPageHeading(2), "", ": LONG"}) + Numbered("L", 1, 8));
    EXPECT_EQ(Texts(pages[2]), QStringList({FurtherPageHeading(3), ""}) + Numbered("L", 9, 17));
    EXPECT_EQ(Texts(pages[3]), QStringList({FurtherPageHeading(4), ""}) + Numbered("L", 18, 24));
}

TEST(PrintSourceListing, FormFeedStartsAPageWithoutHeadingAndRestartsNumbering) {
    const QStringList file = QStringList{"A", QString(QChar(12)), "B", "C", "D"} +
                             QStringList{": LONG"} + Numbered("X", 1, 7);
    const PrintPaging paging = Listing(10, file);
    const auto& pages = paging.document.pages;
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(Texts(pages[0]).mid(3), (QStringList{"", "A"}));
    EXPECT_EQ(Texts(pages[1]), (QStringList{"B", "C", "D"}));
    // The third page of the document is headed Page 2, because the page begun by the form feed
    // counts as the first again.
    EXPECT_EQ(Texts(pages[2]),
              QStringList({FurtherPageHeading(2), "", ": LONG"}) + Numbered("X", 1, 7));
    for (const PrintPage& page : pages)
        for (const PrintLine& line : page.lines) EXPECT_FALSE(line.text.contains(QChar(12)));
}

TEST(PrintSourceListing, ReadsTheFileOnDisk) {
    QTemporaryDir dir;
    // Captions name files in upper case; the file on disk is found anyway.
    ASSERT_TRUE(test::WriteFileBytes(dir.filePath("main.kel"),
                                     "\\ main\r\n: SQ DUP * ;\r\n\r\n: CUBE DUP SQ * ;"));
    const QString name = dir.path().toUpper() + "/MAIN.KEL";
    PrintPaging paging;
    int yields = 0;
    ASSERT_TRUE(PrintSourceListing(paging, 60, name, "MAIN.KEL", kStamp, [&] { ++yields; }));
    ASSERT_EQ(paging.document.pages.size(), 1);
    EXPECT_EQ(Texts(paging.document.pages[0]).mid(3),
              (QStringList{"", "\\ main", ": SQ DUP * ;", "", ": CUBE DUP SQ * ;"}));
    // The blocks begin at the top of the file and at the two colon lines.
    EXPECT_EQ(yields, 3);  // after each of the three blocks

    PrintPaging missing;
    // The paging is prepared before the file proves missing, so one page with its empty line
    // remains. The caller has to go by the result, not by whether pages exist.
    EXPECT_FALSE(PrintSourceListing(missing, 60, dir.filePath("NONE.KEL"), "NONE.KEL", kStamp));
    ASSERT_EQ(missing.document.pages.size(), 1);
    EXPECT_EQ(Texts(missing.document.pages[0]), QStringList{""});
}

TEST(PrintBlock, ContinuedBlockPrintsItsFirstLineAsAnOrdinaryLine) {
    PrintPaging paging;
    paging.PreparePrinter(5);
    // Puts the count where it stands after a heading, without printing one.
    paging.PageLine = 2;
    paging.PrintBuffer = Numbered("W", 0, 5);
    // The first argument is the index of the last buffered line: 5 for W0 to W5, and 1 for C0 and
    // C1 below.
    paging.PrintBlock(5, true);
    EXPECT_TRUE(paging.BlockContinues);
    // 2 + 6 = 8, past the 5 lines of the page. PrintBlock does not split the block itself; the new
    // page comes with the next one.
    EXPECT_EQ(paging.PageLine, 8);
    paging.PrintBuffer = QStringList{"C0", "C1"};
    paging.PrintBlock(1, true);
    EXPECT_FALSE(paging.BlockContinues);
    const auto& pages = paging.document.pages;
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].lines[1].bold);  // W0, emphasised
    EXPECT_EQ(Texts(pages[1]), (QStringList{FurtherPageHeading(2), "", "C0", "C1"}));
    // The second argument is true in both calls, yet C0 stays plain, because the block before it
    // was marked as continuing.
    EXPECT_FALSE(pages[1].lines[2].bold);
    EXPECT_EQ(paging.PageNumber, 2);
}

TEST(PrintCompilationReport, HeadingOnEveryPageAfterLinesPerPageLessTwoLines) {
    const QStringList report = Numbered("R", 1, 9);
    PrintPaging paging;
    int yields = 0;
    PrintCompilationReportLines(paging, 6, report, kStamp, [&] { ++yields; });
    const QString heading = "Compilation report  03 Mar 05  09:07";
    const auto& pages = paging.document.pages;
    ASSERT_EQ(pages.size(), 3);
    // The heading and its empty line take 2 of the 6 lines, which leaves 4 for the report, so nine
    // lines fall into 4, 4 and 1. The opening empty line comes on the first page alone and is not
    // counted.
    EXPECT_EQ(Texts(pages[0]), QStringList({"", heading, ""}) + Numbered("R", 1, 4));
    EXPECT_EQ(Texts(pages[1]), QStringList({heading, ""}) + Numbered("R", 5, 8));
    EXPECT_EQ(Texts(pages[2]), (QStringList{heading, "", "R9"}));
    for (const PrintPage& page : pages) {
        for (const PrintLine& line : page.lines) EXPECT_EQ(line.bold, line.text == heading);
    }
    // Here the callback runs once for each report line, not once for each block as in the source
    // listing.
    EXPECT_EQ(yields, 9);

    // A report that fills its last page exactly gets no extra heading page.
    PrintPaging exact;
    PrintCompilationReportLines(exact, 6, Numbered("R", 1, 8), kStamp);
    // 8 lines are two full pages of 4. A new page is begun when another line needs it, not when
    // the last one fills up.
    EXPECT_EQ(exact.document.pages.size(), 2);
}
