// Conditional compilation: the full table of state x directive, then how
// directives are recognised.
#include "core/compiler/ConditionFilter.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kel;

namespace {

// Lies outside the states 0 to 7, so it can't be taken for a next state.
constexpr int kError = -1;

// Expected next state for each directive column; kError where the line is
// refused.
struct Row {
    // The order is that of kDirectives, since the table test picks both by the same column number.
    int ifMatch, ifNoMatch, elseifMatch, elseifNoMatch, elseLine, endif;
};

// Indexed by the state before the directive. States 0 to 3 send lines and 4 to 7 skip them. 0 is
// outside a block; 1, 2 and 3 are a taken #IF, #ELSEIF and #ELSE. In 4 and 7 no branch has matched
// yet, in 5 one has already been taken, and 6 is an #ELSE after a taken branch. For example #IF
// RELEASE, #ELSEIF DEBUG, #ELSEIF DEBUG, #ENDIF goes 0, 4, 2, 5, 0: the second match is skipped.
const Row kTable[8] = {
    {1, 4, kError, kError, kError, kError},
    {kError, kError, 5, 5, 6, 0},
    {kError, kError, 5, 5, 6, 0},
    {kError, kError, kError, kError, kError, 0},
    {kError, kError, 2, 7, 3, 0},
    {kError, kError, 5, 5, 6, 0},
    {kError, kError, kError, kError, kError, 0},
    {kError, kError, 2, 7, 3, 0},
};

// The test sets the condition to DEBUG, so the DEBUG lines fill the matching columns and the
// RELEASE lines the others.
const char* kDirectives[6] = {"#IF DEBUG",       "#IF RELEASE", "#ELSEIF DEBUG",
                              "#ELSEIF RELEASE", "#ELSE",       "#ENDIF"};

}  // namespace

TEST(ConditionFilter, TransitionTable) {
    for (int state = 0; state < 8; ++state) {
        const int* expected = &kTable[state].ifMatch;
        for (int column = 0; column < 6; ++column) {
            // A new filter for each cell, so that no state is carried from one directive to the
            // next.
            ConditionFilter filter;
            filter.ConditionName = QStringLiteral("DEBUG");
            filter.ConditionState = state;
            QString line = QString::fromLatin1(kDirectives[column]);
            const ConditionFilter::Result result = filter.Filter(line);
            const QString where =
                QStringLiteral("state %1, %2").arg(state).arg(kDirectives[column]);
            if (expected[column] == kError) {
                EXPECT_EQ(result, ConditionFilter::Result::Error) << where.toStdString();
                // A refused directive leaves the state as it was.
                EXPECT_EQ(filter.ConditionState, state) << where.toStdString();
                continue;
            }
            const int next = expected[column];
            EXPECT_EQ(filter.ConditionState, next) << where.toStdString();
            EXPECT_EQ(result,
                      next <= 3 ? ConditionFilter::Result::Send : ConditionFilter::Result::Skip)
                << where.toStdString();
            // A directive is never sent: it is emptied or lands in a skip state.
            if (result == ConditionFilter::Result::Send) {
                EXPECT_TRUE(line.isEmpty()) << where.toStdString();
            }
        }
    }
}

// A line that is no directive keeps its text and the state even where it is skipped; only the
// result tells the caller to drop it.
TEST(ConditionFilter, OrdinaryLinesFollowTheState) {
    for (int state = 0; state < 8; ++state) {
        ConditionFilter filter;
        filter.ConditionState = state;
        QString line = QStringLiteral(": FOO 1 ;");
        EXPECT_EQ(filter.Filter(line),
                  state <= 3 ? ConditionFilter::Result::Send : ConditionFilter::Result::Skip);
        EXPECT_EQ(line, QStringLiteral(": FOO 1 ;"));
        EXPECT_EQ(filter.ConditionState, state);
    }
}

