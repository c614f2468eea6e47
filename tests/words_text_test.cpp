// The text rules of the words build (defining words, string blanking, the
// number rule of the reference count) and the template sources we ship.
#include "core/compiler/DefiningWords.h"
#include "core/words/TemplateSource.h"
#include "core/words/WordsDatabase.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSet>

using namespace kel;
using namespace kel::test;

namespace {

// The match is on the whole word and on case: variable in small letters, the doubled colon and
// END-CODE come out as None although each resembles a word that defines something. The empty word
// is None too.
TEST(DefiningWordsTest, KindsTable) {
    struct Case {
        const char* word;
        DefinitionKind kind;
    } cases[] = {
        {"VALUE", DefinitionKind::SingleLine},
        {"CONSTANT", DefinitionKind::SingleLine},
        {"2CONSTANT", DefinitionKind::SingleLine},
        {"VARIABLE", DefinitionKind::SingleLine},
        {"2VARIABLE", DefinitionKind::SingleLine},
        {"MARKER", DefinitionKind::SingleLine},
        {"USER", DefinitionKind::SingleLine},
        {"DEFER", DefinitionKind::SingleLine},
        {":", DefinitionKind::Colon},
        {"CODE", DefinitionKind::Code},
        {"CREATE", DefinitionKind::Create},
        {"variable", DefinitionKind::None},
        {"::", DefinitionKind::None},
        {"END-CODE", DefinitionKind::None},
        {"", DefinitionKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KindOfWord(c.word), c.kind) << c.word;
}

// The position is a column counted from 1 and is both input and output. In this line VALUE fills
// columns 3 to 7, so the search leaves the position at 9, on the X; the second call goes on from
// there and finds the VALUE at column 13.
TEST(DefiningWordsTest, SearchResumesAfterTheDefiningWord) {
    const QString line = QStringLiteral("0 VALUE X 0 VALUE Y");
    int position = 1;
    ASSERT_EQ(FindDefiningWord(line, position), DefinitionKind::SingleLine);
    EXPECT_EQ(position, 9);
    EXPECT_EQ(DefinitionName(line, position), "X");
    ASSERT_EQ(FindDefiningWord(line, position), DefinitionKind::SingleLine);
    EXPECT_EQ(DefinitionName(line, position), "Y");
    EXPECT_EQ(FindDefiningWord(line, position), DefinitionKind::None);

    // A defining word at the end of the line has no name; tabs do not
    // separate words.
    position = 1;
    // The kind is still reported when the name is missing, so a caller has to expect an empty name
    // next to a valid kind.
    ASSERT_EQ(FindDefiningWord(QStringLiteral("5 VARIABLE"), position), DefinitionKind::SingleLine);
    EXPECT_EQ(DefinitionName(QStringLiteral("5 VARIABLE"), position), "");
    position = 1;
    EXPECT_EQ(FindDefiningWord(QStringLiteral("X\tVARIABLE\tY"), position), DefinitionKind::None);
    position = 1;
    // Column 1 is already past the end of an empty line; the search must report None there and not
    // read a character.
    EXPECT_EQ(FindDefiningWord(QString(), position), DefinitionKind::None);
}

// Blanking keeps the length of the line, so a column found in the blanked line is the same column
// in the original. The quotes stay and what lies between them becomes spaces: 9 for " SWAP DUP"
// with its leading space. The flag picks which words open a string, S" with it and the bare quote
// without it. A string that is never closed is blanked to the end of the line, 16 characters in
// that row.
TEST(DefiningWordsTest, StringTextsAreBlankedByBoard) {
    struct Case {
        const char* line;
        bool ans;
        const char* blanked;
    } cases[] = {
        {": HI .\" SWAP DUP\" DUP ;", true, ": HI .\"         \" DUP ;"},
        {": HI S\" SWAP\" ;", true, ": HI S\"     \" ;"},
        {": HI S\" SWAP\" ;", false, ": HI S\" SWAP\" ;"},
        {"\" SWAP\" DROP", false, "\"     \" DROP"},
        {"\" SWAP\" DROP", true, "\" SWAP\" DROP"},
        {".\" open to the end", true, ".\"                "},
        {"NO QUOTES HERE", true, "NO QUOTES HERE"},
        {"A.\"B\" C", true, "A.\"B\" C"},  // no space after the quote: not a string
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlankStringLiterals(c.line, c.ans), QString::fromLatin1(c.blanked)) << c.line;
}

// Numbers are looked up like other words. The exception goes by value: -1.2 and -0.7 both round to
// -1, and -1X has the prefix -1, while X-1 does not begin with a number and -2 has another value.
TEST(DefiningWordsTest, EveryWordIsLookedUpExceptMinusOne) {
    for (const char* word : {"DUP", "0", "1", "-2", "1+", "X-1", "SWAP"})
        EXPECT_TRUE(IsCountedWord(word)) << word;
    // -1 as its number value (rounded decimal prefix), and empty words.
    for (const char* word : {"", "-1", "-1.2", "-0.7", "-1X"})
        EXPECT_FALSE(IsCountedWord(word)) << word;
}

// The comparison is by words, so "1+" does not hold "1 +", but "0 1 + +" does, in its middle.
// Following such a suggestion would put the pattern straight back into the source, as DUP replaced
// by DUP DUP does.
TEST(TemplateSourceTest, RowsWithoutTheirOwnPatternOnly) {
    EXPECT_FALSE(CorrectionHoldsPattern({"1 +", "1+", "n"}));
    EXPECT_FALSE(CorrectionHoldsPattern({"SWAP DROP", "NIP", "n"}));
    EXPECT_FALSE(CorrectionHoldsPattern({"DUP", "", "note only"}));
    EXPECT_TRUE(CorrectionHoldsPattern({"DUP", "DUP DUP", "n"}));
    EXPECT_TRUE(CorrectionHoldsPattern({"1 +", "0 1 + +", "n"}));

    // The reader of the lists applies the same rule: a row that holds its own pattern fails the
    // whole read, and the error carries the number of the row's line, here 1.
    const QString list = TestHome() + QStringLiteral("loop.txt");
    ASSERT_TRUE(WriteFileBytes(list, "DUP | DUP DUP | loops\n"));
    QVector<TemplateSuggestion> rows;
    QString error;
    EXPECT_FALSE(ReadTemplateSuggestions(list, rows, &error));
    EXPECT_TRUE(error.contains(":1:")) << qPrintable(error);
}

// The templates the build made from our lists: each opens as a current words
// database, holds the notation entries and its board's words, and no
// suggestion's correction holds its own pattern.
TEST(TemplateSourceTest, ShippedTemplatesOpenAndAreSound) {
    struct Case {
        const char* file;
        const char* boardWord;  // a word only this family lists
    } cases[] = {{"KEL4810/W4810ANS.MDB", "POSTPONE"},
                 {"KEL4810/W4810Fig.MDB", "<BUILDS"},
                 {"KEL7731/W7731Fig.MDB", "<BUILDS"}};
    for (const Case& c : cases) {
        WordsDatabase db;
        const QString path = QStringLiteral(KELPC_SOURCE_DATA) + QLatin1Char('/') + c.file;
        // Fatal on failure, because the tables read below need an open database.
        ASSERT_TRUE(db.Open(path)) << c.file << " " << qPrintable(db.LastError());
        for (const char* word :
             {"^x", "(", "\\", "$xxxx", "\"x", "Rx", "@Rx", "@-Rx", "@Rx+", "DUP", c.boardWord}) {
            // The seek returning true means that it ran, not that it found something; NoMatch
            // gives the result, so both are checked.
            ASSERT_TRUE(db.Rom().SeekEqual(word));
            EXPECT_FALSE(db.Rom().NoMatch()) << c.file << " " << word;
            // File and references must be null in a template, not an empty text or a zero.
            EXPECT_TRUE(db.Rom().Field(words::kFile).isNull());
            EXPECT_TRUE(db.Rom().Field(words::kReferences).isNull());
            EXPECT_FALSE(db.Rom().Field(words::kDefinition).toString().isEmpty());
        }
        int rows = 0;
        ASSERT_TRUE(db.Suggest().MoveFirst());
        while (!db.Suggest().EndOfTable()) {
            ++rows;
            // The fields go in the order pattern, correction, notes; the pattern is stored in the
            // kError column.
            TemplateSuggestion row{db.Suggest().Field(words::kError).toString(),
                                   db.Suggest().Field(words::kCorrection).toString(),
                                   db.Suggest().Field(words::kSuggestNotes).toString()};
            EXPECT_FALSE(CorrectionHoldsPattern(row)) << c.file << " " << qPrintable(row.pattern);
            EXPECT_FALSE(row.pattern.isEmpty());
            // A failed move leaves the test at once; going on would check the same row without
            // end.
            ASSERT_TRUE(db.Suggest().MoveNext());
        }
        // Guards against a table so short that the loop above proves nothing.
        EXPECT_GT(rows, 5) << c.file;
    }
}

// Every word a template describes as the board's own is one the simulated
// board knows: a user who looks a word up and types it gets no "not found".
// The notation entries are not words and are left out.
TEST(TemplateSourceTest, EveryTemplateWordExistsOnItsBoard) {
    const QString templates = QStringLiteral(KELPC_SOURCE_TREE "/../templates/");
    QVector<TemplateWord> notation;
    QString error;
    // The notation entries are read from the list itself, so an entry added there is left out here
    // without a change to the test.
    ASSERT_TRUE(ReadTemplateWords(templates + "notation.words", notation, &error))
        << qPrintable(error);
    QSet<QString> notationWords;
    for (const TemplateWord& w : notation) notationWords.insert(w.word);
    struct Case {
        const char* file;
        const char* board;
    } cases[] = {{"KEL4810/W4810ANS.MDB", "4810ANS"},
                 {"KEL4810/W4810Fig.MDB", "4810Fig"},
                 {"KEL7731/W7731Fig.MDB", "7731Fig"}};
    for (const Case& c : cases) {
        // Puts the board's name into the failure messages of this pass.
        SCOPED_TRACE(c.board);
        QProcess sim;
        sim.start(
            QStringLiteral(KELSIM_EXE),
            {QStringLiteral("--board"), QString::fromLatin1(c.board), QStringLiteral("--words")});
        // Also false when the simulator could not be started, so the exit code below is read from
        // a run that ended.
        ASSERT_TRUE(sim.waitForFinished(60000));
        ASSERT_EQ(sim.exitCode(), 0);
        // One word a line; skipping empty parts drops the piece after the last line end.
        const QStringList listed = QString::fromLatin1(sim.readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QSet<QString> known(listed.begin(), listed.end());

        WordsDatabase db;
        ASSERT_TRUE(db.Open(QStringLiteral(KELPC_SOURCE_DATA) + QLatin1Char('/') + c.file))
            << qPrintable(db.LastError());
        int checked = 0;
        QStringList missing;
        ASSERT_TRUE(db.Rom().MoveFirst());
        while (!db.Rom().EndOfTable()) {
            const QString word = db.Rom().Field(words::kWord).toString().trimmed();
            if (!notationWords.contains(word)) {
                ++checked;
                // A word passes in capitals or exactly as written, so a template entry in small
                // letters matches a board that lists it in capitals. Missing words are collected,
                // so that one failure names them together.
                if (!known.contains(word.toUpper()) && !known.contains(word)) missing << word;
            }
            ASSERT_TRUE(db.Rom().MoveNext());
        }
        // Without this a nearly empty table, or a notation list that swallowed the words, would
        // pass.
        EXPECT_GT(checked, 100);
        EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QLatin1Char(' ')));
    }
}

}  // namespace
