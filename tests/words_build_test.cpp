// The words database build on real source files and real SQLite databases:
// the gathering rules of each kind of definition, the reference counts, the
// INCLUDE rules, the endings (finished, stopped, failed) and the report tail.
#include "core/compiler/CompileCommands.h"
#include "core/compiler/IncludeStack.h"
#include "core/compiler/SourceText.h"
#include "core/words/WordsBuild.h"
#include "support/WordsFixture.h"

#include <QFile>
#include <QProcess>

using namespace kel;
using namespace kel::test;

namespace {

using BuildTest = WordsFixture;

// Joins the lines gathered into one definition. There is none after the last line, and the
// expected texts below are put together in the same way.
const QString kCrLf = QStringLiteral("\r\n");

// A colon definition takes its whole line as text, and the line is not searched again for a second
// one. B therefore shows up in the text of A but has no record of its own.
TEST_F(BuildTest, TwoColonDefinitionsOnOneLineRecordOnlyTheFirst) {
    const QString src = Source("PROG.KEL", {": A 1 ; : B 2 ;"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    const WordRecord a = Record(Database(src), "A");
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.definition.toString(), ": A 1 ; : B 2 ;");
    EXPECT_EQ(a.file.toString(), ShortenName(src));
    // A word that was never referenced has a null count, not a zero. The tests check isNull()
    // because toInt() would give 0 for both.
    EXPECT_TRUE(a.references.isNull());
    EXPECT_FALSE(Record(Database(src), "B").found);
}

// Unlike a colon definition, a VALUE is complete on its line, so the search goes on behind it and
// finds Y as well. Both records hold the same full line.
TEST_F(BuildTest, SingleLineDefinitionsOnOneLineAreAllRecorded) {
    const QString src = Source("PROG.KEL", {"0 VALUE X 0 VALUE Y   \\ two values"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    for (const char* name : {"X", "Y"}) {
        const WordRecord r = Record(Database(src), name);
        ASSERT_TRUE(r.found) << name;
        // The raw line as read, trailing blanks removed, comment kept.
        EXPECT_EQ(r.definition.toString(), "0 VALUE X 0 VALUE Y   \\ two values") << name;
    }
}

TEST_F(BuildTest, ColonWithoutSemicolonEndsAtTheNextDefiningLine) {
    // SQ opens without a semicolon and takes the DUP line along. The VARIABLE line ends it and is
    // not part of its text. Z then runs over the CREATE line down to the semicolon behind W.
    const QString src = Source("PROG.KEL", {": SQ DUP *", "  DUP  ( no end )",
                                            "VARIABLE V : W SQ ;", ": Z", "CREATE BUF", "W ;"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    EXPECT_EQ(Record(Database(src), "SQ").definition.toString(),
              ": SQ DUP *" + kCrLf + "  DUP  ( no end )");
    // The ending line is searched from its start: both of its definitions.
    EXPECT_EQ(Record(Database(src), "V").definition.toString(), "VARIABLE V : W SQ ;");
    EXPECT_EQ(Record(Database(src), "W").definition.toString(), "VARIABLE V : W SQ ;");
    // A CREATE inside a colon definition does not end it.
    EXPECT_EQ(Record(Database(src), "Z").definition.toString(),
              ": Z" + kCrLf + "CREATE BUF" + kCrLf + "W ;");
    // The CREATE line was used up as text of Z, so BUF gets no record.
    EXPECT_FALSE(Record(Database(src), "BUF").found);
    // The line that ended SQ was counted while SQ was not yet recorded.
    EXPECT_TRUE(Record(Database(src), "SQ").references.isNull());
}

TEST_F(BuildTest, CreateGathersLinesWhileTheyHoldCommas) {
    // The CREATE line and the next one hold commas, so gathering goes on. "T 5 +" has none: it is
    // still taken into the text and is the last line of it. The CODE definition keeps its END-CODE
    // line in the same way.
    const QString src = Source("PROG.KEL", {"CREATE T 1 , 2 ,", "3 , 4 ,", "T 5 +",
                                            "CODE C1 R0 INC,", "NEXT,", "END-CODE", "DUP"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    EXPECT_EQ(Record(Database(src), "T").definition.toString(),
              "CREATE T 1 , 2 ," + kCrLf + "3 , 4 ," + kCrLf + "T 5 +");
    EXPECT_EQ(Record(Database(src), "C1").definition.toString(),
              "CODE C1 R0 INC," + kCrLf + "NEXT," + kCrLf + "END-CODE");
    // The line after END-CODE is ordinary text again, so its DUP is counted.
    EXPECT_EQ(Record(Database(src), "DUP").references.toInt(), 1);
}

TEST_F(BuildTest, ReferencesAreCountedAfterTheDefinitionAndOutsideStrings) {
    // SQ is counted twice in Q, once in R behind the string and once on the last line, which makes
    // 4. The first line comes too early, and the uses inside the two strings are skipped. DUP is
    // counted in SQ and on the last line, which makes 2.
    const QString src = Source("PROG.KEL", {"SQ", ": SQ DUP * ;", ": Q SQ SQ .\" SQ DUP\" ;",
                                            ": R S\" SQ\" SQ ;", "SQ 1 -1 DUP"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    // Before its definition SQ is not counted; inside the strings not either.
    EXPECT_EQ(Record(Database(src), "SQ").references.toInt(), 4);
    EXPECT_EQ(Record(Database(src), "DUP").references.toInt(), 2);
    EXPECT_TRUE(Record(Database(src), ".").references.isNull());  // only ." met
    EXPECT_TRUE(Record(Database(src), "Q").references.isNull());
    EXPECT_TRUE(Record(Database(src), "SWAP").references.isNull());
    // A ROM word that the source does not define has no file. A file in the record is what marks a
    // word as defined by the user.
    EXPECT_TRUE(Record(Database(src), "SWAP").file.isNull());
}

TEST_F(BuildTest, ARedefinedRomWordBecomesAUserWordAndLosesItsCount) {
    // The first line counts two uses for the ROM word. The new definition takes over the record
    // and drops that count, so only the use on the last line remains and the result is 1, not 3.
    const QString src = Source("PROG.KEL", {"DUP DUP", ": DUP OVER OVER DROP ;", "DUP"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    const WordRecord dup = Record(Database(src), "DUP");
    ASSERT_TRUE(dup.found);
    EXPECT_EQ(dup.file.toString(), ShortenName(src));
    EXPECT_EQ(dup.definition.toString(), ": DUP OVER OVER DROP ;");
    EXPECT_EQ(dup.references.toInt(), 1);
    // The user's definition replaces the ROM record and is not added beside it, so the name occurs
    // once in the table.
    EXPECT_EQ(AllWords(Database(src)).count("DUP"), 1);
}

TEST_F(BuildTest, DefiningWordWithoutANameIsReportedAndTheBuildGoesOn) {
    // Nothing follows VARIABLE, so there is no name to record. The build tells the user and reads
    // on, and AFTER on the next line is still recorded.
    const QString src = Source("PROG.KEL", {"5 VARIABLE", ": AFTER 1 ;"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Information);
    EXPECT_EQ(prompter.boxes[0].text,
              "There may be definition without any word name on this line:\n5 VARIABLE\nIt is "
              "in file " +
                  src + ".  Database construction will continue.");
    EXPECT_TRUE(Record(Database(src), "AFTER").found);
}

TEST_F(BuildTest, IncludesAreFollowedOnceAndOnlyFromColumnOneInUpperCase) {
    // The file is written as utils.kel but recorded below as UTILS.KEL: names are upper-cased
    // before they are looked up and stored.
    Source("utils.kel", {": U1 1 ;", "INCLUDE MAIN \\ back to the top: read once more"});
    Source("LIB.F", {": L1 U1 ;"});
    Source("MAIN.KEL", {": M2 2 ;"});
    const QString src =
        Source("PROG.KEL", {"INCLUDE UTILS", "INCLUDE  utils \\ again", "INCLUDE utils.KEL",
                            " INCLUDE LIB.F", "include LIB.F", "INCLUDE LIB.F", "U1 L1"});
    ASSERT_EQ(Build(src), BuildOutcome::Finished);
    const QString db = Database(src);
    EXPECT_EQ(Record(db, "U1").file.toString(), ShortenName(work + "UTILS.KEL"));
    EXPECT_EQ(Record(db, "L1").file.toString(), ShortenName(work + "LIB.F"));
    EXPECT_TRUE(Record(db, "M2").found);
    // The indented and the lower-case lines are ordinary text: their words
    // are counted (LIB.F is no word; INCLUDE and include are none either).
    EXPECT_EQ(Record(db, "U1").references.toInt(), 2);  // in L1 and on the last line
    EXPECT_EQ(Record(db, "L1").references.toInt(), 1);
    // The order is that of first opening. MAIN.KEL stands before LIB.F because UTILS.KEL includes
    // it while it is being read.
    EXPECT_EQ(RunIncludes(program.run).IncludedFiles,
              QStringList({"UTILS.KEL", "MAIN.KEL", "LIB.F"}));
}

TEST_F(BuildTest, AMissingIncludeStopsTheBuildLeavingWhatWasRecorded) {
    const QString src = Source("PROG.KEL", {": BEFORE 1 ;", "INCLUDE NOWHERE", ": AFTER 2 ;"});
    // The report is asked for here, so that a stopped build can be seen to leave a report without
    // statistics.
    ASSERT_EQ(Build(src, true), BuildOutcome::Stopped);
    EXPECT_EQ(prompter.lastText(), "Can't open file NOWHERE.KEL");
    // What was recorded before the stop is kept, not rolled back, while the rest of the top file
    // is never read.
    EXPECT_TRUE(Record(Database(src), "BEFORE").found);
    EXPECT_FALSE(Record(Database(src), "AFTER").found);
    // No statistics after a stop: the report holds its header only.
    const QString report = QString::fromLatin1(ReadFileBytes(work + "PROG.SUG"));
    EXPECT_TRUE(report.startsWith("REPORT ON "));
    EXPECT_FALSE(report.contains("Total number of definitions used"));
}

TEST_F(BuildTest, StopLeavesThePartialDatabaseCurrentAndOpenable) {
    QStringList lines;
    for (int i = 0; i < 50; ++i) lines << QStringLiteral(": W%1 DUP ;").arg(i);
    const QString src = Source("PROG.KEL", lines);
    int searches = 0;
    program.yield = [&] {
        // The stop is requested in the 20th call of yield, in the middle of the work. The checks
        // below name only the first and the last of the 50 words, so they do not depend on how
        // many calls one word takes.
        if (++searches == 20) build.StopRequested = true;
    };
    bool windowClosed = false, stopHidden = false;
    build.hooks.closeWordsWindow = [&] { windowClosed = true; };
    build.hooks.hideStop = [&] { stopHidden = true; };
    bool viewerShown = false;
    build.hooks.showWordsWindow = [&] { viewerShown = true; };
    BuildRequest request;
    request.sourcePath = src;  // the question is asked: the default is yes
    ASSERT_EQ(build.Run(request), BuildOutcome::Stopped);
    EXPECT_TRUE(windowClosed);
    EXPECT_TRUE(stopHidden);
    // A stopped build closes the words window and does not bring it up again. The test without
    // suggestions checks the opposite after a normal end.
    EXPECT_FALSE(viewerShown);
    // The partial database becomes the current one, just as a finished one would.
    EXPECT_EQ(program.settings.WordsDatabase, Database(src));
    const QStringList words = AllWords(Database(src));
    EXPECT_TRUE(words.contains("W0"));
    EXPECT_FALSE(words.contains("W49"));
    EXPECT_FALSE(build.StatisticsWritten);
    EXPECT_FALSE(QString::fromLatin1(ReadFileBytes(work + "PROG.SUG"))
                     .contains("Total number of definitions used"));
    EXPECT_TRUE(program.run.TopLevelFile.isEmpty());
}

// Answering No to the suggestions question leaves out the report and its statistics, but the
// database is built and the words window is shown.
TEST_F(BuildTest, WithoutSuggestionsNoReportIsWritten) {
    const QString src = Source("PROG.KEL", {": A DUP ;"});
    prompter.answers = {PromptAnswer::No};
    bool viewerShown = false;
    build.hooks.showWordsWindow = [&] { viewerShown = true; };
    ASSERT_EQ(build.BuildWordsDatabase(src), BuildOutcome::Finished);
    EXPECT_EQ(prompter.boxes[0].text, SuggestionsQuestion());
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::YesNo);
    EXPECT_FALSE(QFile::exists(work + "PROG.SUG"));
    EXPECT_FALSE(build.StatisticsWritten);
    EXPECT_TRUE(viewerShown);
    EXPECT_TRUE(Record(Database(src), "A").found);
}

TEST_F(BuildTest, MoreThanAThousandUnreferencedWordsBuildFine) {
    QStringList lines;
    for (int i = 0; i < 1100; ++i) lines << QStringLiteral("VARIABLE V%1").arg(i);
    // The variables are never used again, which gives 1100 unreferenced words. The O words are all
    // defined before the third loop names each of them once, which gives 1050 words with a single
    // reference. Both lists go past a thousand entries.
    for (int i = 0; i < 1050; ++i) lines << QStringLiteral(": O%1 ;").arg(i);
    for (int i = 0; i < 1050; ++i) lines << QStringLiteral("O%1").arg(i);
    const QString src = Source("PROG.KEL", lines);
    ASSERT_EQ(Build(src, true), BuildOutcome::Finished);
    EXPECT_EQ(build.Statistics.unreferenced.size(), 1100);
    EXPECT_EQ(build.Statistics.once.size(), 1050);
    const QString report = QString::fromLatin1(ReadFileBytes(work + "PROG.SUG"));
    EXPECT_TRUE(report.contains("There are 1100 of these definitions.\r\n"));
    EXPECT_TRUE(report.contains("There are 1050 of these definitions.\r\n"));
    EXPECT_TRUE(report.contains("User defined words    not used:    1100 \r\n"));
}

// The report tail of a small program against the hand-written expected
// file, line by line.
TEST_F(BuildTest, ReportTailMatchesTheExpectedFile) {
    Source("SCREEN.KEL",
           {": CLS 12 EMIT ;", ": A-VERY-LONG-WORD-NAME-OF-33-CHARS 1 ;", ": AT-ONCE CLS ;"});
    const QString src = Source("PROG.KEL", {"INCLUDE SCREEN", ": SQ DUP * ;", "VARIABLE UNUSED",
                                            ": MAIN CLS 5 SQ SQ . ;", "MAIN"});
    program.settings.ComputerType = QStringLiteral("4810ANS");
    ASSERT_EQ(Build(src, true), BuildOutcome::Finished);
    QStringList lines =
        QString::fromLatin1(ReadFileBytes(work + "PROG.SUG")).split(QStringLiteral("\r\n"));
    ASSERT_TRUE(lines.size() > 5);
    ASSERT_EQ(lines.takeLast(), QString());  // every line ends with CR LF
    // The header: the title padded to column 64, then the stamp.
    EXPECT_EQ(lines[0].left(63),
              (QStringLiteral("REPORT ON ") + ShortenName(DatabaseDisplayName(Database(src))))
                  .leftJustified(63));
    EXPECT_EQ(
        lines.mid(1, 4),
        QStringList({"",
                     "   This report comes from an analysis of source code and all INCLUDE "
                     "files",
                     "   and not to the compiled code. As a result it may contain errors.", ""}));
    // The expected file uses plain line feeds and placeholders, because the real names hold the
    // path of the temporary folder and differ in each run. They are filled in below with the same
    // shortening that the report uses.
    QStringList expected = QString::fromLatin1(ReadFileBytes(FixturePath("words/report-tail.txt")))
                               .split(QLatin1Char('\n'));
    ASSERT_EQ(expected.takeLast(), QString());
    const QString shortWork = ShortenName(work + "SCREEN.KEL");
    const QString shortProg = ShortenName(src);
    for (QString& line : expected) {
        line.replace("<SCREEN>", shortWork);
        line.replace("<PROG>", shortProg);
        line.replace("<NAME>", ShortenName(DatabaseDisplayName(Database(src))));
    }
    const QStringList tail = lines.mid(5);
    // The sizes have to agree before the loop, which indexes both lists by the length of the
    // expected one. On a mismatch the whole tail is printed.
    ASSERT_EQ(tail.size(), expected.size()) << qPrintable(tail.join('\n'));
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(tail[i], expected[i]) << "line " << i;
}

TEST_F(BuildTest, NoReferencedDefinitionsSaysSo) {
    // A comment gives neither a definition nor a reference. The build still finishes, and the
    // report replaces its list with one sentence and a total of 0, leaving out the section on
    // needed files.
    const QString src = Source("PROG.KEL", {"\\ only a comment"});
    ASSERT_EQ(Build(src, true), BuildOutcome::Finished);
    const QString report = QString::fromLatin1(ReadFileBytes(work + "PROG.SUG"));
    EXPECT_TRUE(report.contains("\r\n   No referenced definitions found in " +
                                ShortenName(DatabaseDisplayName(Database(src))) + "\r\n\r\n" +
                                QString(79, '-') +
                                "\r\nTotal number of definitions used:  0 \r\n"));
    EXPECT_FALSE(report.contains("Files needed for"));
}

TEST_F(BuildTest, AFaultyTemplateGivesTheDatabaseMessage) {
    // The template exists but its 2048 bytes are no database. That gives DatabaseFaulty and a
    // message naming the template, unlike a missing template, which ends as Failed.
    ASSERT_TRUE(WriteFileBytes(program.derived.DefaultDatabasePath, QByteArray(2048, 'j')));
    const QString src = Source("PROG.KEL", {": A ;"});
    ASSERT_EQ(Build(src), BuildOutcome::DatabaseFaulty);
    EXPECT_EQ(prompter.lastText(), "Database file " + program.derived.DefaultDatabasePath +
                                       " is missing, corrupt, an old version or otherwise faulty.");
    EXPECT_EQ(prompter.boxes.last().icon, PromptIcon::Information);
}

TEST_F(BuildTest, AMissingTemplateEndsWithTheSystemsError) {
    QFile::remove(program.derived.DefaultDatabasePath);
    const QString src = Source("PROG.KEL", {": A ;"});
    ASSERT_EQ(Build(src), BuildOutcome::Failed);
    // The rest of the message comes from the system and may vary, so only its beginning is
    // checked.
    EXPECT_TRUE(prompter.lastText().startsWith("Error: ")) << qPrintable(prompter.lastText());
    // The failure leaves no empty or half-made database beside the source.
    EXPECT_FALSE(QFile::exists(Database(src)));
}

TEST_F(BuildTest, AFileThatIsNoDatabaseIsReplacedOnlyOnYes) {
    const QString src = Source("PROG.KEL", {": A ;"});
    ASSERT_TRUE(WriteFileBytes(Database(src), "my own notes"));
    // The first answer is for the suggestions, the second for the replacement. Refusing the second
    // cancels the build before the file is touched, so its bytes are the same afterwards.
    prompter.answers = {PromptAnswer::No, PromptAnswer::No};  // no suggestions; keep the file
    ASSERT_EQ(build.BuildWordsDatabase(src), BuildOutcome::Cancelled);
    EXPECT_EQ(prompter.boxes[1].text, ReplaceNonDatabaseQuestion(Database(src)));
    EXPECT_EQ(ReadFileBytes(Database(src)), QByteArray("my own notes"));

    prompter.answers = {PromptAnswer::No, PromptAnswer::Yes};
    ASSERT_EQ(build.BuildWordsDatabase(src), BuildOutcome::Finished);
    EXPECT_TRUE(Record(Database(src), "A").found);
    // An earlier words database is replaced without a question.
    prompter.Clear();
    // Only one answer is queued and only one box is expected: the database made by the run above
    // is recognised as a words database, which brings no second question.
    prompter.answers = {PromptAnswer::No};
    ASSERT_EQ(build.BuildWordsDatabase(src), BuildOutcome::Finished);
    EXPECT_EQ(prompter.boxes.size(), 1);
}

TEST_F(BuildTest, AnExistingReportIsReplacedOnlyAfterTheOverwriteQuestion) {
    const QString src = Source("PROG.KEL", {": A ;"});
    ASSERT_TRUE(WriteFileBytes(work + "PROG.SUG", "old report"));
    // Yes to the suggestions leads to the overwrite question for the report. It comes before the
    // database is created, so Cancel leaves the old report as it was and no database behind.
    prompter.answers = {PromptAnswer::Yes, PromptAnswer::Cancel};
    ASSERT_EQ(build.BuildWordsDatabase(src), BuildOutcome::Cancelled);
    EXPECT_EQ(prompter.boxes[1].text, "File " + work + "PROG.SUG already exists. Overwrite?");
    EXPECT_EQ(ReadFileBytes(work + "PROG.SUG"), QByteArray("old report"));
    EXPECT_FALSE(QFile::exists(Database(src)));
}

TEST_F(BuildTest, MakeDatabaseRefusalsAndQuestion) {
    const QString src = Source("PROG.KEL", {": A ;"});
    struct Case {
        const char* type;
        BusyState busy;
        QString file;
        QString message;
    } cases[] = {
        {"Terminal", BusyState::Idle, src, NotDevelopmentModeText()},
        {"4810ANS", BusyState::Compiling, src, kWaitCompilingMessage},
        {"4810ANS", BusyState::BuildingWords, src, kWaitBuildingMessage},
        {"4810ANS", BusyState::Idle, work + "prog.kel", kMakeExtensionMessage},
    };
    for (const Case& c : cases) {
        prompter.Clear();
        program.settings.ComputerType = c.type;
        program.run.BusyState = c.busy;
        // The result only has to differ from Finished. Which refusal it was is told by the
        // message, and the single box shows that the question is not asked after a refusal.
        EXPECT_NE(MakeDatabase(program, build, c.file), BuildOutcome::Finished) << c.type;
        ASSERT_EQ(prompter.boxes.size(), 1) << c.type;
        EXPECT_EQ(prompter.boxes[0].text, c.message);
        EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
    }
    EXPECT_FALSE(QFile::exists(work + "prog.MDB"));
    program.settings.ComputerType = "4810ANS";
    program.run.BusyState = BusyState::Idle;

    prompter.Clear();
    prompter.answers = {PromptAnswer::Cancel};
    EXPECT_EQ(MakeDatabase(program, build, src), BuildOutcome::Cancelled);
    EXPECT_EQ(prompter.boxes[0].text, MakeDatabaseQuestion(src));
    EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(program.run.BusyState, BusyState::Idle);

    prompter.Clear();
    // Empty until yield is called, so the comparison below also fails if the build never yields.
    std::optional<BusyState> busyDuring;
    program.yield = [&] { busyDuring = program.run.BusyState; };
    // Ok starts the build and No declines the suggestions. The busy state is set while the build
    // runs and has to be back at Idle afterwards, or later commands would be refused.
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::No};
    EXPECT_EQ(MakeDatabase(program, build, src), BuildOutcome::Finished);
    EXPECT_EQ(busyDuring, BusyState::BuildingWords);
    EXPECT_EQ(program.run.BusyState, BusyState::Idle);
}

TEST_F(BuildTest, ASecondBuildWhileOneRunsIsRefused) {
    const QString src = Source("PROG.KEL", {": A ;", ": B ;"});
    std::optional<BuildOutcome> inner;
    program.yield = [&] {
        // Called from inside the running build, this enters the command a second time, as a click
        // would. The inner call has to return without asking anything, since it would otherwise
        // use up answers queued for the outer build. The outer build then goes on to record B.
        if (!inner) inner = MakeDatabase(program, build, src);
    };
    prompter.answers = {PromptAnswer::Ok, PromptAnswer::No};
    EXPECT_EQ(MakeDatabase(program, build, src), BuildOutcome::Finished);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(*inner, BuildOutcome::Refused);
    EXPECT_EQ(prompter.lastText(), kWaitBuildingMessage);
    EXPECT_TRUE(Record(Database(src), "B").found);
}

TEST_F(BuildTest, KelcDatabasePrintsTheReportTail) {
    const QString src = Source("PROG.KEL", {": SQ DUP * ;", "VARIABLE V", "5 SQ ."});
    QProcess kelc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The command runs in a process of its own and cannot see the fixture's Program, so its
    // folders are handed over through the environment.
    env.insert("KELPC_HOME", program.derived.WindowsFolder);
    env.insert("KELPC_PROGRAM_FOLDER", program.derived.ProgramFolder);
    kelc.setProcessEnvironment(env);
    const QString out = root.path() + "/out/WORDS.MDB";
    QDir().mkpath(root.path() + "/out");
    kelc.start(KELC_EXE, {"database", src, "-o", out});
    ASSERT_TRUE(kelc.waitForFinished(60000));
    EXPECT_EQ(kelc.exitCode(), 0) << kelc.readAllStandardError().constData();
    const QString printed = QString::fromLocal8Bit(kelc.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("Forth ROM definitions     used:    5 \n")) << qPrintable(printed);
    EXPECT_TRUE(printed.contains("V                               " + ShortenName(src.toUpper())))
        << qPrintable(printed);
    EXPECT_TRUE(Record(out, "SQ").found);
    // With -o the database is written only to the given place, and none appears beside the source.
    EXPECT_FALSE(QFile::exists(Database(src)));

    // The same process object is started again with the same environment, now for a source that
    // does not exist. That gives exit code 4 and a message on the error stream.
    kelc.start(KELC_EXE, {"database", work + "NONE.KEL"});
    ASSERT_TRUE(kelc.waitForFinished(60000));
    EXPECT_EQ(kelc.exitCode(), 4);
    EXPECT_TRUE(kelc.readAllStandardError().contains("Can't open file"));
}

// One transaction per statement (the benchmark's comparison) runs the same
// build: the database it leaves is the one-transaction build's, record for
// record, counts included.
TEST_F(BuildTest, EveryStatementCommittingAloneBuildsTheSameDatabase) {
    const QString src =
        Source("PROG.KEL", {": SQ DUP * ;", ": DUP SWAP DROP ;", "VARIABLE V  SQ SQ DUP",
                            "CREATE TABLE 1 , 2 ,", "3 ,", ": SQ 2 * ; SQ . EMIT"});
    // Builds the same source into a database of the given name and returns its records as text,
    // one row each in table order. Declining the suggestions in the request avoids both the
    // question and the report.
    auto table = [&](bool oneTransaction, const QString& name) {
        BuildRequest request;
        request.sourcePath = src;
        request.databasePath = work + name;
        request.suggestionsWanted = false;
        request.oneTransaction = oneTransaction;
        EXPECT_EQ(build.Run(request), BuildOutcome::Finished);
        QStringList rows;
        WordsDatabase db;
        EXPECT_TRUE(db.Open(work + name));
        EXPECT_TRUE(db.Rom().MoveFirst());
        while (!db.Rom().EndOfTable()) {
            QStringList fields;
            for (const QString& field :
                 {words::kWord, words::kDefinition, words::kFile, words::kReferences}) {
                const QVariant value = db.Rom().Field(field);
                // Null gets a mark of its own, so that a word without a count and one with an
                // empty or zero value do not look alike in the comparison.
                fields << (value.isNull() ? QStringLiteral("<null>") : value.toString());
            }
            rows << fields.join(QLatin1Char('|'));
            EXPECT_TRUE(db.Rom().MoveNext());
        }
        return rows;
    };
    const QStringList batched = table(true, "ONE.MDB");
    const QStringList alone = table(false, "EACH.MDB");
    EXPECT_EQ(alone, batched);
    // Not two empty tables: the ROM words with the user's DUP in place of
    // the ROM one and counted, the second SQ in place of the first (the uses
    // on its own line went to the first), V, and the three-line CREATE.
    EXPECT_EQ(batched.size(), romWords.size() + 3);
    const QString file = ShortenName(src);
    const QString all = batched.join(QLatin1Char('\n'));
    // The DUP inside the first SQ was counted for the ROM word and lost with it. Only the one at
    // the end of the VARIABLE line is left, which gives 1.
    EXPECT_TRUE(batched.contains("DUP|: DUP SWAP DROP ;|" + file + "|1")) << qPrintable(all);
    EXPECT_TRUE(batched.contains("SQ|: SQ 2 * ; SQ . EMIT|" + file + "|<null>")) << qPrintable(all);
    // The line defining SQ ends the CREATE and is not taken into its text, although it has no
    // comma: a defining line stays out, unlike the plain line without a comma in the CREATE test
    // above.
    EXPECT_TRUE(batched.contains("TABLE|CREATE TABLE 1 , 2 ,\r\n3 ,|" + file + "|<null>"))
        << qPrintable(all);
    // EMIT stands behind the semicolon on the last line and is counted all the same. It keeps its
    // ROM description and has no file.
    EXPECT_TRUE(batched.contains("EMIT|rom EMIT|<null>|1")) << qPrintable(all);
}

}  // namespace
