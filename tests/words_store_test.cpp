// The words database store on real SQLite files: the table operations the
// build and the words window use, and the checks made when a file is opened.
#include "core/words/Sqlite.h"
#include "core/words/TemplateSource.h"
#include "core/words/WordsDatabase.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace kel;
using namespace kel::test;

namespace {

// Writes a small words database into a fresh temporary folder and opens it through WordsDatabase,
// so that each test starts from the same five ROM words and two suggestion rows in a real SQLite
// file. The tests move and edit through db.Rom() and db.Suggest(), where a seek or a move sets the
// current record and Field, Edit and Delete then act on it. Walk reads the whole ROM table in
// index order, and Execute changes the file from outside db. Tests that damage, lock or reread the
// file close db first.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.path() + QStringLiteral("/W.MDB");
        QString error;
        // The words are given out of index order, and ABC and abc differ in letter case only, so a
        // walk shows the order of the index and not that of insertion. A suggestion row holds the
        // pattern, its correction and its notes; the second has an empty correction, which is read
        // back as null.
        ASSERT_TRUE(WriteTemplateDatabase(
            path,
            {{"DUP", "copy"}, {"ABC", "abc"}, {"SWAP", "swap"}, {"abc", "lower"}, {"AB", "ab"}},
            {{"SWAP DROP", "NIP", "nip"}, {"0 0", "", "zeros"}}, &error))
            << qPrintable(error);
        ASSERT_TRUE(db.Open(path)) << qPrintable(db.LastError());
    }

    // Moving past the last record succeeds and sets EndOfTable, which ends the loop. The checks
    // are EXPECT because a gtest ASSERT can't be used in a function that returns a value.
    QStringList Walk() {
        QStringList words;
        EXPECT_TRUE(db.Rom().MoveFirst());
        while (!db.Rom().EndOfTable()) {
            words << db.Rom().Field(words::kWord).toString();
            EXPECT_TRUE(db.Rom().MoveNext());
        }
        return words;
    }

    // Runs text of the test's own on a second connection to the file.
    void Execute(const char* sql) {
        // A failed ASSERT here leaves Execute alone; the calling test runs on with the file
        // unchanged.
        sqlite::Database other;
        ASSERT_TRUE(other.Open(path, sqlite::Database::Mode::ReadWrite));
        ASSERT_TRUE(other.Execute(sql)) << qPrintable(other.LastError());
    }

    // Declared before db on purpose of order: members are destroyed in reverse, so db goes before
    // the folder holding its file is removed.
    QTemporaryDir dir{TestHome() + QStringLiteral("store-XXXXXX")};
    QString path;
    WordsDatabase db;
};

TEST_F(StoreTest, WalksTheWordsInIndexOrderAndSeeksExactly) {
    // Capitals sort before small letters, so abc comes after SWAP, and a word comes before a
    // longer one that it begins: AB, then ABC.
    EXPECT_EQ(Walk(), QStringList({"AB", "ABC", "DUP", "SWAP", "abc"}));

    IndexedTable& rom = db.Rom();
    ASSERT_TRUE(rom.SeekEqual("abc"));
    EXPECT_FALSE(rom.NoMatch());
    EXPECT_EQ(rom.Field(words::kDefinition).toString(), "lower");
    // A seek that finds nothing still returns true; the miss is told by NoMatch, so callers must
    // check both.
    ASSERT_TRUE(rom.SeekEqual("Abc"));  // letter case counts
    EXPECT_TRUE(rom.NoMatch());
    ASSERT_TRUE(rom.SeekEqual("AB "));  // and so do blanks, for the exact seek
    EXPECT_TRUE(rom.NoMatch());
}

TEST_F(StoreTest, SeekAtOrAfterIgnoresTrailingBlanksOfThePaddedKey) {
    IndexedTable& rom = db.Rom();
    struct Case {
        const char* key;
        // ABB is not in the table and lands on ABC, the next word up; b sorts after abc, the last
        // word, so nothing is found. The padded AB would sort after plain AB if its blanks
        // counted, and the seek would then give ABC.
        const char* found;  // nullptr: nothing at or after the key
    } cases[] = {
        {"AB         ", "AB"}, {"ABB", "ABC"}, {"A", "AB"}, {"SWAP", "SWAP"}, {"b", nullptr}};
    for (const Case& c : cases) {
        ASSERT_TRUE(rom.SeekGreaterOrEqual(c.key));
        if (!c.found) {
            EXPECT_TRUE(rom.NoMatch()) << c.key;
            EXPECT_TRUE(rom.EndOfTable()) << c.key;
            continue;
        }
        EXPECT_FALSE(rom.NoMatch()) << c.key;
        EXPECT_EQ(rom.Field(words::kWord).toString(), c.found) << c.key;
    }
    // The last case left the table at its end; MoveLast gives a current record again.
    ASSERT_TRUE(rom.MoveLast());
    EXPECT_EQ(rom.Field(words::kWord).toString(), "abc");
}

