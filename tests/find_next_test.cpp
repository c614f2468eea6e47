#include "core/editor/FindNext.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

using namespace kel;

namespace {

struct Search {
    FindState state;
    test::RecordingPrompter prompter;
    int dialogCloses = 0;

    Search() {
        // An unscripted wrap question is a test fault; answering No ends the
        // search instead of letting it ask for ever.
        prompter.onAsk = [this](const test::RecordingPrompter::Box&) {
            if (prompter.answers.empty()) {
                ADD_FAILURE() << "unexpected question";
                prompter.answers.push_back(PromptAnswer::No);
            }
        };
    }

    void Next(EditTextBox& box) {
        FindNext(state, box, prompter, [this] { ++dialogCloses; });
    }
    // What "&Find" then cmdFind do: a first search for the text.
    void First(EditTextBox& box, const QString& text, int direction = 1, int matchCase = 0) {
        state.FindString = text;
        state.FindDirection = direction;
        state.FindCase = matchCase;
        state.FindFirst = true;
        Next(box);
    }
};

}  // namespace

TEST(FindNext, WithoutMatchCaseFindsUpperCaseTextAndSelectsItAsWritten) {
    MemoryTextBox box(": SQ DUP * ;");
    Search search;
    search.First(box, "dup");
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelectedText(), "DUP");
    EXPECT_EQ(search.state.FindPattern, "DUP");
    EXPECT_EQ(search.state.FindLastPos, 5);
    EXPECT_FALSE(search.state.FindFirst);
    EXPECT_TRUE(search.prompter.boxes.isEmpty());
}

TEST(FindNext, WithMatchCaseLowerCaseTextDoesNotMatchUpperCase) {
    MemoryTextBox box("DUP dup");
    Search search;
    search.First(box, "dup", 1, 1);
    EXPECT_EQ(box.SelStart(), 4);
    EXPECT_EQ(search.state.FindPattern, "dup");
}

TEST(FindNext, RepeatedDownSearchFindsOverlappingMatchesInOrder) {
    MemoryTextBox box("ABAB");
    Search search;
    search.First(box, "AB");
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 2);
    search.Next(box);
    EXPECT_EQ(box.SelStart(), 2);

    MemoryTextBox overlapping("AAAA");
    Search again;
    again.First(overlapping, "AA");
    QList<int> found{overlapping.SelStart()};
    again.Next(overlapping);
    found << overlapping.SelStart();
    again.Next(overlapping);
    found << overlapping.SelStart();
    EXPECT_EQ(found, (QList<int>{0, 1, 2}));
}

TEST(FindNext, PastTheLastMatchAsksAndYesFindsTheFirstFromTheTop) {
    MemoryTextBox box("AB xx AB yy");
    Search search;
    search.First(box, "ab");
    search.Next(box);
    ASSERT_EQ(box.SelStart(), 6);
    search.prompter.answers = {PromptAnswer::Yes};
    search.Next(box);
    ASSERT_EQ(search.prompter.boxes.size(), 1);
    const auto& question = search.prompter.boxes.first();
    EXPECT_EQ(question.text, "Cannot find 'ab', continue search at other end of text? ");
    EXPECT_EQ(question.title, "KEL-PC for Windows");
    EXPECT_EQ(question.icon, PromptIcon::Question);
    EXPECT_EQ(question.buttons, PromptButtons::YesNo);
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 2);
    EXPECT_EQ(search.state.FindLastPos, 0);
    EXPECT_EQ(search.dialogCloses, 0);
}

TEST(FindNext, NoToTheWrapQuestionClosesTheDialogAndKeepsTheSelection) {
    MemoryTextBox box("one two", 4, 3);
    Search search;
    search.prompter.answers = {PromptAnswer::No};
    search.First(box, "three");
    EXPECT_EQ(search.prompter.boxes.size(), 1);
    EXPECT_EQ(search.dialogCloses, 1);
    EXPECT_EQ(box.SelStart(), 4);
    EXPECT_EQ(box.SelLength(), 3);
}

TEST(FindNext, WrapFindsTheOnlyMatchAgainAtEitherEndOfTheText) {
    // The single match stands at the end the search wraps to: at the top for
    // a downward search, at the very end for an upward one. The search from
    // the other end must find it again rather than ask once more.
    struct Case {
        QString text;
        int direction;
        int caret;
        int match;
    };
    for (const Case& c : QList<Case>{{": SQ xx", 1, 0, 0}, {"xx : SQ", 0, 7, 3}}) {
        MemoryTextBox box(c.text, c.caret, 0);
        Search search;
        search.state.FindDirection = c.direction;
        search.state.FindString = ": SQ";
        search.state.FindFirst = true;
        search.Next(box);
        ASSERT_EQ(box.SelStart(), c.match) << c.direction;
        search.prompter.answers = {PromptAnswer::Yes};
        search.Next(box);
        EXPECT_EQ(search.prompter.boxes.size(), 1) << c.direction;
        EXPECT_EQ(box.SelStart(), c.match) << c.direction;
        EXPECT_EQ(box.SelLength(), 4) << c.direction;
    }
}

TEST(FindNext, UpwardSearchStepsBackThroughMatches) {
    MemoryTextBox box("AB AB AB", 8, 0);
    Search search;
    search.First(box, "AB", 0);
    // From the end the caret is not on a previous find: positions from two
    // before the caret are tried, so the match at 6 is found.
    EXPECT_EQ(box.SelStart(), 6);
    search.Next(box);
    EXPECT_EQ(box.SelStart(), 3);
    search.Next(box);
    EXPECT_EQ(box.SelStart(), 0);
    search.prompter.answers = {PromptAnswer::Yes};
    search.Next(box);
    EXPECT_EQ(search.prompter.boxes.size(), 1);
    EXPECT_EQ(box.SelStart(), 6);
}

TEST(FindNext, UpwardSearchAwayFromThePreviousFindSkipsTheCharacterBeforeTheCaret) {
    // The documented offset rule: without the caret on the previous find, an
    // upward search starts two characters before the caret.
    MemoryTextBox box("xABy", 3, 0);
    Search search;
    search.state.FindString = "B";
    search.state.FindDirection = 0;
    search.state.FindLastPos = 99;
    search.prompter.answers = {PromptAnswer::No};
    search.Next(box);
    EXPECT_EQ(search.prompter.boxes.size(), 1);
    box.SetSelection(4, 0);
    search.Next(box);
    EXPECT_EQ(box.SelStart(), 2);
}
