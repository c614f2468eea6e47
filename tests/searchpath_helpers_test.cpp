// The shared source-reading rules: path splitting, INCLUDE names, short names,
// line compaction and the INCLUDE line itself.
#include "core/compiler/IncludeLine.h"
#include "core/compiler/SourceText.h"

#include <gtest/gtest.h>

using namespace kel;

struct SplitCase {
    const char* full;
    const char* folder;
    const char* file;
};

// Either slash separates, and the last one of either kind counts. A name without a folder, or
// directly under the root, gets ".", so the folder is never empty. A separator at the end leaves
// the file name empty.
TEST(SplitPath, FolderAndFileAtTheLastSeparator) {
    const SplitCase cases[] = {
        {"MAIN.KEL", ".", "MAIN.KEL"},
        {"\\MAIN.KEL", ".", "MAIN.KEL"},
        {"C:\\A\\B.KEL", "C:\\A", "B.KEL"},
        {"/home/ann/B.KEL", "/home/ann", "B.KEL"},
        {"LIB/sub\\X.KEL", "LIB/sub", "X.KEL"},
        {"/MAIN.KEL", ".", "MAIN.KEL"},
        {"DIR\\", "DIR", ""},
    };
    for (const SplitCase& c : cases) {
        const SplitName split = SplitPath(QString::fromLatin1(c.full));
        EXPECT_EQ(split.folder, QString::fromLatin1(c.folder)) << c.full;
        EXPECT_EQ(split.file, QString::fromLatin1(c.file)) << c.full;
    }
}