TEST_F(StoreTest, NullIsADistinctValueAndSurvivesEditAndReopen) {
    IndexedTable& rom = db.Rom();
    ASSERT_TRUE(rom.SeekEqual("DUP"));
    EXPECT_TRUE(rom.Field(words::kFile).isNull());
    EXPECT_TRUE(rom.Field(words::kReferences).isNull());
    ASSERT_TRUE(rom.Edit());
    EXPECT_TRUE(rom.SetField(words::kReferences, 0));
    EXPECT_TRUE(rom.SetField(words::kFile, QString("")));
    // An unknown field is refused by SetField itself, and the edit stays open: Update still stores
    // the two values set before.
    EXPECT_FALSE(rom.SetField("NoSuchField", 1));
    ASSERT_TRUE(rom.Update());

    // Reopening makes the checks read what reached the file, not values kept by the open table.
    db.Close();
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Rom().SeekEqual("DUP"));
    EXPECT_FALSE(db.Rom().Field(words::kReferences).isNull());
    EXPECT_EQ(db.Rom().Field(words::kReferences).toInt(), 0);
    EXPECT_FALSE(db.Rom().Field(words::kFile).isNull());  // empty text is not null
    EXPECT_TRUE(db.Rom().Field(words::kDefinition).toString() == "copy");

    ASSERT_TRUE(db.Suggest().MoveFirst());
    EXPECT_EQ(db.Suggest().Field(words::kError).toString(), "0 0");
    // The template's empty correction comes back as null, unlike the empty text that SetField
    // stored in the file field above.
    EXPECT_TRUE(db.Suggest().Field(words::kCorrection).isNull());
    EXPECT_EQ(db.Suggest().Field(words::kSuggestNotes).toString(), "zeros");
}

TEST_F(StoreTest, AddAndDeleteInsideOneBatchAndWalkOnAfterADelete) {
    IndexedTable& rom = db.Rom();
    ASSERT_TRUE(db.BeginBatch());
    rom.AddNew();
    rom.SetField(words::kWord, "CUBE");
    rom.SetField(words::kDefinition, ": CUBE DUP DUP * * ;");
    rom.SetField(words::kFile, "PROG.KEL");
    ASSERT_TRUE(rom.Update());
    EXPECT_EQ(rom.Field(words::kWord).toString(), "CUBE");  // the new record is current

    // Deleting while walking: the walk goes on with the next record.
    ASSERT_TRUE(rom.SeekEqual("ABC"));
    ASSERT_TRUE(rom.Delete());
    // Right after a delete EndOfTable is true although records follow, so a loop that deletes must
    // call MoveNext before it tests for the end. Here that step goes from the deleted ABC to CUBE,
    // which was added in the same batch.
    EXPECT_TRUE(rom.EndOfTable());
    ASSERT_TRUE(rom.MoveNext());
    EXPECT_EQ(rom.Field(words::kWord).toString(), "CUBE");
    ASSERT_TRUE(db.CommitBatch());

    EXPECT_EQ(Walk(), QStringList({"AB", "CUBE", "DUP", "SWAP", "abc"}));
    ASSERT_TRUE(rom.SeekEqual("CUBE"));
    EXPECT_EQ(rom.Field(words::kFile).toString(), "PROG.KEL");
}

TEST_F(StoreTest, ARolledBackBatchLeavesTheFileAsItWas) {
    ASSERT_TRUE(db.BeginBatch());
    ASSERT_TRUE(db.Rom().SeekEqual("DUP"));
    ASSERT_TRUE(db.Rom().Delete());
    // The delete has already succeeded inside the batch, so it is the rollback that brings DUP
    // back.
    db.RollbackBatch();
    db.Close();
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Rom().SeekEqual("DUP"));
    EXPECT_FALSE(db.Rom().NoMatch());
}

