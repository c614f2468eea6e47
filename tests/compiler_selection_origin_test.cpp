// The error jump of a compiled selection: a line of SELECTED.KEL leads back
// to the line of the source window it was taken from; a file the selection
// INCLUDEs keeps its own lines.
#include "core/base/Program.h"
#include "core/compiler/CompileCommands.h"
#include "core/compiler/SelectionOrigin.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Offsets in the tests refer to this text with two characters for each line end: the five lines
// start at 0, 7, 18, 26 and 34, and the size is 41.
const QString kWindowText = QStringLiteral("\\ one\r\n: TWO 2 ;\r\n3 FOUR\r\n: FIVE\r\n  5 ;\r\n");

int At(const QString& piece) {
    // Gives the first place where the piece occurs, so a piece must be unique or its first
    // occurrence the one wanted. ": TWO" gives 7 and "FOUR" gives 20.
    return static_cast<int>(kWindowText.indexOf(piece));
}

}  // namespace

TEST(SelectionOrigin, EveryScratchLineLeadsToTheWindowLineItCameFrom) {
    const int end = static_cast<int>(kWindowText.size());
    struct Case {
        const char* what;
        int start;
        int length;
        QList<int> sourceLines;  // for scratch lines 1, 2, ...
    };
    const Case cases[] = {
        {"the whole text", 0, end, {1, 2, 3, 4, 5}},
        {"from a line start", At(": FIVE"), end - At(": FIVE"), {4, 5}},
        {"from the middle of a line", At("FOUR"), end - At("FOUR"), {3, 4, 5}},
        {"from the line end of a line", At("\r\n3 FOUR"), 8, {2, 3}},
        {"one line without its line end", At("3 FOUR"), 6, {3}},
        {"ending inside a line", At(": TWO"), At("FOUR") - At(": TWO"), {2, 3}},
    };
    for (const Case& c : cases) {
        const SelectionOrigin origin(kWindowText, c.start, c.length, QStringLiteral("/W/DEFS.KEL"),
                                     QStringLiteral("/w/defs.kel"));
        ASSERT_FALSE(origin.IsEmpty()) << c.what;
        for (int n = 1; n <= c.sourceLines.size(); ++n)
            EXPECT_EQ(origin.SourceLine(n), c.sourceLines[n - 1]) << c.what << ", line " << n;
        // The two line breaks written after the selection are its last line's.
        EXPECT_EQ(origin.SourceLine(static_cast<int>(c.sourceLines.size()) + 2),
                  c.sourceLines.last())
            << c.what;
        // Scratch lines count from 1; 0 stands for no line and has no source line.
        EXPECT_EQ(origin.SourceLine(0), 0) << c.what;
    }
    EXPECT_TRUE(SelectionOrigin(kWindowText, 3, 0, QString(), QString()).IsEmpty());
    EXPECT_EQ(SelectionOrigin().SourceLine(1), 0);
}

TEST(SelectionOrigin, OnlyErrorsInTheScratchFileAreMapped) {
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    Program program;
    program.prompter = &prompter;
    program.derived.ProgramFolder = dir.path() + "/Prog";
    program.derived.WindowsFolder = test::TestHome();
    ASSERT_TRUE(QDir().mkpath(program.derived.ProgramFolder));
    const int start = At(": TWO");
    const int length = static_cast<int>(kWindowText.size()) - start;
    ASSERT_FALSE(WriteSelectedFile(program, kWindowText.mid(start, length)).isEmpty());
    const QString scratch = SelectedFileName(program);
    const QString realScratch = dir.path() + "/Prog/SELECTED.KEL";
    const QString library = dir.path().toUpper() + "/LIB.KEL";

    const SelectionOrigin saved(kWindowText, start, length, QStringLiteral("/W/DEFS.KEL"),
                                QStringLiteral("/w/defs.kel"));
    // An untitled window has no disk path, so its jump carries the caption "Untitled" as the file.
    const SelectionOrigin untitled(kWindowText, start, length, QStringLiteral("Untitled"),
                                   QString());
    struct Case {
        const char* what;
        // A reference, so the origins have to be declared before the table and outlive it.
        const SelectionOrigin& origin;
        QString errorFile;
        int line;
        ErrorJump expected;
    };
    const SelectionOrigin none;
    const Case cases[] = {
        {"scratch line 2", saved, scratch, 2, {QStringLiteral("/w/defs.kel"), 3, true}},
        {"scratch by its real path",
         saved,
         realScratch,
         4,
         {QStringLiteral("/w/defs.kel"), 5, true}},
        {"untitled window", untitled, scratch, 1, {QStringLiteral("Untitled"), 2, true}},
        {"a file the selection includes", saved, library, 2, {library, 2, false}},
        {"no selection compiled", none, scratch, 2, {scratch, 2, false}},
        {"no line named", saved, scratch, 0, {scratch, 0, false}},
    };
    for (const Case& c : cases) {
        const ErrorJump jump = MapErrorToOrigin(program, c.origin, c.errorFile, c.line);
        EXPECT_EQ(jump.file, c.expected.file) << c.what;
        EXPECT_EQ(jump.line, c.expected.line) << c.what;
        EXPECT_EQ(jump.inOrigin, c.expected.inOrigin) << c.what;
    }
}