TEST(NormalizeIncludeName, TrimsUppercasesAndAddsTheExtension) {
    // The extension is added when no dot stands among the last four characters. LIB.F has one
    // there and stays, while the dot of A.TEXT is the fifth from the end, so .KEL is added.
    const std::pair<const char*, const char*> cases[] = {
        {" utils ", "UTILS.KEL"}, {"lib.f", "LIB.F"},
        {"A.TEXT", "A.TEXT.KEL"}, {"a.b.c", "A.B.C"},
        {"x.kel", "X.KEL"},       {"AB", "AB.KEL"},
        {".ab", ".AB"},           {"LIB\\UTILS", "LIB\\UTILS.KEL"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeIncludeName(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ShortenName, OnlyNamesOverThirtyEightCharactersAreShortened) {
    const QString name38 = QString(38, QLatin1Char('x'));
    EXPECT_EQ(ShortenName(name38), name38);
    // 2 + 33 + 5 makes 40 characters; cutting one off gives 39, the shortest name that is
    // shortened.
    QString name39 = QStringLiteral("/A") + QString(33, QLatin1Char('y')) + QStringLiteral("Z.KEL");
    ASSERT_EQ(name39.size(), 40);
    name39.chop(1);
    ASSERT_EQ(name39.size(), 39);
    const QString shortened = ShortenName(name39);
    // Three dots and the last 34 characters make 37, so the result is shorter than the limit of 38
    // and the end of the path stays readable.
    EXPECT_EQ(shortened.size(), 37);
    EXPECT_TRUE(shortened.startsWith(QLatin1String("...")));
    EXPECT_EQ(shortened.mid(3), name39.right(34));
}

TEST(CompactLine, CommentsAndSpacesGoStringsKeepTheirs) {
    // A comment sign counts only as a word of its own: "(not-a-comment)" and "\B" stay because no
    // blank follows the sign. An unclosed parenthesis drops the rest of the line but leaves the
    // blank before it.
    const std::pair<const char*, const char*> cases[] = {
        {": SQ ( n -- n*n ) DUP * ; \\ square", ": SQ DUP * ;"},
        {".\" Hello   world\"   CR", ".\" Hello   world\" CR"},
        {"\\ whole line", ""},
        {"A\\B", "A\\B"},
        {"", ""},
        {"( stack comment only )", ""},
        {"   DUP    DROP   ", "DUP DROP"},
        {"X (not-a-comment) Y", "X (not-a-comment) Y"},
        {"A ( unclosed", "A "},
        {"VARIABLE X\\Y", "VARIABLE X\\Y"},
        {"A \\B", "A \\B"},
        {": T .\" ( kept )\" ;", ": T .\" ( kept )\" ;"},
        {"1 ( a ) ( b ) 2", "1 ( b ) 2"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CompactLine(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(CompactLine, StringsAndParsingWordArgumentsAreLeftAlone) {
    const std::pair<const char*, const char*> cases[] = {
        // A backslash or parenthesis inside a string is the string's.
        {": Q .\" a \\ b\" ;", ": Q .\" a \\ b\" ;"},
        {": Q .\" a \\ b\" ; \\ comment", ": Q .\" a \\ b\" ;"},
        {"S\" ( x )\"  TYPE", "S\" ( x )\" TYPE"},
        {"ABORT\" no \\ way\"", "ABORT\" no \\ way\""},
        {"C\" a ( b ) \\ c\" COUNT", "C\" a ( b ) \\ c\" COUNT"},
        // What .( prints runs to its parenthesis as written.
        {".( a \\ b)  CR", ".( a \\ b) CR"},
        {".(  two  spaces ( and \"more)   CR", ".(  two  spaces ( and \"more) CR"},
        {".( main loaded)", ".( main loaded)"},
        // The argument of a parsing word is a word like any other.
        {": X POSTPONE \\ ; IMMEDIATE", ": X POSTPONE \\ ; IMMEDIATE"},
        {": Y ['] \\ EXECUTE ;", ": Y ['] \\ EXECUTE ;"},
        {"' (  EXECUTE", "' ( EXECUTE"},
        {": P [CHAR] ( EMIT ;", ": P [CHAR] ( EMIT ;"},
        {"CHAR \\ EMIT \\ a comment", "CHAR \\ EMIT"},
        {"CHAR \"   EMIT", "CHAR \" EMIT"},
        {"postpone \\", "postpone \\"},
        // A parenthesised comment ends at its parenthesis, backslash or not.
        {"( a \\ b ) DUP", "DUP"},
        {"DUP ( x ) \\ rest", "DUP"},
        // A backslash comment that ends the line with a blank.
        {"DUP \\ ", "DUP"},
        {"DUP \\", "DUP \\"},
        {"  \\ indented comment", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CompactLine(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(ListToLines, EverySemicolonBecomesALineFeed) {
    // A backslash does not protect the semicolon after it; both semicolons become line feeds and
    // the slashes stay.
    EXPECT_EQ(ListToLines(QStringLiteral("a\\;b/;")), QStringLiteral("a\\\nb/\n"));
    EXPECT_EQ(ListToLines(QString()), QString());
}

TEST(IncludeLine, RecognisedOnlyAtColumnOneInUpperCase) {
    struct Case {
        const char* line;
        // Whether a parenthesis may end the name. Under BackslashOnly "( tools )" becomes part of
        // the name, giving "UTILS ( TOOLS ).KEL".
        IncludeCommentRule rule;
        bool isInclude;
        const char* name;
    };
    const auto both = IncludeCommentRule::BackslashOrParenthesis;
    const auto backslash = IncludeCommentRule::BackslashOnly;
    const Case cases[] = {
        {"INCLUDE UTILS", both, true, "UTILS.KEL"},
        {"INCLUDE utils \\ tools", both, true, "UTILS.KEL"},
        {"INCLUDE UTILS ( tools )", both, true, "UTILS.KEL"},
        {"INCLUDE UTILS ( tools )", backslash, true, "UTILS ( TOOLS ).KEL"},
        {"INCLUDE UTILS ( a ) \\ b", both, true, "UTILS ( A ).KEL"},
        {"INCLUDE LIB.F", both, true, "LIB.F"},
        {"INCLUDE A.TEXT", both, true, "A.TEXT.KEL"},
        {"INCLUDE   lib\\utils  ", both, true, "LIB\\UTILS.KEL"},
        {"include utils", both, false, ""},
        {" INCLUDE UTILS", both, false, ""},
        {"INCLUDEUTILS", both, false, ""},
        {"Include UTILS", both, false, ""},
    };
    for (const Case& c : cases) {
        // A marker that no line can produce, to prove that the name is written only when the line
        // is an INCLUDE.
        QString name = QStringLiteral("untouched");
        EXPECT_EQ(ParseIncludeLine(QString::fromLatin1(c.line), c.rule, &name), c.isInclude)
            << c.line;
        const QString expected =
            c.isInclude ? QString::fromLatin1(c.name) : QStringLiteral("untouched");
        EXPECT_EQ(name, expected) << c.line;
    }
}