TEST_F(StoreTest, OpenRefusesWhatIsNotACurrentWordsDatabase) {
    db.Close();
    struct Case {
        const char* name;
        // Damages the freshly written file in one way, so that the failure expected beside it has
        // a single cause.
        std::function<void()> make;
        WordsOpenFailure failure;
    };
    const std::vector<Case> cases = {
        {"missing", [&] { QFile::remove(path); }, WordsOpenFailure::Missing},
        {"text file", [&] { ASSERT_TRUE(WriteFileBytes(path, QByteArray(4096, 'x'))); },
         WordsOpenFailure::NotADatabase},
        {"older schema", [&] { Execute("PRAGMA user_version = 0"); }, WordsOpenFailure::OldVersion},
        {"newer schema", [&] { Execute("PRAGMA user_version = 99"); },
         WordsOpenFailure::NewerVersion},
        {"no index", [&] { Execute("DROP INDEX inxWord"); }, WordsOpenFailure::Faulty},
        {"no suggestions table", [&] { Execute("DROP TABLE tblSuggest"); },
         WordsOpenFailure::Faulty},
        {"field missing",
         [&] {
             // The new table keeps the name ROM, the Word field and the index inxWord, so the
             // missing fields are what Open has to notice.
             Execute(
                 "DROP TABLE ROM; CREATE TABLE ROM (Word TEXT); "
                 "CREATE INDEX inxWord ON ROM (Word)");
         },
         WordsOpenFailure::Faulty},
    };
    for (const Case& c : cases) {
        // Each case starts from a new file, since the one before left it removed, overwritten or
        // altered.
        QFile::remove(path);
        QString error;
        ASSERT_TRUE(WriteTemplateDatabase(path, {{"DUP", "copy"}}, {}, &error));
        c.make();
        EXPECT_FALSE(db.Open(path)) << c.name;
        EXPECT_EQ(db.Failure(), c.failure) << c.name;
        // A refused Open leaves db closed, so the next case can call Open again without a Close.
        EXPECT_FALSE(db.IsOpen()) << c.name;
        EXPECT_FALSE(db.LastError().isEmpty()) << c.name;
    }
    QFile::remove(path);
    QString error;
    ASSERT_TRUE(WriteTemplateDatabase(path, {{"DUP", "copy"}}, {}, &error));
    Execute("PRAGMA user_version = 0");
    ASSERT_FALSE(db.Open(path));
    // The message must name the schema version found in the file, here the 0 just set.
    EXPECT_TRUE(db.LastError().contains("schema version 0")) << qPrintable(db.LastError());
}

TEST_F(StoreTest, ADatabaseLockedByAnotherProgramIsReportedAsLocked) {
    db.Close();
    sqlite::Database other;
    ASSERT_TRUE(other.Open(path, sqlite::Database::Mode::ReadWrite));
    // EXCLUSIVE takes the lock at once and not at the first write, so the file is already locked
    // when Open runs.
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(db.Open(path));
    EXPECT_EQ(db.Failure(), WordsOpenFailure::Locked);
    ASSERT_TRUE(other.Execute("COMMIT"));
    // The same object opens normally once the lock is gone; the earlier failure does not stick.
    EXPECT_TRUE(db.Open(path));
}

TEST_F(StoreTest, KeysAndValuesAreBoundNeverRunAsText) {
    IndexedTable& rom = db.Rom();
    // Pasted into a statement, the quote would end the text literal and the rest would run. As a
    // bound value it is stored and found again character for character.
    const QString hostile = QStringLiteral("X'); DROP TABLE ROM; --");
    rom.AddNew();
    rom.SetField(words::kWord, hostile);
    rom.SetField(words::kDefinition, QStringLiteral("\"; DELETE FROM ROM; \""));
    ASSERT_TRUE(rom.Update());
    ASSERT_TRUE(rom.SeekEqual(hostile));
    EXPECT_FALSE(rom.NoMatch());
    // The five words of SetUp and the new one: neither text dropped the table or deleted a record.
    EXPECT_EQ(Walk().size(), 6);
}

}  // namespace

// The build counts references in one statement a word: it changes the record
// SeekEqual would find (exact key, the first of equal keys), counts a null
// field as 0, and tells when there was none.
TEST_F(StoreTest, IncrementCountsOnTheRecordTheExactSeekFinds) {
    IndexedTable& rom = db.Rom();
    // A second DUP after the first: only the first is counted.
    rom.AddNew();
    ASSERT_TRUE(rom.SetField(words::kWord, "DUP"));
    ASSERT_TRUE(rom.SetField(words::kDefinition, "user DUP"));
    ASSERT_TRUE(rom.Update());
    bool found = false;
    for (int i = 0; i < 3; ++i) {
        // The return value tells whether the statement could run, found whether a record had the
        // key. Dup below gives true with found false, and an unknown field gives false.
        ASSERT_TRUE(rom.IncrementFieldOfKey("DUP", words::kReferences, &found));
        EXPECT_TRUE(found);
    }
    ASSERT_TRUE(rom.IncrementFieldOfKey("abc", words::kReferences, &found));
    ASSERT_TRUE(rom.IncrementFieldOfKey("Dup", words::kReferences, &found));
    EXPECT_FALSE(found);  // letter case counts, as for the seek
    EXPECT_FALSE(rom.IncrementFieldOfKey("DUP", "NoSuchField", &found));

    ASSERT_TRUE(rom.SeekEqual("DUP"));
    EXPECT_EQ(rom.Field(words::kDefinition).toString(), "copy");
    // The field was null: the three calls take it to 1, 2 and 3.
    EXPECT_EQ(rom.Field(words::kReferences).toLongLong(), 3);
    // Equal keys lie next to each other in the order they were added, so one step leads to the
    // second DUP, whose count is still null.
    ASSERT_TRUE(rom.MoveNext());
    EXPECT_EQ(rom.Field(words::kDefinition).toString(), "user DUP");
    EXPECT_TRUE(rom.Field(words::kReferences).isNull());
    ASSERT_TRUE(rom.SeekEqual("abc"));
    EXPECT_EQ(rom.Field(words::kReferences).toLongLong(), 1);
    ASSERT_TRUE(rom.SeekEqual("ABC"));
    EXPECT_TRUE(rom.Field(words::kReferences).isNull());
}

