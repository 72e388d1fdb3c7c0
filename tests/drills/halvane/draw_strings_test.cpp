// The pointer's draw string from the bank on a bare page: a filled head and a shaft two
// pixels wide.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drills/halvane/bank.h"
#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "tests/services/guarded_page.h"

namespace drills::halvane {
namespace {

TEST(MeterPointer, ArrowHeadFilledAndShaftTwoPixelsWide)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state; // the centre of the screen
    draw_path(target->page, state, pointer_string);
    EXPECT_EQ(bounds_of(target->page, 10), (PageBox{313, 175, 327, 257}));
    EXPECT_EQ(target->at(320, 175), 10);
    for (int x = 313; x <= 327; ++x) EXPECT_EQ(target->at(x, 182), 10) << x;
    for (int y = 176; y <= 181; ++y) // the head is solid between its sides
        for (int x = 320 - (y - 175); x <= 320 + (y - 175); ++x)
            EXPECT_EQ(target->at(x, y), 10) << x << "," << y;
    for (int y = 183; y <= 257; ++y) {
        EXPECT_EQ(target->at(318, y), 0) << y;
        EXPECT_EQ(target->at(319, y), 10) << y;
        EXPECT_EQ(target->at(320, y), 10) << y;
        EXPECT_EQ(target->at(321, y), 0) << y;
    }
}

} // namespace
} // namespace drills::halvane
