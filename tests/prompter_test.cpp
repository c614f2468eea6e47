/*
 * Checks two test helpers: a prompter that plays back scripted answers and records what it was
 * asked, and the home folder of the test process.
 */
#include "support/RecordingPrompter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kel;

TEST(RecordingPrompter, ScriptedAnswersThenFirstButtonDefaults) {
    test::RecordingPrompter p;
    p.answers = {PromptAnswer::Cancel};
    EXPECT_EQ(p.Ask(kProgramTitle, PromptIcon::Exclamation, PromptButtons::OkCancel, "first"),
              PromptAnswer::Cancel);
    // The one scripted answer went to the first question, so this Yes is the default for YesNo.
    EXPECT_EQ(p.Ask(kProgramTitle, PromptIcon::Question, PromptButtons::YesNo, "second"),
              PromptAnswer::Yes);
    ASSERT_EQ(p.boxes.size(), 2);
    EXPECT_EQ(p.boxes[0].icon, PromptIcon::Exclamation);
    EXPECT_EQ(p.texts(), (QStringList{"first", "second"}));
}

TEST(TestSupport, EachProcessHasAPrivateHome) {
    QString home = test::TestHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(home.endsWith('/'));
    EXPECT_TRUE(QDir(home).exists());
}
