// The parallel circuit's draw strings on a bare page: the wires and battery, and a current
// arrow turned and unturned.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drills/bramlin/drawing.h"
#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "tests/services/guarded_page.h"

namespace drills::bramlin {
namespace {

TEST(ParallelCircuit, BatteryAndWiresWhereTheirEndsSay)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state;
    draw_path(target->page, state, wiring);
    auto row_is = [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x) EXPECT_EQ(target->at(x, y), 8) << x << "," << y;
        EXPECT_EQ(target->at(to + 1, y), 0) << to + 1 << "," << y;
    };
    row_is(29, 120, 529);
    row_is(30, 120, 529);
    row_is(68, 102, 136);
    row_is(69, 102, 136);
    row_is(74, 112, 126);
    row_is(75, 112, 126);
    row_is(110, 118, 527);
    row_is(111, 118, 527);
    EXPECT_EQ(bounds_of(target->page, 8), (PageBox{102, 29, 529, 111}));
}

TEST(ParallelCircuit, TurnedArrowPointsLeftAndIsFilled)
{
    auto target = std::make_unique<GuardedPage>();
    draw_line(target->page, 0, 0, 639, 349, 2, LineShape::filled_box);
    PathState state = pen_at(182, 120);
    draw_path(target->page, state, "TA180" + std::string(arrow_right));
    EXPECT_EQ(bounds_of(target->page, 0), (PageBox{151, 114, 182, 124}));
    EXPECT_EQ(target->at(151, 119), 0);                                     // the tip
    for (int x = 156; x <= 182; ++x) EXPECT_EQ(target->at(x, 119), 0) << x; // the filled shaft
    EXPECT_EQ(state.angle, 180);
    // The same arrow unturned points right from its start.
    draw_line(target->page, 0, 0, 639, 349, 2, LineShape::filled_box);
    state = pen_at(155, 20);
    draw_path(target->page, state, "TA0" + std::string(arrow_right));
    EXPECT_EQ(bounds_of(target->page, 0), (PageBox{155, 16, 186, 26}));
    EXPECT_EQ(target->at(186, 21), 0);
}

} // namespace
} // namespace drills::bramlin