// With the keys held in memory (the build's way) every seek, count, add,
// edit and delete gives what the index alone gives: the same steps run on
// two copies of one file, one of them holding its keys, and both end as
// written out here.
TEST_F(StoreTest, KeysHeldInMemoryAnswerAsTheIndexDoes) {
    const QString copyPath = dir.path() + QStringLiteral("/HELD.MDB");
    // Copied before any step runs, so both tables begin with the same records.
    ASSERT_TRUE(QFile::copy(path, copyPath));
    WordsDatabase held;
    ASSERT_TRUE(held.Open(copyPath)) << qPrintable(held.LastError());
    ASSERT_TRUE(held.Rom().HoldKeysInMemory()) << qPrintable(held.LastError());

    // Runs the steps on one table and logs each seek and count as the key and its outcome, such as
    // "DUP copy" or "Dup not counted". Edit and Delete act on the record of the seek just before
    // them, so the order of the steps matters.
    auto steps = [](IndexedTable& rom) {
        QStringList log;
        auto seek = [&](const QString& key) {
            EXPECT_TRUE(rom.SeekEqual(key));
            log << key + (rom.NoMatch()
                              ? QStringLiteral(" none")
                              : QStringLiteral(" ") + rom.Field(words::kDefinition).toString());
        };
        auto count = [&](const QString& key) {
            bool found = false;
            EXPECT_TRUE(rom.IncrementFieldOfKey(key, words::kReferences, &found));
            log << key + (found ? QStringLiteral(" counted") : QStringLiteral(" not counted"));
        };
        auto add = [&](const QVariant& key, const QString& definition) {
            rom.AddNew();
            rom.SetField(words::kWord, key);
            rom.SetField(words::kDefinition, definition);
            EXPECT_TRUE(rom.Update());
        };
        count("DUP");
        count("Dup");
        add("DUP", "user DUP");
        count("DUP");
        seek("DUP");
        EXPECT_TRUE(rom.Delete());  // the first DUP: the user's is first now
        count("DUP");
        seek("DUP");
        seek("ABC");
        EXPECT_TRUE(rom.Edit());
        // Changing the key of a record must take the old key out of the held keys and put the new
        // one in: ABC is then not found, and XYZ gives the definition of ABC.
        rom.SetField(words::kWord, "XYZ");
        EXPECT_TRUE(rom.Update());
        seek("ABC");
        count("XYZ");
        seek("XYZ");
        add("NEW", "new");
        seek("NEW");
        EXPECT_TRUE(rom.Delete());
        seek("NEW");
        count("NEW");
        add(42, "a number as key");  // stored as the text 42
        seek("42");
        count("42");
        return log;
    };
    const QStringList expected = {
        "DUP counted",  "Dup not counted", "DUP counted",     "DUP copy",           "DUP counted",
        "DUP user DUP", "ABC abc",         "ABC none",        "XYZ counted",        "XYZ abc",
        "NEW new",      "NEW none",        "NEW not counted", "42 a number as key", "42 counted"};
    EXPECT_EQ(steps(db.Rom()), expected);
    EXPECT_EQ(steps(held.Rom()), expected);

    // Reads the end state by walking instead of seeking, so it also shows records that no logged
    // seek reached. A null count gives empty text, as in "AB=".
    auto table = [](IndexedTable& rom) {
        QStringList rows;
        EXPECT_TRUE(rom.MoveFirst());
        while (!rom.EndOfTable()) {
            rows << rom.Field(words::kWord).toString() + QLatin1Char('=') +
                        rom.Field(words::kReferences).toString();
            EXPECT_TRUE(rom.MoveNext());
        }
        return rows;
    };
    // DUP ends at 1: the first DUP was counted twice and then deleted, and the user's DUP was
    // counted once after that. NEW was added and deleted again, and 42 comes first because digits
    // sort before letters.
    const QStringList rows = {"42=1", "AB=", "DUP=1", "SWAP=", "XYZ=1", "abc="};
    EXPECT_EQ(table(db.Rom()), rows);
    EXPECT_EQ(table(held.Rom()), rows);
}
