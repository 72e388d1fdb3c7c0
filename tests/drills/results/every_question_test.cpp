// Every question a drill can grade, as its results records number them, each with its words:
// what the class report lists under a drill. A deck's are its problems' own, a whole round;
// the drills that draw at random list every problem they can draw.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "drills/bramlin/bramlin.h"
#include "drills/halvane/halvane.h"
#include "drills/pellatch/pellatch.h"
#include "drills/quastor/quastor.h"
#include "drills/trelvin/trelvin.h"
#include "drills/vodrick/vodrick.h"
#include "services/results/round.h"

namespace drills::testing {
namespace {

TEST(EveryQuestion, EachOnceWithItsWords)
{
    struct Case {
        const RoundRules* rules;
        std::size_t count;
    };
    // The decks hold a whole round; the voltmeter reads on each of its 10 ranges; the colour
    // code asks 24 values at 6 multipliers, in 2 modes.
    for (const Case& c : {Case{&trelvin_round, 30}, Case{&quastor_round, 14}, Case{&bramlin_round, 23},
                          Case{&vodrick_round, 36}, Case{&halvane_round, 10}, Case{&pellatch_round, 288}}) {
        std::vector<std::pair<int, int>> questions = every_question(*c.rules);
        EXPECT_EQ(questions.size(), c.count) << c.rules->drill;
        EXPECT_EQ(std::set(questions.begin(), questions.end()).size(), questions.size()) << c.rules->drill;
        for (auto [problem, question] : questions)
            EXPECT_NE(c.rules->words(problem, question), "")
                << c.rules->drill << " " << problem << "-" << question;
    }
}

TEST(EveryQuestion, TheColourCodeAsksFromTenOhmsToNinePointOneMegohms)
{
    std::set<int> ohms;
    for (auto [mode, resistance] : every_question(pellatch_round)) ohms.insert(resistance);
    EXPECT_EQ(*ohms.begin(), 10);
    EXPECT_EQ(*ohms.rbegin(), 9'100'000);
    EXPECT_TRUE(ohms.contains(6200));
    EXPECT_FALSE(ohms.contains(6));
}

} // namespace
} // namespace drills::testing
