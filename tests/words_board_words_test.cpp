// A word no source of the program defines is looked up among the board's
// own words: in the program's database beside its file first, then in the
// board's template; real SQLite files made by the template writer and the
// words build.
#include "core/words/BoardWords.h"
#include "support/WordsFixture.h"

using namespace kel;

namespace {

class BoardWordsTest : public test::WordsFixture {};

void Describe(const QString& databasePath, const QString& word, const QString& text) {
    WordsDatabase db;
    ASSERT_TRUE(db.Open(databasePath));
    ASSERT_TRUE(db.Rom().SeekEqual(word));
    ASSERT_FALSE(db.Rom().NoMatch());
    ASSERT_TRUE(db.Rom().Edit());
    ASSERT_TRUE(db.Rom().SetField(words::kDefinition, text));
    ASSERT_TRUE(db.Rom().Update());
}

QString Said(const std::optional<QString>& description) {
    return description ? QStringLiteral("[") + *description + QStringLiteral("]")
                       : QStringLiteral("none");
}

}  // namespace

TEST_F(BoardWordsTest, TheProgramsDatabaseIsAskedBeforeTheBoardsTemplate) {
    const QString main = Source("MAIN.KEL", {": SQUARE DUP * ;", "SQUARE ."});
    EXPECT_EQ(WordsDatabasesFor(program, main),
              (QStringList{work + "MAIN.MDB", program.derived.DefaultDatabasePath}));

    struct Case {
        const char* word;
        const char* before;  // only the template there
        const char* after;   // the program's database built, its DUP described anew
    } cases[] = {
        {"DUP", "[rom DUP]", "[the program's DUP]"},
        {"dup", "[rom DUP]", "[the program's DUP]"},  // as the boards find it
        {"SWAP", "[rom SWAP]", "[rom SWAP]"},
        {"SQUARE", "none", "none"},  // the program's own word, not the board's
        {"NOTHING", "none", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Said(BoardWordDescription(program, main, c.word)), c.before) << c.word;

    ASSERT_EQ(Build(main), BuildOutcome::Finished);
    ASSERT_TRUE(Record(Database(main), "SQUARE").found);
    Describe(Database(main), "DUP", "the program's DUP");
    for (const Case& c : cases)
        EXPECT_EQ(Said(BoardWordDescription(program, main, c.word)), c.after) << c.word;

    // No database at all: nothing to say.
    ASSERT_TRUE(QFile::remove(Database(main)));
    ASSERT_TRUE(QFile::remove(program.derived.DefaultDatabasePath));
    EXPECT_EQ(Said(BoardWordDescription(program, main, "DUP")), "none");
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST(BoardWords, TheMessageGivesTheDescriptionWhenThereIsOne) {
    EXPECT_EQ(BoardWordMessage("dup", "( x -- x x )"), "DUP is the board's own word: ( x -- x x )");
    EXPECT_EQ(BoardWordMessage("EMIT", ""), "EMIT is the board's own word.");
}
