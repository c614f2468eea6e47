// Line recall of the terminal: following the typed line, the keys of Up and
// Down, the limit of lines kept, and the file that keeps them between runs.
#include "core/link/LineRecall.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kel {
namespace {

struct TypedCase {
    const char* keys;
    const char* typedLine;
    QStringList lines;
};

TEST(LineRecallTyping, FollowsTheKeysSentToTheBoard) {
    const TypedCase cases[] = {
        {"1 2 +", "1 2 +", {}},
        {"1 2 +\r", "", {"1 2 +"}},
        {"DUPP\b .\r", "", {"DUP ."}},
        {"\b\bAB", "AB", {}},              // backspace on an empty line takes nothing
        {"\r\r", "", {}},                  // an empty line is no line to recall
        {"A\x03" "B\x1b", "AB", {}},       // other control characters change nothing
        {"ONE\rTWO\rTH", "TH", {"ONE", "TWO"}},
        {"X\r\nY", "Y", {"X"}},            // a line feed after the line end is nothing
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.keys);
        LineRecall recall;
        recall.Typed(QString::fromLatin1(c.keys));
        EXPECT_EQ(recall.TypedLine(), QString::fromLatin1(c.typedLine));
        EXPECT_EQ(recall.Lines(), c.lines);
    }
}

TEST(LineRecallKeys, UpAndDownEraseTheTypedLineWithBackspacesThenTypeTheRecalledOne) {
    LineRecall recall;
    EXPECT_FALSE(recall.RecallOlder().has_value());  // nothing sent yet
    recall.Typed(QStringLiteral("FIRST\rSECOND\rabc"));
    EXPECT_EQ(recall.RecallOlder(), QStringLiteral("\b\b\bSECOND"));
    EXPECT_EQ(recall.TypedLine(), QStringLiteral("SECOND"));
    EXPECT_EQ(recall.RecallOlder(), QStringLiteral("\b\b\b\b\b\bFIRST"));
    EXPECT_FALSE(recall.RecallOlder().has_value());  // at the oldest line
    EXPECT_EQ(recall.TypedLine(), QStringLiteral("FIRST"));
    // Edited after the recall: the erase counts what is typed now.
    recall.Typed(QStringLiteral("\b\bXY!"));
    EXPECT_EQ(recall.TypedLine(), QStringLiteral("FIRXY!"));
    EXPECT_EQ(recall.RecallNewer(), QStringLiteral("\b\b\b\b\b\bSECOND"));
    // Past the newest line: the typed line is erased and nothing is typed.
    EXPECT_EQ(recall.RecallNewer(), QStringLiteral("\b\b\b\b\b\b"));
    EXPECT_EQ(recall.TypedLine(), QString());
    EXPECT_FALSE(recall.RecallNewer().has_value());
    // A line sent after a recall goes to the end, and the next Up starts there.
    recall.RecallOlder();
    recall.Typed(QStringLiteral(" 1\r"));
    EXPECT_EQ(recall.Lines(), (QStringList{"FIRST", "SECOND", "SECOND 1"}));
    EXPECT_EQ(recall.RecallOlder(), QStringLiteral("SECOND 1"));
}

TEST(LineRecallKeys, AHaltLeavesNothingToErase) {
    LineRecall recall;
    recall.Typed(QStringLiteral("OLD\rhalf typ"));
    recall.ForgetTypedLine();
    EXPECT_EQ(recall.RecallOlder(), QStringLiteral("OLD"));
}

TEST(LineRecallFile, KeepsTheNewestHundredLinesForTheNextRun) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = LineRecall::FilePathIn(folder.path());
    EXPECT_TRUE(path.startsWith(folder.path() + QLatin1Char('/')));
    EXPECT_EQ(LineRecall::FilePathIn(folder.path() + QLatin1Char('/')), path);
    EXPECT_EQ(LineRecall::FilePathIn(QString()), QString());  // no folder: no file
    {
        LineRecall first(path);
        EXPECT_TRUE(first.Lines().isEmpty());
        for (int i = 1; i <= 130; ++i) first.Typed(QStringLiteral("LINE %1\r").arg(i));
        first.Typed(QStringLiteral("not sent"));
        ASSERT_EQ(first.Lines().size(), LineRecall::kLimit);
        EXPECT_EQ(first.Lines().first(), QStringLiteral("LINE 31"));
    }
    LineRecall next(path);
    ASSERT_EQ(next.Lines().size(), 100);
    EXPECT_EQ(next.Lines().first(), QStringLiteral("LINE 31"));
    EXPECT_EQ(next.Lines().last(), QStringLiteral("LINE 130"));
    EXPECT_EQ(next.TypedLine(), QString());  // a line not ended is not kept
    EXPECT_EQ(next.RecallOlder(), QStringLiteral("LINE 130"));
    // The file holds one line each, oldest first.
    const QByteArray bytes = test::ReadFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("LINE 31\n"));
    EXPECT_TRUE(bytes.endsWith("LINE 130\n"));
    EXPECT_EQ(bytes.count('\n'), 100);
}

TEST(LineRecallFile, AFileOfAnotherSystemIsReadAndLimited) {
    QTemporaryDir folder;
    const QString path = LineRecall::FilePathIn(folder.path());
    QByteArray bytes;
    for (int i = 0; i < 150; ++i) bytes += "L" + QByteArray::number(i) + "\r\n\r\n";
    ASSERT_TRUE(test::WriteFileBytes(path, bytes));
    LineRecall recall(path);
    ASSERT_EQ(recall.Lines().size(), 100);
    EXPECT_EQ(recall.Lines().first(), QStringLiteral("L50"));
    EXPECT_EQ(recall.Lines().last(), QStringLiteral("L149"));
}

TEST(LineRecallFile, AFolderThatCannotBeWrittenLosesOnlyTheFile) {
    LineRecall recall(QStringLiteral("/proc/no-such-folder/KEL-PC.HIS"));
    recall.Typed(QStringLiteral("KEPT\r"));
    EXPECT_EQ(recall.Lines(), QStringList{QStringLiteral("KEPT")});
    EXPECT_EQ(recall.RecallOlder(), QStringLiteral("KEPT"));
}

}  // namespace
}  // namespace kel