TEST(ConditionFilter, DirectiveRecognition) {
    struct Case {
        const char* line;
        int stateBefore;
        int stateAfter;  // kError for a refused line
        // Tells a directive from an ordinary line where the state alone can't: "#IFDEF X" and a
        // closing #ENDIF both end in state 0, but only the #ENDIF is emptied.
        bool emptied;
    };
    // A bare "#ELSEIF" shows why the trailing space counts. From state 4 it goes to 3 as an #ELSE
    // does, where an #ELSEIF without a match would go to 7; from state 1 it goes to 6 and not 5.
    const Case cases[] = {
        {"#if debug \\ trace", 0, 1, true},  // any case; name ends at the space
        {"#IF DEBUGGING", 0, 4, false},      // the name must match exactly
        {"#IF DEBUG", 0, 1, true},          {"#ELSEIF", 4, 3, true},  // no trailing space: an #ELSE
        {"#ELSEIF", 1, 6, false},           {"#ELSEIF DEBUG extra", 4, 2, true},
        {"#ENDIF and more", 1, 0, true},    {"#endif", 6, 0, true},
        {"#IFDEF X", 0, 0, false},   // ordinary line
        {"  #IF X", 0, 0, false},    // indented: ordinary line
        {"#ELSEWHERE", 4, 3, true},  // begins with #ELSE
        {"#ENDIF", 0, kError, false},       {"#ELSE", 0, kError, false},
    };
    for (const Case& c : cases) {
        ConditionFilter filter;
        filter.ConditionName = QStringLiteral("DEBUG");
        filter.ConditionState = c.stateBefore;
        QString line = QString::fromLatin1(c.line);
        const auto result = filter.Filter(line);
        if (c.stateAfter == kError) {
            EXPECT_EQ(result, ConditionFilter::Result::Error) << c.line;
            continue;
        }
        EXPECT_EQ(filter.ConditionState, c.stateAfter) << c.line;
        EXPECT_EQ(line.isEmpty(), c.emptied) << c.line;
    }
}

// With no name set, no #IF or #ELSEIF matches. The states run 4, 7, 3, 0, so A and B are skipped,
// C is sent from the #ELSE and D after the block.
TEST(ConditionFilter, WithoutAConditionEveryBlockTakesItsElse) {
    ConditionFilter filter;
    const char* lines[] = {"#IF DEBUG", "A", "#ELSEIF RELEASE", "B", "#ELSE", "C", "#ENDIF", "D"};
    QStringList sent;
    for (const char* text : lines) {
        QString line = QString::fromLatin1(text);
        // #ELSE and #ENDIF also return Send here, with an emptied line. Without the second test
        // they would add two empty strings to the list.
        if (filter.Filter(line) == ConditionFilter::Result::Send && !line.isEmpty()) sent << line;
    }
    EXPECT_EQ(sent, (QStringList{"C", "D"}));
}

TEST(ConditionFilter, NestingAndRepeatedElseAreErrors) {
    ConditionFilter filter;
    QString first = QStringLiteral("#IF A");
    EXPECT_EQ(filter.Filter(first), ConditionFilter::Result::Skip);
    QString second = QStringLiteral("#IF B");
    // A nested #IF is refused even inside a block that is being skipped.
    EXPECT_EQ(filter.Filter(second), ConditionFilter::Result::Error);

    // A second filter is needed because the first is still inside its open block.
    ConditionFilter other;
    for (const char* text : {"#IF A", "#ELSE"}) {
        QString line = QString::fromLatin1(text);
        EXPECT_NE(other.Filter(line), ConditionFilter::Result::Error);
    }
    QString again = QStringLiteral("#ELSE");
    EXPECT_EQ(other.Filter(again), ConditionFilter::Result::Error);
}

TEST(ConditionLine, NameUpToTheNextSpaceInUpperCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"#condition debug", "DEBUG"},
        {"#CONDITION DEBUG \\ comment", "DEBUG"},
        {"#CONDITION DEBUG", "DEBUG"},
        {"#Condition Board2 x", "BOARD2"},
    };
    for (const auto& [in, out] : cases) {
        QString name;
        EXPECT_TRUE(ParseConditionLine(QString::fromLatin1(in), &name)) << in;
        EXPECT_EQ(name, QString::fromLatin1(out)) << in;
    }
    // The directive must start in the first column, be followed by a space and have a name.
    for (const char* notCondition : {" #CONDITION DEBUG", "#CONDITIONDEBUG", "#CONDITION"}) {
        // The preset value shows that a line that doesn't fit leaves the caller's name alone.
        QString name = QStringLiteral("x");
        EXPECT_FALSE(ParseConditionLine(QString::fromLatin1(notCondition), &name)) << notCondition;
        EXPECT_EQ(name, QStringLiteral("x"));
    }
}
