// Unravelling INCLUDEs on real files: the flat output, stripping, the halt on
// a missing file, and the command's questions.
#include "core/base/Program.h"
#include "core/compiler/IncludeStack.h"
#include "core/editor/Unravel.h"
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace kel;

namespace {

// Fixture shared by the tests below. Each test has its own temporary folder, with sources in src
// and the result in out, and a Program whose message boxes and file dialogs are answered and
// recorded by the prompter. A test writes its sources, calls UnravelIncludes through Run or goes
// through UnravelCommand with queued answers, then compares the output byte for byte and checks
// the recorded boxes.
class UnravelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test::RecordingPrompter prompter;
    // Declared after the prompter it points to, so it is destroyed first and its pointer stays
    // valid for its whole life.
    Program program;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program.derived.WindowsFolder = test::TestHome();
        program.derived.ProgramFolder = dir.path() + "/program";
        program.prompter = &prompter;
    }
    // Files are written in lower case; the program names them in upper case.
    void Write(const QString& name, const QByteArray& text) {
        // The assertion returns from this helper only. After a failed write the calling test runs
        // on, with the failure already recorded.
        ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/src/" + name.toLower(), text));
    }
    // The whole path is upper-cased, temporary folder included, so on a case-sensitive file system
    // each folder on the way has to be matched without regard to case, not just the file name.
    QString Caption(const QString& name) const { return (dir.path() + "/src/" + name).toUpper(); }
    QString OutputName() const { return (dir.path() + "/out/FLAT.KEL").toUpper(); }
    QByteArray Output() const { return test::ReadFileBytes(dir.path() + "/out/FLAT.KEL"); }
    UnravelResult Run(const QString& top, bool strip) {
        // UnravelIncludes gets an existing output folder here, so a failed run cannot be put down
        // to a missing one. The test of an unwritable output does not come through this helper.
        QDir().mkpath(dir.path() + "/out");
        return UnravelIncludes(program, Caption(top), OutputName(), strip);
    }
};

}  // namespace

