// The smallest-table-value and largest problems of the colour-code drill, found by trying
// start clocks until the drill sets them.
#include <gtest/gtest.h>
#include <optional>

#include "tests/drills/pellatch/pellatch_run.h"

namespace drills::testing {
namespace {

// Starts a fresh mode 2 run for each whole second from 0 to 19999 and returns the first whose R
// matches. An empty result makes the caller's ASSERT_TRUE stop the test before the clock is
// dereferenced.
std::optional<double> clock_giving(long resistance)
{
    for (double clock = 0; clock < 20000; ++clock)
        if (PellatchRun("2", clock).drill().R == resistance) return clock;
    return std::nullopt;
}

TEST(PellatchExtremes, HundredOhmsIsBrownBlackBrown)
{
    auto clock = clock_giving(100);
    ASSERT_TRUE(clock);
    PellatchRun mode_1("1", *clock);
    // A band's attribute is its digit plus one, so digits 1 and 0 with one zero after them give 2,
    // 1, 2.
    EXPECT_EQ(mode_1.pixel(245, 190), 2);
    EXPECT_EQ(mode_1.pixel(275, 190), 1);
    EXPECT_EQ(mode_1.pixel(305, 190), 2);
    EXPECT_TRUE(PellatchRun("1100{Enter}", *clock).sounds(SoundKind::beep).empty());
    // The first key picks mode 2; the other three are the colour code.
    EXPECT_EQ(PellatchRun("2101", *clock).text(13, 43, 7), "CORRECT");
    EXPECT_EQ(PellatchRun("2100", *clock).text(13, 43, 9), "INCORRECT");
}

TEST(PellatchExtremes, LargestProblemIsNinePointOneMegohms)
{
    auto clock = clock_giving(9100000);
    ASSERT_TRUE(clock);
    PellatchRun mode_2("2", *clock);
    EXPECT_EQ(mode_2.text(11, 5, 16), "R = 9100000 Ω --");
    PellatchRun right("2915", *clock);
    EXPECT_EQ(right.text(13, 43, 7), "CORRECT");
    EXPECT_EQ(right.mode_2_resistor_value(), 9100000);
    EXPECT_EQ(right.pixel(305, 210), 6); // green: five zeros
    EXPECT_TRUE(PellatchRun("19100000{Enter}", *clock).sounds(SoundKind::beep).empty());
    // One ohm too low must still be refused.
    EXPECT_EQ(PellatchRun("19099999{Enter}", *clock).beeps(), 1);
}

} // namespace
} // namespace drills::testing
