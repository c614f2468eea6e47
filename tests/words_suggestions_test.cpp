// The improvement suggestions: the scanner's checks on lines, with the rows
// read from a real template database, and the suggestions report a build
// and kelc write.
#include "core/compiler/SourceText.h"
#include "core/words/SuggestionScanner.h"
#include "core/words/WordsBuild.h"
#include "support/WordsFixture.h"

#include <QProcess>

using namespace kel;
using namespace kel::test;

namespace {

const QString kFile = QStringLiteral("/WORK/PROG.KEL");
const QString kRule = QString(79, QLatin1Char('-'));

class SuggestionsTest : public WordsFixture {
protected:
    // A scanner with the rows of a template database made from rows.
    void UseRows(const QVector<TemplateSuggestion>& rows) {
        const QString path = root.path() + QStringLiteral("/rows/T.MDB");
        QDir().mkpath(root.path() + QStringLiteral("/rows"));
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(WriteTemplateDatabase(path, {{"DUP", "rom DUP"}}, rows, &error))
            << qPrintable(error);
        WordsDatabase db;
        ASSERT_TRUE(db.Open(path)) << qPrintable(db.LastError());
        scanner.Reset();
        ASSERT_TRUE(scanner.LoadRows(db.Suggest(), &error)) << qPrintable(error);
    }

    // Every report line the scanner writes for the lines, in order.
    QStringList Scan(const QStringList& lines, const QString& file = kFile, bool ans = true) {
        QStringList report;
        for (const QString& line : lines) scanner.ScanForSuggestions(file, line, ans, report);
        return report;
    }

    // The lines of a report file between its header (5 lines) and the
    // statistics at its end.
    static QStringList ReportBody(const QString& path) {
        const QStringList lines =
            QString::fromLatin1(ReadFileBytes(path)).split(QStringLiteral("\r\n")).mid(5);
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(QLatin1String("   No referenced definitions")))
                return lines.mid(0, i);
            if (lines[i].startsWith(QLatin1String("Files needed for "))) return lines.mid(0, i - 1);
            if (lines[i].startsWith(QLatin1String("Total number of definitions used:")))
                return lines.mid(0, i - 2);
        }
        return lines;
    }

    SuggestionScanner scanner;
};