TEST_F(UnravelTest, EachFileIsExpandedOnceWhereItWasFirstIncluded) {
    // A and A.KEL are the same file once the extension is added. The second INCLUDE line therefore
    // vanishes without leaving an empty line between M2 and M3.
    Write("MAIN.KEL", "M1\r\nINCLUDE A\r\nM2\r\nINCLUDE A.KEL\r\nM3\r\n");
    Write("A.KEL", "A1\r\nA2\r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    EXPECT_EQ(Output(), "M1\r\nA1\r\nA2\r\nM2\r\nM3\r\n");
    EXPECT_TRUE(prompter.boxes.isEmpty());  // finishes without a message
    EXPECT_TRUE(program.run.TopLevelFile.isEmpty());
    // The list of included files outlives the run, while TopLevelFile is cleared. The top file
    // itself is not in the list.
    EXPECT_EQ(RunIncludes(program.run).IncludedFiles, QStringList{"A.KEL"});
}

TEST_F(UnravelTest, NestedIncludesResumeAfterTheirIncludeLine) {
    Write("MAIN.KEL", "M1\r\nINCLUDE B\r\nM2\r\n");
    // B2 after C1 and M2 after B2 show that each level keeps its own reading position while a
    // deeper file is read.
    Write("B.KEL", "B1\r\nINCLUDE C\r\nB2\r\n");
    Write("C.KEL", "C1\r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    EXPECT_EQ(Output(), "M1\r\nB1\r\nC1\r\nB2\r\nM2\r\n");
    // The run leaves the process in the top-level folder.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path() + "/src").canonicalPath());
}

TEST_F(UnravelTest, OnlyTheExactIncludeFormIncludesAndOnlyBackslashEndsTheName) {
    // The first line is cut at the backslash to the name utils, which finds UTILS.KEL. The
    // lower-case and the indented lines are copied as plain text, leading blanks included.
    Write("MAIN.KEL",
          "INCLUDE utils \\ helpers\r\n"
          "include utils\r\n"
          "  INCLUDE utils\r\n"
          "END\r\n");
    Write("UTILS.KEL", ": U ;\r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    EXPECT_EQ(Output(), ": U ;\r\ninclude utils\r\n  INCLUDE utils\r\nEND\r\n");
}

TEST_F(UnravelTest, ParenthesisDoesNotEndTheName) {
    // The name runs to the end of the line and becomes UTILS ( TOOLS ).KEL. UTILS.KEL exists, so a
    // parser that stopped at the parenthesis would finish instead of halting.
    Write("MAIN.KEL", "M1\r\nINCLUDE UTILS ( tools )\r\nM2\r\n");
    Write("UTILS.KEL", ": U ;\r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Halted);
    EXPECT_EQ(prompter.lastText(), "Halted unravel process, file UTILS ( TOOLS ).KEL not found");
}

TEST_F(UnravelTest, StrippingDropsCommentsAndCompactsLines) {
    Write("MAIN.KEL",
          "\r\n"
          "\\ a comment line\r\n"
          "   \\ an indented comment\r\n"
          "( stack comment only )\r\n"
          ": SQ ( n -- n*n ) DUP * ; \\ square\r\n"
          "  1   2   +  \r\n"
          ".\" keep   these\"   .\r\n");
    EXPECT_EQ(Run("MAIN.KEL", true), UnravelResult::Finished);
    // Seven lines go in and four come out. The line that was empty from the start stays, while the
    // three that held nothing but a comment disappear. Runs of blanks shrink to one, except
    // between the quotes of the string, where the three blanks are kept.
    EXPECT_EQ(Output(), "\r\n: SQ DUP * ;\r\n1 2 +\r\n.\" keep   these\" .\r\n");
}

TEST_F(UnravelTest, WithoutStrippingOnlyTrailingBlanksGo) {
    const QByteArray lines = "\r\n\\ a comment line\r\n( stack comment only )\r\n  1   2   +\r\n";
    // The same four lines as expected, with blanks added at three of the ends. The leading and
    // inner blanks of the last line have to survive.
    Write("MAIN.KEL", "\r\n\\ a comment line   \r\n( stack comment only )  \r\n  1   2   +   \r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    EXPECT_EQ(Output(), lines);
}

TEST_F(UnravelTest, MissingFileThreeLevelsDownHaltsAndKeepsThePartialOutput) {
    Write("MAIN.KEL", "M1\r\nINCLUDE B\r\nM2\r\n");
    Write("B.KEL", "B1\r\nINCLUDE C\r\nB2\r\n");
    Write("C.KEL", "C1\r\nINCLUDE MISSING\r\nC2\r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Halted);
    // The halt ends all the levels at once: C2, B2 and M2 are never written, but what came before
    // the missing file stays on disk.
    EXPECT_EQ(Output(), "M1\r\nB1\r\nC1\r\n");
    // One missing file gives two boxes, first the failed opening and then the halt. The size is
    // asserted because the lines below index into the list.
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].text, "Can't open file MISSING.KEL");
    EXPECT_EQ(prompter.boxes[1].text, "Halted unravel process, file MISSING.KEL not found");
    EXPECT_EQ(prompter.boxes[1].icon, PromptIcon::Exclamation);
    EXPECT_EQ(prompter.boxes[1].title, kProgramTitle);
    EXPECT_TRUE(program.run.TopLevelFile.isEmpty());
    for (int i = 0; i < IncludeStack::kLevels; ++i) {
        const auto& handle = RunIncludes(program.run).Level(i).handle;
        // A level that was never reached may have no handle at all, so a null handle passes as
        // well as a closed one.
        EXPECT_TRUE(!handle || !handle->IsOpen()) << "level " << i << " left open";
    }
}

TEST_F(UnravelTest, IncludedFilesAreFoundAlongTheSearchPaths) {
    Write("MAIN.KEL", "INCLUDE LIB\r\nM1\r\n");
    // The library lies outside src, so it can be found only through ExtraSearchPaths and not
    // beside the including file.
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/extra/lib.kel", "L1\r\n"));
    program.settings.ExtraSearchPaths = dir.path() + "/extra/;";
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    EXPECT_EQ(Output(), "L1\r\nM1\r\n");
}

TEST_F(UnravelTest, AFileIncludingItselfKeepsItsOwnRest) {
    // The top file does not count as included at the start, so the first INCLUDE MAIN opens it a
    // second time. That adds MAIN to the list, and the same line in the inner copy is then
    // skipped: outer M1, inner M1, inner M2, outer M2.
    Write("MAIN.KEL", "M1\r\nINCLUDE MAIN\r\nM2\r\n");
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    // The inner copy drops its own repeated INCLUDE; the outer one goes on.
    EXPECT_EQ(Output(), "M1\r\nM1\r\nM2\r\nM2\r\n");
}

TEST_F(UnravelTest, OutputOntoItsOwnSourceReadsTheSourceWhole) {
    Write("MAIN.KEL", "M1\r\nINCLUDE A\r\nM2\r\n");
    Write("A.KEL", "A1\r\n");
    // Source and output are one file, so writing to it before it was read to the end would lose
    // M2.
    EXPECT_EQ(UnravelIncludes(program, Caption("MAIN.KEL"), Caption("MAIN.KEL"), false),
              UnravelResult::Finished);
    // Read back under the lower-case name: the result went into the existing file, not into a
    // second one spelled in upper case.
    EXPECT_EQ(test::ReadFileBytes(dir.path() + "/src/main.kel"), "M1\r\nA1\r\nM2\r\n");
}

TEST_F(UnravelTest, UnwritableOutputIsReported) {
    Write("MAIN.KEL", "M1\r\n");
    const QString output = (dir.path() + "/no such folder/FLAT.KEL").toUpper();
    EXPECT_EQ(UnravelIncludes(program, Caption("MAIN.KEL"), output, false),
              UnravelResult::OutputFailed);
    EXPECT_EQ(prompter.lastText(), "Can't write file " + output +
                                       ", it may be write-protected or not a legal file name.");
    EXPECT_EQ(prompter.boxes.last().icon, PromptIcon::Information);
}

TEST_F(UnravelTest, CommandRefusesNamesThatAreNotKel) {
    for (const QString& current :
         {QString("Not Used"), Caption("NOTES.TXT"), Caption("A") + ".kel"}) {
        prompter.Clear();
        program.settings.CurrentFile = current;
        // A usable answer is queued for the file dialog, so the empty request list below shows
        // that the refusal comes before the dialog.
        prompter.files = {OutputName()};
        EXPECT_FALSE(UnravelCommand(program));
        EXPECT_TRUE(prompter.fileRequests.isEmpty());
        ASSERT_EQ(prompter.boxes.size(), 1) << current.toStdString();
        EXPECT_EQ(prompter.boxes[0].text, "Extension not .KEL, can not unravel");
        EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Exclamation);
        EXPECT_EQ(prompter.boxes[0].title, kProgramTitle);
    }
}

TEST_F(UnravelTest, CommandAsksTheStripQuestionAndFollowsTheAnswer) {
    Write("MAIN.KEL", "\\ note\r\n: SQ ( n -- n*n ) DUP * ;\r\n");
    QDir().mkpath(dir.path() + "/out");
    program.settings.CurrentFile = Caption("MAIN.KEL");
    const QString expectedQuestion =
        "File " + Caption("MAIN.KEL") +
        " will have any INCLUDE files expanded in-line and the result will be written to a "
        "file.\n\nDo you want to eliminate comment and excess white space  in the process? "
        "\n\nYES to strip out comments and multiple spaces.\nNO  to unravel the INCLUDEs as "
        "they stand.\nCANCEL to stop this operation.";
    const struct {
        PromptAnswer answer;
        bool writes;
        QByteArray output;
    } cases[] = {
        {PromptAnswer::Yes, true, ": SQ DUP * ;\r\n"},
        {PromptAnswer::No, true, "\\ note\r\n: SQ ( n -- n*n ) DUP * ;\r\n"},
        {PromptAnswer::Cancel, false, {}},
    };
    for (const auto& c : cases) {
        // A file left by the previous case would bring up the overwrite question, a second box,
        // and would make the Cancel case seem to have written something.
        QFile::remove(dir.path() + "/out/flat.kel");
        prompter.Clear();
        prompter.answers = {c.answer};
        // The user types the name in lower case; the new file keeps that spelling.
        prompter.files = {dir.path() + "/out/flat.kel"};
        EXPECT_EQ(UnravelCommand(program), c.writes);
        ASSERT_EQ(prompter.boxes.size(), 1);  // no message at the end
        EXPECT_EQ(prompter.boxes[0].text, expectedQuestion);
        EXPECT_EQ(prompter.boxes[0].icon, PromptIcon::Question);
        EXPECT_EQ(prompter.boxes[0].buttons, PromptButtons::YesNoCancel);
        // The file dialog follows the strip question, so Cancel there means it is never opened.
        EXPECT_EQ(prompter.fileRequests.size(), c.writes ? 1 : 0);
        if (c.writes) {
            EXPECT_EQ(prompter.fileRequests[0].title, "Save unravelled file as");
        }
        EXPECT_EQ(test::ReadFileBytes(dir.path() + "/out/flat.kel"), c.output);
        EXPECT_EQ(QFile::exists(dir.path() + "/out/flat.kel"), c.writes);
    }
}

TEST_F(UnravelTest, CancelInTheFileDialogOrTheOverwriteQuestionWritesNothing) {
    Write("MAIN.KEL", "M1\r\n");
    ASSERT_TRUE(test::WriteFileBytes(dir.path() + "/out/FLAT.KEL", "old"));
    program.settings.CurrentFile = Caption("MAIN.KEL");

    // No means unravel without stripping. With no file queued the dialog returns nothing, and the
    // command ends before any overwrite question.
    prompter.answers = {PromptAnswer::No};
    EXPECT_FALSE(UnravelCommand(program));  // no file chosen
    EXPECT_EQ(prompter.boxes.size(), 1);

    prompter.Clear();
    // Answers are used in order, the first for the strip question and the second for the overwrite
    // question.
    prompter.answers = {PromptAnswer::No, PromptAnswer::Cancel};
    prompter.files = {OutputName()};
    EXPECT_FALSE(UnravelCommand(program));
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[1].text, "File " + OutputName() + " already exists. Overwrite?");
    EXPECT_EQ(Output(), "old");

    prompter.Clear();
    prompter.answers = {PromptAnswer::No, PromptAnswer::Ok};
    prompter.files = {OutputName()};
    EXPECT_TRUE(UnravelCommand(program));
    EXPECT_EQ(Output(), "M1\r\n");
}

TEST_F(UnravelTest, CommandWaitsWhileACompilationRuns) {
    Write("MAIN.KEL", "M1\r\n");
    program.settings.CurrentFile = Caption("MAIN.KEL");
    program.run.BusyState = BusyState::Compiling;
    // The queued file would let the command go on, so the missing dialog request is due to the
    // busy state alone.
    prompter.files = {OutputName()};
    EXPECT_FALSE(UnravelCommand(program));
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.fileRequests.isEmpty());
}

TEST_F(UnravelTest, LinesEndAtALoneCarriageReturnAndUtf8NamesAreFound) {
    // A lone carriage return separates the lines going in, but CR LF ends them going out. The name
    // has to be decoded as UTF-8 before its case is changed, or the u with the umlaut would not
    // match the file.
    Write("MAIN.KEL", QString::fromUtf8("M1\rINCLUDE über\rM2\r").toUtf8());
    Write(QString::fromUtf8("ÜBER.KEL"), QString::fromUtf8("Ü1\r\n").toUtf8());
    EXPECT_EQ(Run("MAIN.KEL", false), UnravelResult::Finished);
    EXPECT_EQ(Output(), QString::fromUtf8("M1\r\nÜ1\r\nM2\r\n").toUtf8());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(UnravelTest, CommandAddsKelToAnOutputNameWithoutExtension) {
    Write("MAIN.KEL", "M1\r\n");
    QDir().mkpath(dir.path() + "/out");
    program.settings.CurrentFile = Caption("MAIN.KEL");
    prompter.answers = {PromptAnswer::No};
    prompter.files = {dir.path() + "/out/FLAT"};
    EXPECT_TRUE(UnravelCommand(program));
    EXPECT_EQ(Output(), "M1\r\n");
    // The extension is added before the file is created, so nothing is left under the bare name.
    EXPECT_FALSE(QFile::exists(dir.path() + "/out/FLAT"));

    // The overwrite question names the file that is really there.
    prompter.Clear();
    prompter.answers = {PromptAnswer::No, PromptAnswer::Cancel};
    prompter.files = {dir.path() + "/out/FLAT"};
    EXPECT_FALSE(UnravelCommand(program));
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[1].text, "File " + OutputName() + " already exists. Overwrite?");
}
