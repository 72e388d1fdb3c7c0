// The shuffled deck: every shuffle a permutation at position 1, a new shuffle after the last
// position, and seeding from the clock only for a deck that reseeds.
#include "drills/common/problem_deck.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <numeric>

#include "services/backends/headless/headless.h"
#include "services/display.h"

namespace drills {
namespace {

template <std::size_t count>
bool is_permutation_of_one_to_n(const std::array<int, count>& order)
{
    std::array<int, count> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::array<int, count> expected{};
    std::iota(expected.begin(), expected.end(), 1);
    return sorted == expected;
}

TEST(ProblemDeck, WalksEveryPositionThenShufflesAgain)
{
    HeadlessBackend backend{HeadlessOptions{}};
    Display display{backend};
    ProblemDeck<14> deck{DeckSeeding::by_drill};
    display.seed_random(1);
    deck.shuffle(display);
    const std::array<int, 14> first = deck.order();
    EXPECT_TRUE(is_permutation_of_one_to_n(first));
    EXPECT_EQ(deck.position(), 1);
    EXPECT_EQ(deck.current(), first[0]);
    for (int position = 2; position <= 14; ++position) {
        ASSERT_TRUE(deck.next(display));
        EXPECT_EQ(deck.position(), position);
        EXPECT_EQ(deck.current(), first[std::size_t(position - 1)]);
    }
    EXPECT_FALSE(deck.next(display)); // through: a new order, from the generator as it runs on
    EXPECT_EQ(deck.position(), 1);
    EXPECT_TRUE(is_permutation_of_one_to_n(deck.order()));
    EXPECT_NE(deck.order(), first);
}

TEST(ProblemDeck, AReseedingDeckFollowsTheClockAloneTheOtherTheGenerator)
{
    HeadlessBackend backend{HeadlessOptions{}};
    Display display{backend};
    ProblemDeck<16> reseeding{DeckSeeding::each_shuffle};
    reseeding.shuffle(display);
    const std::array<int, 16> at_start = reseeding.order();
    display.random_unit(); // the generator moves on, the clock does not
    reseeding.shuffle(display);
    EXPECT_EQ(reseeding.order(), at_start);

    ProblemDeck<16> kept{DeckSeeding::by_drill};
    display.seed_random(display.clock_seconds());
    kept.shuffle(display);
    EXPECT_EQ(kept.order(), at_start);
    kept.shuffle(display);
    EXPECT_NE(kept.order(), at_start);
}

} // namespace
} // namespace drills