TEST_F(SuggestionsTest, AValueWithoutItsValueIsReportedWithTheCorrectedLine) {
    UseRows({});
    struct Case {
        const char* line;
        QStringList report;
    };
    const QString file = ShortenName(kFile);
    const Case cases[] = {
        {"VALUE X", {kRule, "This replacement is necessary in " + file, "VALUE X", "0 VALUE X"}},
        {"VALUE COUNT \\ kept",
         {kRule, "This replacement is necessary in " + file, "VALUE COUNT \\ kept",
          "0 VALUE COUNT \\ kept"}},
        {"5 VALUE X", {}},
        {"0 VALUE X", {}},
        {"X VALUE", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan({c.line}), c.report) << c.line;
}

TEST_F(SuggestionsTest, DataAndDefiningLinesGetOnlyTheValueCheck) {
    UseRows({{"1 +", "1+", "one word"}});
    // The same pattern on an ordinary line and on lines holding a gate word.
    EXPECT_EQ(Scan({"V @ 1 + V !"}).size(), 4);
    for (const char* line :
         {"VARIABLE V 1 + V !", "1 + CONSTANT K", "CREATE T 1 + , 2 ,", "HERE 1 + C, 0 C,",
          "X W 1 + Y", "X B 1 + Y", "(( 1 )) 1 +", "## 1 +", "5 VALUE N 1 + TO N"})
        EXPECT_EQ(Scan({line}), QStringList()) << line;

    // IFs on a VARIABLE line do not count towards the nesting.
    QStringList lines = {": T"};
    for (int i = 0; i < 6; ++i) lines << QStringLiteral("X IF");
    lines << QStringLiteral("VARIABLE Y IF");
    EXPECT_EQ(Scan(lines), QStringList());
    EXPECT_EQ(Scan({"Z IF"}).size(), 3);
}

// The boards' own ENDCASE ends a structure as END-CASE does.
TEST_F(SuggestionsTest, ThirteenOfLinesMakeALongCaseTwelveDoNot) {
    UseRows({});
    const QString file = ShortenName(kFile);
    for (int ofLines : {12, 13, 20}) {
        scanner.Reset();
        UseRows({});
        QStringList lines = {": KEY>ACTION", "KEY CASE"};
        for (int i = 0; i < ofLines; ++i) lines << QStringLiteral("%1 OF DO-%1 ENDOF").arg(i);
        lines << QString::fromLatin1(ofLines == 20 ? "ENDCASE ;" : "END-CASE ;");
        const QStringList report = Scan(lines);
        if (ofLines < 13) {
            EXPECT_EQ(report, QStringList()) << ofLines;
            continue;
        }
        EXPECT_EQ(report,
                  QStringList({kRule, "Suggest vectored execution table instead of CASE in " + file,
                               " Eg:  CREATE  ' AAA ,  ' BBB ,  ' CCC ,  where AAA BBB CCC etc "
                               "are Forth",
                               " definitions corresponding to clauses inside OF ... ENDOF "
                               "structures.",
                               "KEY CASE"}))
            << ofLines;
    }
}

TEST_F(SuggestionsTest, ALongCaseIsReportedOncePerStructureAndFile) {
    UseRows({});
    auto longCase = [](const QString& head) {
        QStringList lines = {head, "N CASE"};
        for (int i = 0; i < 13; ++i) lines << QStringLiteral("%1 OF X ENDOF").arg(i);
        lines << QStringLiteral("END-CASE");
        return lines;
    };
    // A second END-CASE of the same structure is not reported again; a new
    // colon definition starts a new structure; another file is reported.
    QStringList lines = longCase(": A");
    lines << QStringLiteral("END-CASE");
    EXPECT_EQ(Scan(lines).count(kRule), 1);
    EXPECT_EQ(Scan(longCase(": B")).count(kRule), 1);
    const QStringList other = Scan(longCase("X"), "/WORK/OTHER.KEL");
    ASSERT_EQ(other.count(kRule), 1);
    EXPECT_TRUE(other.at(1).endsWith(ShortenName("/WORK/OTHER.KEL")));
}

TEST_F(SuggestionsTest, SevenUnclosedIfsGiveOneBlockNamingTheFirstIf) {
    UseRows({});
    const QString file = ShortenName(kFile);
    QStringList lines = {": DEEP A IF"};
    for (int i = 0; i < 6; ++i) lines << QStringLiteral("B%1 IF").arg(i);
    EXPECT_EQ(Scan(lines), QStringList({kRule, "Suggest factoring replace nested IFs in " + file,
                                        ": DEEP A IF"}));
    // Deeper still in the same nesting: nothing more.
    EXPECT_EQ(Scan({"C IF", "D IF THEN", "E IF"}), QStringList());

    // Six unclosed, or seven with THENs between, are no deep nesting.
    scanner.Reset();
    UseRows({});
    lines = QStringList{": FLAT A IF"};
    for (int i = 0; i < 5; ++i) lines << QStringLiteral("B IF");
    EXPECT_EQ(Scan(lines), QStringList());
    EXPECT_EQ(Scan({": NEXT A IF", "B IF", "X THEN", "C IF", "D IF", "Y THEN", "E IF", "F IF",
                    "G IF", "H IF"}),
              QStringList());
    // Words holding IF are no IF; one line counts once however many it holds.
    EXPECT_EQ(Scan({": W A IF IF IF IF IF IF IF", "?IF IFS"}), QStringList());
}

TEST_F(SuggestionsTest, PatternsMatchWholeWordsOutsideStringsAndBrackets) {
    UseRows({{"1 +", "1+", "one word"}});
    const QString file = ShortenName(kFile);
    EXPECT_EQ(Scan({"X 1 + Y"}),
              QStringList({kRule, "Suggest this replacement in " + file, "X 1 + Y", "X 1+ Y"}));
    EXPECT_EQ(Scan({"1 +"}).last(), "1+");
    for (const char* line : {"X 11 + Y", "X 1 +! Y", "X1 + Y", ".\" 1 + \" CR", "S\" 1 + \" TYPE",
                             "[ 1 + ] LITERAL", "[ X 1 + Y ]", "X 1  + Y"})
        EXPECT_EQ(Scan({line}), QStringList()) << line;
    // After the ] the text is searched again; on a Fig board S" opens no string.
    EXPECT_EQ(Scan({"[ X ] 1 + Y"}).last(), "[ X ] 1+ Y");
    EXPECT_EQ(Scan({"[CHAR] 1 + 2"}).last(), "[CHAR] 1+ 2");
    EXPECT_EQ(Scan({"S\" 1 + \" TYPE"}, kFile, false).last(), "S\" 1+ \" TYPE");
}

TEST_F(SuggestionsTest, NotesAndReplacementsTogether) {
    UseRows({{"1 +", "1+", "one word"}, {"1+ 1+", "2+", "two words"}, {"ROT ROT", "", "Two ROTs"}});
    const QString file = ShortenName(kFile);
    // Each replacement starts the table again: the first row's results meet
    // the second row.
    EXPECT_EQ(Scan({"A 1 + 1 + Z"}),
              QStringList({kRule, "Suggest this replacement in " + file, "A 1 + 1 + Z", "A 2+ Z"}));
    // A note moves the search on by one place: overlapping matches count.
    EXPECT_EQ(Scan({"ROT ROT ROT ROT"}),
              QStringList({kRule, "Two ROTs in " + file, "Two ROTs in " + file,
                           "Two ROTs in " + file, "ROT ROT ROT ROT"}));
    EXPECT_EQ(Scan({"ROT ROT 1 + X"}),
              QStringList({kRule, "Two ROTs in " + file, "Suggest this replacement in " + file,
                           "ROT ROT 1 + X", "ROT ROT 1+ X"}));
}

TEST_F(SuggestionsTest, ALineMayCollectAnyNumberOfNotes) {
    UseRows({{"DUP IF", "", "?DUP"}});
    QStringList words;
    for (int i = 0; i < 15; ++i) words << QStringLiteral("DUP IF X THEN");
    const QStringList report = Scan({words.join(' ')});
    EXPECT_EQ(report.count("?DUP in " + ShortenName(kFile)), 15);
    EXPECT_EQ(report.size(), 1 + 15 + 1);
}

TEST_F(SuggestionsTest, RepeatingReplacementsAreBoundedPerLine) {
    // A correction holding its own pattern, and two rows undoing each other.
    UseRows({{"X", "X X", ""}});
    QStringList report = Scan({"A X Z"});
    ASSERT_EQ(report.size(), 4);
    EXPECT_EQ(report.last().count('X'), kMaxReplacementsPerLine + 1);
    EXPECT_TRUE(report.last().startsWith("A X X") && report.last().endsWith("X Z"));

    UseRows({{"P Q", "Q P", ""}, {"Q P", "P Q", ""}});
    report = Scan({"P Q", "Q P"});
    EXPECT_EQ(report.count(kRule), 2);
    // The scanner goes on with the next line as usual.
    UseRows({{"1 +", "1+", ""}});
    EXPECT_EQ(Scan({"1 +"}).last(), "1+");
}

// A real build with suggestions: the blocks in the report in source order,
// the file names the lines came from, and a line of many notes.
TEST_F(SuggestionsTest, TheBuildWritesEachFindingIntoTheReport) {
    // The fixture's template has the row "1 +" -> "1+".
    QStringList many;
    for (int i = 0; i < 13; ++i) many << QStringLiteral("1 +");
    Source("LIB.KEL", {": INC 1 + ;", "VALUE LIMIT"});
    const QString src = Source("PROG.KEL", {"INCLUDE LIB", "5 VALUE N", "VALUE X",
                                            ": MANY " + many.join(' ') + " ;", "N INC DROP"});
    ASSERT_EQ(Build(src, true), BuildOutcome::Finished) << qPrintable(build.ErrorText);
    const QStringList body = ReportBody(work + "PROG.SUG");
    const QString fileLib = ShortenName(work + "LIB.KEL");
    const QString fileProg = ShortenName(src);
    QStringList expected = {kRule,
                            "Suggest this replacement in " + fileLib,
                            ": INC 1 + ;",
                            ": INC 1+ ;",
                            kRule,
                            "This replacement is necessary in " + fileLib,
                            "VALUE LIMIT",
                            "0 VALUE LIMIT",
                            kRule,
                            "This replacement is necessary in " + fileProg,
                            "VALUE X",
                            "0 VALUE X",
                            kRule,
                            "Suggest this replacement in " + fileProg,
                            ": MANY " + many.join(' ') + " ;",
                            ": MANY " + QStringList(13, "1+").join(' ') + " ;"};
    ASSERT_GE(body.size(), expected.size()) << qPrintable(body.join('\n'));
    EXPECT_EQ(body.mid(0, expected.size()), expected) << qPrintable(body.join('\n'));
    EXPECT_TRUE(body.mid(expected.size()).join('\n').trimmed().isEmpty())
        << qPrintable(body.join('\n'));
}

TEST_F(SuggestionsTest, KelcDatabaseWithSuggestionsPrintsTheReport) {
    const QString src = Source("PROG.KEL", {"VALUE X", ": SQ DUP * ;", "5 SQ 1 + ."});
    QProcess kelc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KELPC_HOME", program.derived.WindowsFolder);
    env.insert("KELPC_PROGRAM_FOLDER", program.derived.ProgramFolder);
    kelc.setProcessEnvironment(env);
    kelc.start(KELC_EXE, {"database", src, "--suggestions"});
    ASSERT_TRUE(kelc.waitForFinished(60000));
    EXPECT_EQ(kelc.exitCode(), 0) << kelc.readAllStandardError().constData();
    const QStringList printed =
        QString::fromLocal8Bit(kelc.readAllStandardOutput()).split(QLatin1Char('\n'));
    // What kelc prints is the report the build wrote, line for line.
    QStringList written =
        QString::fromLatin1(ReadFileBytes(work + "PROG.SUG")).split(QStringLiteral("\r\n"));
    ASSERT_GT(written.size(), 10);
    EXPECT_EQ(printed, written);
    EXPECT_TRUE(printed.at(0).startsWith("REPORT ON "));
    EXPECT_TRUE(printed.contains("0 VALUE X"));
    EXPECT_TRUE(printed.contains("5 SQ 1+ ."));
    EXPECT_TRUE(printed.contains("User defined words        used:    1 "));

    // Without the option: the statistics only, and no report file.
    QFile::remove(work + "PROG.SUG");
    kelc.start(KELC_EXE, {"database", src});
    ASSERT_TRUE(kelc.waitForFinished(60000));
    EXPECT_EQ(kelc.exitCode(), 0);
    const QString tail = QString::fromLocal8Bit(kelc.readAllStandardOutput());
    EXPECT_FALSE(tail.contains("0 VALUE X"));
    EXPECT_TRUE(tail.contains("User defined words        used:    1 "));
    EXPECT_FALSE(QFile::exists(work + "PROG.SUG"));
}

}  // namespace
