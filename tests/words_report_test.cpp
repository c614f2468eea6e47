// The words report of a real database, its printing by blocks, and the
// geometry and list rules of the words window, without windows.
#include "core/compiler/SourceText.h"
#include "core/words/WordsList.h"
#include "core/words/WordsReport.h"
#include "core/words/WordsWindowLayout.h"
#include "support/WordsFixture.h"

using namespace kel;
using namespace kel::test;

namespace {

const QString kRule = QString(79, QLatin1Char('-'));
const QString kStamp = QStringLiteral("03 Mar 05  09:07");

class WordsReportTest : public WordsFixture {
protected:
    // A program whose words cover every kind of record: user words used
    // twice, once and never, a long name, ROM words used and never used.
    QString BuildProgram(bool suggestions) {
        const QString src =
            Source("PROG.KEL",
                   {": SQ DUP * ;", ": CUBE DUP SQ * ;", "VARIABLE UNUSED",
                    ": A-NAME-OF-TWENTY-FIVE-CH 1 ;",
                    "5 SQ CUBE A-NAME-OF-TWENTY-FIVE-CH A-NAME-OF-TWENTY-FIVE-CH", "1 + . SQ"});
        EXPECT_EQ(Build(src, suggestions), BuildOutcome::Finished);
        return Database(src);
    }

    QStringList ReportOf(const QString& database) {
        WordsDatabase db;
        EXPECT_TRUE(db.Open(database)) << qPrintable(db.LastError());
        QStringList lines;
        QString error;
        EXPECT_TRUE(WordsReportLines(db.Rom(), database, kStamp, lines, &error))
            << qPrintable(error);
        return lines;
    }

    // The record heading line of word (the one after a rule whose first
    // 20 characters hold it).
    static QString RecordLine(const QStringList& lines, const QString& word) {
        for (int i = 1; i < lines.size(); ++i)
            if (lines[i - 1] == kRule && lines[i].left(20).trimmed() == word) return lines[i];
        return {};
    }
};

TEST_F(WordsReportTest, RecordsAreLaidOutInColumnsWithTheirReferences) {
    const QString database = BuildProgram(false);
    const QStringList lines = ReportOf(database);
    const QString title =
        "ALPHANUMERIC DEFINITIONS IN " + ShortenName(DatabaseDisplayName(database));
    ASSERT_GT(lines.size(), 10);
    // The stamp at column 64, on a line of its own when the title reaches
    // that column (the work folder's name is long).
    int next = 1;
    if (title.size() < 63) {
        EXPECT_EQ(lines[0], title.leftJustified(63) + kStamp);
    } else {
        EXPECT_EQ(lines[0], title);
        EXPECT_EQ(lines[1], QString(63, ' ') + kStamp);
        next = 2;
    }
    EXPECT_EQ(lines.mid(next, 4),
              QStringList({"",
                           "   This report comes from an analysis of source code and all INCLUDE "
                           "files",
                           "   and not to the compiled code. As a result it may contain errors.",
                           ""}));

    struct Case {
        QString word;  // as the first column shows it
        QString where;
        QString references;
    };
    const QString file = "File " + ShortenName(work + "PROG.KEL");
    const QString rom = "In Forth ROM (or library file if indicated)";
    const Case cases[] = {
        {"SQ", file, "3 references"},     {"CUBE", file, "1 reference"},
        {"UNUSED", file, "UNREFERENCED"}, {"A-NAME-OF-TWENTY-FI", file, "2 references"},
        {"DUP", rom, "2 references"},     {"*", rom, "2 references"},
        {"+", rom, "1 reference"},
    };
    for (const Case& c : cases) {
        const QString line = RecordLine(lines, c.word);
        ASSERT_FALSE(line.isEmpty()) << qPrintable(c.word);
        EXPECT_EQ(line.left(20), c.word.leftJustified(20)) << qPrintable(c.word);
        EXPECT_EQ(line.mid(20, c.where.size()), c.where) << qPrintable(line);
        EXPECT_EQ(line.mid(20 + c.where.size()).left(65 - 20 - c.where.size()).trimmed(), QString())
            << qPrintable(line);
        EXPECT_EQ(line.mid(65), c.references) << qPrintable(line);
    }
    // ROM words never used are left out.
    for (const char* word : {"SWAP", "DROP", "EMIT"})
        EXPECT_TRUE(RecordLine(lines, word).isEmpty()) << word;

    // Each record: rule, heading, empty line, the definition, empty line;
    // in index order; a closing rule and an empty line; no suggestions part.
    const int sq = static_cast<int>(lines.indexOf(RecordLine(lines, "SQ")));
    EXPECT_EQ(lines.mid(sq + 1, 3), QStringList({"", ": SQ DUP * ;", ""}));
    EXPECT_EQ(lines.mid(sq - 1, 1), QStringList({kRule}));
    QStringList order;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i - 1] == kRule && !lines[i].isEmpty()) order << lines[i].left(20).trimmed();
    EXPECT_EQ(order, QStringList({"*", "+", ".", ":", ";", "A-NAME-OF-TWENTY-FI", "CUBE", "DUP",
                                  "SQ", "UNUSED"}));
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({kRule, ""}));
}

