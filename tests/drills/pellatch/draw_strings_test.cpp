// The colour-code title's draw strings from the bank on a bare page: the ten digit swatches
// and the leader lines under the bands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drills/pellatch/bank.h"
#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "tests/services/guarded_page.h"

namespace drills::pellatch {
namespace {

// The digit figures of the colour-code title: drawn at scale 8 from (23 + 63 (k - 1), 30), each
// outline is 21 x 21 pixels from y 10 to 30 and is flooded inside with attribute k.
TEST(SwatchDigits, EachFigureStandsInItsSquareAndIsFilled)
{
    for (int k = 1; k <= 10; ++k) {
        auto target = std::make_unique<GuardedPage>();
        draw_line(target->page, 5, 5, 634, 130, 11, LineShape::filled_box);
        const int x = 23 + 63 * (k - 1);
        PathState state = pen_at(x, 30);
        draw_path(target->page, state, std::string(swatch_scale) + std::string(swatch_strings[k - 1]));
        EXPECT_EQ(bounds_of(target->page, 15), (PageBox{x, 10, x + 20, 30})) << "digit " << k - 1;
        const PageBox filled = bounds_of(target->page, k);
        EXPECT_GE(filled.left, x) << "digit " << k - 1;
        EXPECT_LE(filled.right, x + 20) << "digit " << k - 1;
        EXPECT_GE(filled.top, 10) << "digit " << k - 1;
        EXPECT_LE(filled.bottom, 30) << "digit " << k - 1;
        EXPECT_GT(count_of(target->page, k), 20) << "digit " << k - 1;
        EXPECT_EQ(count_of(target->page, 11) + count_of(target->page, 15) + count_of(target->page, k) +
                      count_of(target->page, 0),
                  screen_width * screen_height);
    }
}

TEST(SwatchDigits, LeaderLinesRiseUnderTheThreeBands)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state;
    state.scale = 8; // left by the digit figures
    draw_path(target->page, state, leader_lines);
    EXPECT_EQ(bounds_of(target->page, 15).top, 105);
    for (int x : {245, 275, 305}) EXPECT_EQ(target->at(x, 105), 15) << x;
    for (int x = 239; x <= 245; ++x) EXPECT_EQ(target->at(x, 125), 15) << x;
    for (int y = 105; y <= 117; ++y) EXPECT_EQ(target->at(275, y), 15) << y;
    EXPECT_EQ(target->at(275, 118), 0);
    EXPECT_EQ(state.x, 305);
    EXPECT_EQ(state.y, 105);
}

} // namespace
} // namespace drills::pellatch
