// The score rule: the score as the platforms take it (cut off, never rounded up), the exact
// pass-or-fail comparison at its edges, and the score past the first round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/results/round.h"

namespace drills {
namespace {

// Checks how a count of right answers over a size becomes score text, how it compares with a pass
// mark, and how a tally moves on once its first round is full. Marks and scores are compared as
// decimal text, so a digit too many or rounded up shows at once. The first two tests build each
// value afresh, while the last feeds one tally step by step, so its steps depend on their order.
TEST(RoundScore, PercentageAndFractionAreCutOffNeverRoundedUp)
{
    struct Case {
        int right, size;
        std::string raw, scaled;
    };
    // The percentage keeps at most two decimals and the fraction seven, and zeros at the end are
    // dropped: 2 of 3 is 66.666..., given as 66.66, and 1 of 10 is plain 10 and 0.1.
    for (const Case& c : std::vector<Case>{{0, 30, "0", "0"},
                                           {1, 30, "3.33", "0.0333333"},
                                           {2, 3, "66.66", "0.6666666"},
                                           {29, 30, "96.66", "0.9666666"},
                                           {1, 10, "10", "0.1"},
                                           {23, 23, "100", "1"}}) {
        SCOPED_TRACE(std::to_string(c.right) + "/" + std::to_string(c.size));
        EXPECT_EQ((RoundScore{c.right, c.size}.raw()), c.raw);
        EXPECT_EQ((RoundScore{c.right, c.size}.scaled()), c.scaled);
    }
}

TEST(RoundScore, PassingIsRightOverSizeAtLeastTheMarkExactly)
{
    struct Case {
        int right, size;
        std::string mark;
        MarkScale scale;
        std::optional<bool> passed;
    };
    const std::vector<Case> cases{
        {2, 3, "66.67", MarkScale::percent, false}, // 66.666... is below 66.67
        {2, 3, "66.66", MarkScale::percent, true},
        {2, 3, "0.6667", MarkScale::fraction, false},
        {2, 3, "0.6666", MarkScale::fraction, true},
        {24, 30, "80", MarkScale::percent, true},
        {23, 30, "80", MarkScale::percent, false},
        {8, 10, "0.8", MarkScale::fraction, true},
        {0, 10, "0", MarkScale::percent, true},
        {10, 10, "100", MarkScale::percent, true},
        {9, 10, "100.0", MarkScale::percent, false},
        {1, 3, ".34", MarkScale::fraction, false},
        {1, 3, "33.", MarkScale::percent, true},
        {1, 3, "", MarkScale::percent, std::nullopt},
        {1, 3, ".", MarkScale::percent, std::nullopt},
        {1, 3, "-5", MarkScale::percent, std::nullopt},
        {1, 3, "8e1", MarkScale::percent, std::nullopt},
        {1, 3, " 80", MarkScale::percent, std::nullopt},
        {1, 3, "1.2.3", MarkScale::percent, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + "/" + std::to_string(c.size) + " against '" + c.mark + "'");
        // An unreadable mark must give no verdict at all: an empty optional does not equal false,
        // so answering "failed" for "8e1" would not pass here.
        EXPECT_EQ(passes({c.right, c.size}, c.mark, c.scale), c.passed);
    }
}

int one_question(int)
{
    return 1;
}
std::string no_words(int, int)
{
    return "";
}

TEST(RoundTally, PastTheFirstRoundTheLatestRoundsWorthOfQuestionsCounts)
{
    const RoundRules rules{"test", 0, one_question, 3, no_words};
    RoundTally tally(rules);
    struct Step {
        bool right;
        std::string id;
        int score;
        bool complete;
    };
    // Round 1: right, right, missed (2 of 3); round 2 replaces its answers one by one.
    const std::vector<Step> steps{
        {true, "r1-p1-q1", 1, false}, {true, "r1-p2-q1", 2, false}, {false, "r1-p3-q1", 2, true},
        {false, "r2-p1-q1", 1, true}, {true, "r2-p2-q1", 1, true},  {true, "r2-p3-q1", 2, true},
        {true, "r3-p1-q1", 3, true},
    };
    // From the fourth answer on, each one pushes out the oldest of three: the miss at r2-p1
    // replaces a right answer (2 to 1), and the right one at r3-p1 replaces that miss (2 to 3).
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        RoundPlace place = tally.graded(5, 1, step.right, {});
        EXPECT_EQ(place.id, step.id);
        EXPECT_EQ(place.score.right, step.score);
        // The size is 3 from the first answer on, so questions not yet answered count against the
        // score.
        EXPECT_EQ(place.score.size, 3);
        EXPECT_EQ(place.complete, step.complete);
    }
}

} // namespace
} // namespace drills