TEST_F(WordsReportTest, TheSuggestionsReportFollowsAndTheFileIsCrLfText) {
    const QString database = BuildProgram(true);
    const QStringList lines = ReportOf(database);
    QStringList suggestions;
    QString error;
    ASSERT_TRUE(ReadReportLines(work + "PROG.SUG", suggestions, &error)) << qPrintable(error);
    ASSERT_GT(suggestions.size(), 10);
    ASSERT_TRUE(suggestions.contains("1+ . SQ"));
    EXPECT_EQ(lines.mid(lines.size() - suggestions.size()), suggestions);
    EXPECT_EQ(lines.mid(lines.size() - suggestions.size() - 2, 2), QStringList({kRule, ""}));

    WordsDatabase db;
    ASSERT_TRUE(db.Open(database));
    const QString target = work + "PROG.TXT";
    ASSERT_TRUE(WriteWordsReport(db.Rom(), database, target, kStamp, &error)) << qPrintable(error);
    EXPECT_EQ(ReadFileBytes(target), (lines.join("\r\n") + "\r\n").toLatin1());

    // A target that cannot be made: the system's reason, the old file kept.
    EXPECT_FALSE(
        WriteWordsReport(db.Rom(), database, work + "NO/SUCH/FOLDER/R.TXT", kStamp, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WordsReportText, ReferenceTextsAndRecordColumns) {
    EXPECT_EQ(ReportReferencesText(QVariant()), "UNREFERENCED");
    EXPECT_EQ(ReportReferencesText(1), "1 reference");
    EXPECT_EQ(ReportReferencesText(2), "2 references");
    EXPECT_EQ(ReportReferencesText(12), "12 references");
    const QString line = WordsReportRecordLine("WORD", "C:\\WORK\\PROG.KEL", 2);
    EXPECT_EQ(line, QString("WORD").leftJustified(20) +
                        QString("File C:\\WORK\\PROG.KEL").leftJustified(45) + "2 references");
}

// The block rule of the reports' printing on a page of 12 lines: blocks end
// after rules, a block that does not fit starts the next page, a block
// longer than a page is cut, a form feed starts a page.
TEST(WordsReportPrint, BlocksEndAfterRulesAndMoveWholeToTheNextPage) {
    PrintPaging paging;
    QStringList lines = {"TITLE", "", "a", "b", "", kRule};     // block of 6
    lines << QStringList({"REC1", "", "d1", "", kRule});        // 5: fits (1 + 6 + 5)
    lines << QStringList({"REC2", "", "e1", "e2", "", kRule});  // 6: next page
    QStringList longBlock = {"REC3"};
    for (int i = 0; i < 14; ++i) longBlock << QStringLiteral("f%1").arg(i);
    lines << longBlock << kRule;  // cut after 11
    lines << QStringList({"REC4", QString(QChar(12)), "after feed", "g"});
    PrintReportLines(paging, 12, lines);
    const QList<PrintPage>& pages = paging.document.pages;
    auto texts = [](const PrintPage& page) {
        QStringList t;
        for (const PrintLine& l : page.lines) t << l.text;
        return t;
    };
    ASSERT_GE(pages.size(), 4);
    EXPECT_EQ(texts(pages[0]),
              QStringList({"", "TITLE", "", "a", "b", "", kRule, "REC1", "", "d1", "", kRule}));
    EXPECT_TRUE(pages[0].lines[1].bold);
    EXPECT_TRUE(pages[0].lines[7].bold);
    EXPECT_FALSE(pages[0].lines[2].bold);
    const QStringList second = texts(pages[1]);
    ASSERT_GE(second.size(), 8);
    EXPECT_EQ(second[0], FurtherPageHeading(2));
    EXPECT_EQ(second.mid(1, 7), QStringList({"", "REC2", "", "e1", "e2", "", kRule}));
    // REC3 does not fit on page 2: page 3 starts with it, 11 lines a block.
    const QStringList third = texts(pages[2]);
    EXPECT_EQ(third[0], FurtherPageHeading(3));
    EXPECT_EQ(third.mid(2, 11), longBlock.mid(0, 11));
    EXPECT_TRUE(texts(pages.last()).contains("after feed"));
    EXPECT_TRUE(texts(pages.last()).contains("g"));
    bool fed = false;
    for (const PrintPage& page : pages)
        if (!page.lines.isEmpty() && page.lines.first().text == "after feed") fed = true;
    EXPECT_TRUE(fed) << "the form feed starts a page without heading";
}

TEST(WordsWindowGeometry, TheLayoutTable) {
    const WordsViewerLayout v = ViewerLayout(1000, 500, 100);
    EXPECT_EQ(v.list, QRect(0, 0, 100, 500));
    EXPECT_EQ(v.definition, QRect(100, 0, 900, 450));
    EXPECT_EQ(v.file, QRect(100, 450, 495, 50));
    EXPECT_EQ(v.references, QRect(595, 450, 162, 50));
    EXPECT_EQ(v.fileIt, QRect(757, 450, 81, 50));
    EXPECT_EQ(v.print, QRect(838, 450, 81, 50));
    EXPECT_EQ(v.suggest, QRect(919, 450, 81, 50));

    const SuggestionsViewLayout s = SuggestionsLayout(1000, 500, 8);
    EXPECT_EQ(s.report, QRect(0, 0, 1000, 450));
    EXPECT_EQ(s.print, QRect(804, 450, 90, 50));
    EXPECT_EQ(s.ok, QRect(894, 450, 90, 50));

    // 12 mean characters and 4 cells; 92 and 7 for the window, at most 94%.
    EXPECT_EQ(WordsListWidth(8, 8), 128);
    EXPECT_EQ(WordsWindowWidth(8, 8, 2000), 792);
    EXPECT_EQ(WordsWindowWidth(8, 8, 500), 470);
}

TEST(WordsListRules, TypingFindsTheFirstEntryStartingWithTheLetters) {
    const QStringList entries = {WordsListEntry("(", {}, {}), WordsListEntry("CUBE", "F", 1),
                                 WordsListEntry("CURSOR", "F", {}), WordsListEntry("DUP", {}, 3),
                                 WordsListEntry("LONGWORDNAME-X", "F", 1)};
    struct Case {
        const char* typed;
        int row;
    } cases[] = {{"c", 1},           {"CUR", 2},           {"cube", 1}, {"D", 3}, {"(", 0},
                 {"LONGWORDNAM", 4}, {"LONGWORDNAME", -1}, {"X", -1},   {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(FindListEntry(entries, c.typed), c.row) << c.typed;
}

}  // namespace
