// The meter face and the pointer as a student sees them: ticks in white, lettered numbers in
// yellow over their ticks, the pointer's tip and shaft at every end of the scale.
#include <gtest/gtest.h>

#include "tests/drills/halvane/halvane_run.h"

namespace drills::testing {
namespace {

struct TickRow {
    const char* name;
    int count, first_x, spacing, top_y, bottom_y;
};

TEST(HalvaneFace, TicksStandOnTheirScalesInWhite)
{
    HalvaneRun run("");
    ASSERT_EQ(run.ending, "waiting for a key");
    const TickRow rows[] = {
        {"upper long", 6, 20, 120, 50, 90},   {"upper middle", 5, 80, 120, 65, 90},
        {"upper short", 50, 32, 12, 75, 90},  {"lower long", 16, 20, 40, 125, 165},
        {"lower short", 75, 20, 8, 150, 165},
    };
    for (const TickRow& row : rows)
        for (int i = 0; i < row.count; ++i) {
            int x = row.first_x + row.spacing * i;
            SCOPED_TRACE(std::string(row.name) + " tick at x " + std::to_string(x));
            for (int y = row.top_y; y <= row.bottom_y; ++y) ASSERT_EQ(run.pixel(x, y), 15) << y;
        }
    // Short ticks end where they should: nothing above them, nothing between them.
    EXPECT_EQ(run.pixel(32, 74), 0);
    EXPECT_EQ(run.pixel(80, 64), 0);
    EXPECT_EQ(run.pixel(28, 149), 0);
    EXPECT_EQ(run.pixel(26, 89), 0);
    EXPECT_EQ(run.pixel(24, 164), 0);
    for (int x = 20; x <= 620; ++x) {
        ASSERT_EQ(run.pixel(x, 90), 15) << x;
        ASSERT_EQ(run.pixel(x, 165), 15) << x;
    }
    EXPECT_EQ(run.pixel(19, 90), 0);
    EXPECT_EQ(run.pixel(621, 165), 0);
    // The screen's background is dark blue; the text is white.
    EXPECT_EQ(run.display().palette()[0], 1);
    EXPECT_EQ(run.text(2, 35, 12), "DC VOLTMETER");
    EXPECT_EQ(run.ink(2, 35, 12), std::set<int>{15});
}

TEST(HalvaneFace, NumbersAreLetteredInYellowOverTheirLongTicks)
{
    HalvaneRun run("");
    struct Number {
        const char* text;
        int x, y, tick_x;
    };
    const Number numbers[] = {
        {"0", 18, 38, 20},      {"10", 130, 38, 140},   {"20", 250, 38, 260},   {"30", 370, 38, 380},
        {"40", 490, 38, 500},   {"50", 610, 38, 620},   {" 0", 8, 113, 20},     {" 1", 48, 113, 60},
        {" 5", 208, 113, 220},  {" 9", 368, 113, 380},  {" 10", 402, 113, 420}, {" 11", 444, 113, 460},
        {" 12", 484, 113, 500}, {" 15", 604, 113, 620},
    };
    for (const Number& number : numbers) {
        std::string text = number.text;
        SCOPED_TRACE(text);
        EXPECT_EQ(run.lettered(number.x, number.y, int(text.size()), 14), text);
        // Over the tick: the yellow pixels' middle is at most 2 pixels beside it.
        int left = 640, right = 0;
        for (int x = number.x; x < number.x + 8 * int(text.size()); ++x)
            for (int y = number.y; y < number.y + 8; ++y)
                if (run.pixel(x, y) == 14) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_LE(std::abs((left + right) - 2 * number.tick_x), 4) << left << "-" << right;
    }
}

TEST(HalvanePointer, TipSitsOnThePositionAndTheShaftCrossesTheLowerScale)
{
    for (int p : {0, 300, 600}) {
        SCOPED_TRACE("pointer at " + std::to_string(p));
        HalvaneRun run("x", clock_for({{3, p}}));
        ASSERT_EQ(run.ending, "waiting for a line");
        ASSERT_EQ(run.drill().pointer_pos, p);
        int tip = 20 + p;
        EXPECT_EQ(run.pixel(tip, 94), 10);
        EXPECT_EQ(run.pixel(tip, 93), 0);
        EXPECT_EQ(run.pixel(tip - 1, 94), 0);
        EXPECT_EQ(run.pixel(tip, 100), 10); // the filled head, 7 wide at its base
        EXPECT_EQ(run.pixel(tip - 6, 101), 10);
        EXPECT_EQ(run.pixel(tip + 6, 101), 10);
        EXPECT_EQ(run.pixel(tip - 8, 101), 0);
        EXPECT_EQ(run.pixel(tip + 8, 101), 0);
        // Or over the face: the shaft's bits of 10 show in every pixel it crosses.
        for (int y = 102; y <= 169; ++y) {
            ASSERT_EQ(run.pixel(tip - 1, y) & 10, 10) << y;
            ASSERT_EQ(run.pixel(tip, y) & 10, 10) << y;
        }
        EXPECT_EQ(run.pixel(tip - 2, 140), 0);
        EXPECT_EQ(run.pixel(tip + 1, 140), 0);
        EXPECT_EQ(run.pixel(tip, 170), 0);
        EXPECT_EQ(run.pixel(tip, 165), 15); // 10 or 15 on the scale's line
        EXPECT_EQ(run.pixel(tip - 1, 120), 10);
    }
    // At both ends the shaft's right half runs down a long tick: 10 or 15 is 15 all the way.
    for (int p : {0, 600}) {
        HalvaneRun run("x", clock_for({{3, p}}));
        for (int y = 125; y <= 165; ++y) ASSERT_EQ(run.pixel(20 + p, y), 15) << p << "," << y;
        EXPECT_EQ(run.pixel(19 + p, 140), 10);
    }
}

TEST(HalvanePointer, LeavesTheFaceAroundItUnchanged)
{
    // The block's black parts cover short ticks beside the shaft and the upper line above it.
    HalvaneRun run("x", clock_for({{3, 0}}));
    for (int y = 150; y <= 165; ++y) ASSERT_EQ(run.pixel(28, y), 15) << y;
    for (int x = 20; x <= 30; ++x) ASSERT_EQ(run.pixel(x, 90), 15) << x;
    EXPECT_EQ(run.pixel(25, 130), 0);
}

} // namespace
} // namespace drills::testing
