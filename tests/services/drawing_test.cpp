// Raster operations on a bare page: lines in every direction and with a style, boxes, the
// flood fill's borders and leaks, circles and arcs, blocks, and clipping at the page edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <set>

#include "services/screen/drawing.h"
#include "tests/services/guarded_page.h"

using namespace drills;

namespace {

constexpr double full_turn = 2 * std::numbers::pi;
// The page is 640 pixels wide and 350 high on a 4:3 display, so a pixel is taller than it is wide.
// Scaling the vertical radius by 4/3 * 350/640, about 0.729, makes a circle look round: radius 40
// across goes with 40 * 0.729 = 29.2, so 29 rows up and down.
constexpr double round_aspect = (4.0 / 3.0) * (350.0 / 640.0);

// A page holds 640 * 350 = 224000 pixels, so it goes on the heap. The tests count on its pixels
// starting at attribute 0.
std::unique_ptr<GuardedPage> blank_page()
{
    return std::make_unique<GuardedPage>();
}

using Points = std::set<std::pair<int, int>>;

// Scans the page itself and so cannot notice a write beyond it; tests that care about that also
// call guards_intact().
Points pixels_of(const Page& page, int attribute)
{
    Points points;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (page[pixel_index(x, y)] == attribute) points.emplace(x, y);
    return points;
}

// Every pixel of the set can be reached from every other through 8-neighbours in the set.
bool eight_connected(const Points& points)
{
    // An empty set counts as connected, and begin() must not be dereferenced on it. A test that
    // needs something drawn has to check that separately.
    if (points.empty()) return true;
    Points seen{*points.begin()};
    // Pixels found but not yet expanded. A pixel enters seen at the moment it is pushed, so it is
    // pushed at most once and the loop ends.
    std::vector<std::pair<int, int>> open{*points.begin()};
    while (!open.empty()) {
        auto [x, y] = open.back();
        open.pop_back();
        // The offset 0,0 needs no special case, because the pixel is already in seen and its
        // insert fails. Testing points before inserting keeps seen a subset of points.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (points.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                    open.emplace_back(x + dx, y + dy);
    }
    // As seen is a subset of points, equal sizes mean that the walk reached the whole set.
    return seen.size() == points.size();
}

} // namespace

// End points as passed to draw_line; the test also draws them swapped.
struct LineCase {
    int x1, y1, x2, y2;
};

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, BothEndsIncludedOnePixelPerStepEitherWay)
{
    const auto [x1, y1, x2, y2] = GetParam();
    auto forward = blank_page();
    draw_line(forward->page, x1, y1, x2, y2, 9, LineShape::line);
    const Points drawn = pixels_of(forward->page, 9);
    EXPECT_TRUE(drawn.count({x1, y1}));
    EXPECT_TRUE(drawn.count({x2, y2}));
    // The longer axis decides the count: from (100, 100) to (107, 250) is 150 steps down, so 151
    // pixels. A gap or a doubled pixel at a step would change the number.
    EXPECT_EQ(static_cast<int>(drawn.size()), std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1);
    EXPECT_TRUE(eight_connected(drawn));
    for (auto [x, y] : drawn) {
        EXPECT_GE(x, std::min(x1, x2));
        EXPECT_LE(x, std::max(x1, x2));
        EXPECT_GE(y, std::min(y1, y2));
        EXPECT_LE(y, std::max(y1, y2));
    }
    auto backward = blank_page();
    draw_line(backward->page, x2, y2, x1, y1, 9, LineShape::line);
    // Sizes are compared rather than pixels, since a sloped line may round to different pixels
    // when it is drawn from the other end.
    EXPECT_EQ(pixels_of(backward->page, 9).size(), drawn.size());
}

// The first case is a single point, where the formula gives 0 + 1 = 1 pixel. The others cover both
// axes, both diagonals, the page corners, and a steep and a shallow slope.
INSTANTIATE_TEST_SUITE_P(Directions, Lines,
                         testing::Values(LineCase{10, 10, 10, 10}, LineCase{10, 10, 30, 10},
                                         LineCase{10, 10, 10, 40}, LineCase{10, 10, 30, 30},
                                         LineCase{10, 30, 30, 10}, LineCase{0, 0, 639, 349},
                                         LineCase{639, 0, 0, 349}, LineCase{100, 100, 107, 250},
                                         LineCase{300, 20, 17, 31}));

// A plain TEST, so it does not use the fixture or its parameters; its cases come from the loop. On
// these slopes each step lands exactly on a pixel, leaving no rounding to differ between
// directions, so whole pages can be compared.
TEST(Lines, AxisAndDiagonalLinesAreTheSameEitherWay)
{
    for (const LineCase line :
         {LineCase{5, 7, 90, 7}, LineCase{5, 7, 5, 90}, LineCase{5, 7, 90, 92}, LineCase{90, 7, 5, 92}}) {
        auto forward = blank_page();
        auto backward = blank_page();
        draw_line(forward->page, line.x1, line.y1, line.x2, line.y2, 3, LineShape::line);
        draw_line(backward->page, line.x2, line.y2, line.x1, line.y1, 3, LineShape::line);
        EXPECT_EQ(forward->page, backward->page);
    }
}

TEST(Lines, StyleSetsOnlyTheOneBitsFromTheLeftEnd)
{
    // Both directions must give the same pixels: the pattern is anchored at the smaller x, not at
    // the first point passed.
    for (const bool reversed : {false, true}) {
        auto target = blank_page();
        target->page[pixel_index(102, 50)] = 4; // a zero bit leaves what was there
        if (reversed)
            draw_line(target->page, 131, 50, 100, 50, 7, LineShape::line, 0xC001);
        else
            draw_line(target->page, 100, 50, 131, 50, 7, LineShape::line, 0xC001);
        // 0xC001 is 1100000000000001 in binary, read from the high bit: offsets 0, 1 and 15 are
        // lit. The 32 pixels hold the pattern twice, so the second copy lights 116, 117 and 131.
        const Points expected{{100, 50}, {101, 50}, {115, 50}, {116, 50}, {117, 50}, {131, 50}};
        EXPECT_EQ(pixels_of(target->page, 7), expected) << (reversed ? "right to left" : "left to right");
        EXPECT_EQ(target->at(102, 50), 4);
        EXPECT_EQ(target->at(103, 50), 0);
    }
    // A line starting off the page keeps the phase of its left end.
    auto target = blank_page();
    // 0x8000 lights one pixel in 16, starting at x = -3: that is -3, 13 and 29. The first is off
    // the page and the last is past the end at 20, which leaves 13. Restarting the pattern at the
    // page edge would light 0 and 16 instead.
    draw_line(target->page, -3, 5, 20, 5, 7, LineShape::line, 0x8000);
    EXPECT_EQ(pixels_of(target->page, 7), (Points{{13, 5}}));
}

TEST(Boxes, OutlineAndFilledWithCornersInAnyOrder)
{
    auto outline = blank_page();
    draw_line(outline->page, 30, 20, 10, 5, 6, LineShape::box);
    // The box spans 21 columns and 16 rows. The two full rows include the corners, so each side
    // adds 14 pixels: 42 + 28 = 70.
    EXPECT_EQ(count_of(outline->page, 6), 2 * 21 + 2 * 14);
    for (auto [x, y] : {std::pair{10, 5}, {30, 5}, {10, 20}, {30, 20}, {20, 5}, {10, 12}, {30, 12}, {20, 20}})
        EXPECT_EQ(outline->at(x, y), 6) << x << "," << y;
    EXPECT_EQ(outline->at(20, 12), 0);

    auto filled = blank_page();
    draw_line(filled->page, 30, 20, 10, 5, 6, LineShape::filled_box);
    // Both corners are included: x from 10 to 30 is 21 columns and y from 5 to 20 is 16 rows.
    EXPECT_EQ(count_of(filled->page, 6), 21 * 16);
    EXPECT_EQ(filled->at(9, 5), 0);
    EXPECT_EQ(filled->at(31, 20), 0);
    EXPECT_EQ(filled->at(10, 21), 0);
}

TEST(FloodFill, WholeEmptyScreen)
{
    auto target = blank_page();
    fill_area(target->page, 320, 175, 5, 15);
    EXPECT_EQ(count_of(target->page, 5), screen_width * screen_height);
}

TEST(FloodFill, StopsAtTheBorderOnlyAndOverwritesOtherAttributes)
{
    auto target = blank_page();
    draw_line(target->page, 100, 100, 200, 150, 15, LineShape::box);
    draw_line(target->page, 120, 110, 130, 120, 3, LineShape::filled_box); // not the border: filled over
    fill_area(target->page, 150, 125, 12, 15);
    // The interior runs from 101 to 199 and from 101 to 149, which is 99 x 49 pixels, including
    // those the small box had covered.
    EXPECT_EQ(count_of(target->page, 12), 99 * 49);
    EXPECT_EQ(count_of(target->page, 3), 0);
    // What is still 0 must be exactly the page outside the 101 x 51 box, so a leak would show
    // here.
    EXPECT_EQ(count_of(target->page, 0), screen_width * screen_height - 101 * 51);
}

// Guards against taking the fill attribute as a sign that a pixel has been visited: such a fill
// would stop at pixels that held 12 beforehand.
TEST(FloodFill, RegionAlreadyHoldingTheFillAttributeIsFilledWhole)
{
    auto target = blank_page();
    draw_line(target->page, 100, 100, 200, 150, 15, LineShape::box);
    // A wall of fill colour across the box, and scattered fill-colour pixels: none stops the fill.
    draw_line(target->page, 150, 101, 150, 149, 12, LineShape::line);
    // With the vertical line this cuts the interior into four parts. The fill starts in the lower
    // left one and has to cross both lines to reach the rest.
    draw_line(target->page, 101, 125, 199, 125, 12, LineShape::line);
    for (int x = 101; x < 200; x += 7) target->page[pixel_index(x, 103)] = 12;
    fill_area(target->page, 110, 140, 12, 15);
    EXPECT_EQ(count_of(target->page, 12), 99 * 49);
    // The border is intact: two rows of 101 pixels and two sides of 49, or 300.
    EXPECT_EQ(count_of(target->page, 15), 2 * 101 + 2 * 49);
}

TEST(FloodFill, FollowsWindingPassagesUpAndDown)
{
    // A comb: teeth hanging from the top and rising from the bottom make a passage that runs
    // down, up, down, ... so the fill must go back upward into runs it passed.
    auto target = blank_page();
    draw_line(target->page, 10, 10, 210, 110, 15, LineShape::box);
    for (int x = 20; x < 210; x += 20) {
        // Teeth alternate: x = 20 hangs from the top and leaves a gap at rows 101 to 109, x = 40
        // rises from the bottom and leaves one at rows 11 to 19, and so on up to x = 200.
        const bool from_top = (x / 20) % 2 == 1;
        draw_line(target->page, x, from_top ? 11 : 20, x, from_top ? 100 : 109, 15, LineShape::line);
    }
    // Starts at the bottom of the rightmost channel, so the way to the next one leads up and over
    // the tooth at x = 200.
    fill_area(target->page, 205, 105, 4, 15);
    EXPECT_EQ(count_of(target->page, 0), screen_width * screen_height - 201 * 101);
    // Filled and border pixels together make up the whole 201 x 101 box, so no pocket was left
    // behind.
    EXPECT_EQ(count_of(target->page, 4) + count_of(target->page, 15), 201 * 101);
    // Top of the leftmost channel, the far end of the passage: it is reached by going under the
    // tooth at x = 20 and back up.
    EXPECT_EQ(target->at(11, 11), 4);
    EXPECT_EQ(target->at(15, 105), 4);
}

// The line's pixels touch only at their corners, so the fill must spread to side neighbours and
// not diagonally: (11, 10) and (10, 11) are diagonal neighbours across the line. The line runs
// down to the last row, so there is no way around it.
TEST(FloodFill, DiagonalLineHoldsItBack)
{
    auto target = blank_page();
    draw_line(target->page, 0, 0, 349, 349, 15, LineShape::line);
    fill_area(target->page, 300, 10, 6, 15);
    EXPECT_EQ(target->at(10, 300), 0);
    EXPECT_EQ(target->at(11, 10), 6);
    EXPECT_EQ(target->at(10, 11), 0);
}

TEST(FloodFill, NothingFromTheBorderOrOffThePage)
{
    auto target = blank_page();
    draw_line(target->page, 100, 100, 200, 150, 15, LineShape::box);
    // The first two points lie on the box's border, a corner and the bottom edge. The rest are off
    // the page, some by a single pixel.
    for (auto [x, y] :
         {std::pair{100, 100}, {150, 150}, {-1, 5}, {5, -1}, {640, 5}, {5, 350}, {-100000, 100000}})
        fill_area(target->page, x, y, 9, 15);
    EXPECT_EQ(count_of(target->page, 9), 0);
    EXPECT_TRUE(target->guards_intact());
}

TEST(FloodFill, RegionsTouchingThePageEdgesStayOnThePage)
{
    auto target = blank_page();
    draw_line(target->page, 0, 340, 639, 340, 15, LineShape::line);
    fill_area(target->page, 5, 345, 2, 15);
    // Below the line at row 340 lie rows 341 to 349, nine full rows.
    EXPECT_EQ(count_of(target->page, 2), 640 * 9);
    EXPECT_TRUE(target->guards_intact());
}

TEST(Circles, SmileAndFrownArcsReachTheirNamedPoints)
{
    auto smile = blank_page();
    // Angles run counter-clockwise from the right, so from 3.14 to 0 the arc passes through the
    // bottom. The vertical radius is 15 * 0.8 = 12, which puts the lowest point at 265 + 12 = 277.
    // 3.14 falls just short of half a turn, but the start is off by about 0.02 rows and still
    // rounds to row 265.
    draw_circle(smile->page, 320, 265, 15, 15, 3.14, 0, 0.8);
    for (auto [x, y] : {std::pair{305, 265}, {335, 265}, {320, 277}})
        EXPECT_EQ(smile->at(x, y), 15) << x << "," << y;
    const Points smile_pixels = pixels_of(smile->page, 15);
    EXPECT_TRUE(eight_connected(smile_pixels));
    for (auto [x, y] : smile_pixels) EXPECT_GE(y, 265) << x << "," << y; // the lower half only

    auto frown = blank_page();
    // The same angles swapped give the upper half, with its top at 275 - 12 = 263.
    draw_circle(frown->page, 320, 275, 15, 15, 0, 3.14, 0.8);
    for (auto [x, y] : {std::pair{335, 275}, {305, 275}, {320, 263}})
        EXPECT_EQ(frown->at(x, y), 15) << x << "," << y;
    const Points frown_pixels = pixels_of(frown->page, 15);
    EXPECT_TRUE(eight_connected(frown_pixels));
    for (auto [x, y] : frown_pixels) EXPECT_LE(y, 275) << x << "," << y;
}

TEST(Circles, QuarterArcsRunCounterClockwiseWithYUp)
{
    auto target = blank_page();
    draw_circle(target->page, 100, 100, 20, 7, std::numbers::pi / 2, std::numbers::pi, 1);
    for (auto [x, y] : pixels_of(target->page, 7)) {
        EXPECT_LE(x, 100); // upper left quarter
        EXPECT_LE(y, 100);
    }
    EXPECT_EQ(target->at(100, 80), 7);
    EXPECT_EQ(target->at(80, 100), 7);
    // Start after end wraps through 0: everything but that quarter.
    auto rest = blank_page();
    draw_circle(rest->page, 100, 100, 20, 7, std::numbers::pi, std::numbers::pi / 2, 1);
    EXPECT_EQ(rest->at(120, 100), 7);
    EXPECT_EQ(rest->at(100, 120), 7);
    // The middle of the quarter left out: 20 / sqrt(2) is about 14, so the full circle would pass
    // through (86, 86).
    EXPECT_EQ(rest->at(86, 86), 0);
}

TEST(Circles, NegativeAnglesDrawRadiusLines)
{
    auto target = blank_page();
    // The minus sign asks for a line from the centre to that end of the arc, and the angle itself
    // is the value without the sign: pi/2 gives the column above the centre, pi the row to its
    // left.
    draw_circle(target->page, 100, 100, 20, 7, -std::numbers::pi / 2, -std::numbers::pi, 1);
    for (int y = 80; y <= 100; ++y) EXPECT_EQ(target->at(100, y), 7) << y;
    for (int x = 80; x <= 100; ++x) EXPECT_EQ(target->at(x, 100), 7) << x;
}

struct CircleCase {
    int radius;
    double aspect;
    int horizontal; // radius across, in pixels
    int vertical;   // radius up and down
};

class ClosedCircles : public testing::TestWithParam<CircleCase> {};

TEST_P(ClosedCircles, RadiiFollowTheAspectAndAFillCannotLeak)
{
    const auto [radius, aspect, horizontal, vertical] = GetParam();
    auto target = blank_page();
    draw_circle(target->page, 320, 175, radius, 15, 0, full_turn, aspect);
    const Points outline = pixels_of(target->page, 15);
    EXPECT_TRUE(eight_connected(outline));
    // Start values beyond the page on the opposite side, so the first outline pixel replaces them.
    int left = 999, right = -1, top = 999, bottom = -1;
    for (auto [x, y] : outline) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 320 - horizontal);
    EXPECT_EQ(right, 320 + horizontal);
    EXPECT_EQ(top, 175 - vertical);
    EXPECT_EQ(bottom, 175 + vertical);
    EXPECT_EQ(target->at(320 - horizontal, 175), 15);
    EXPECT_EQ(target->at(320, 175 - vertical), 15);
    // In a very small circle the centre can be part of the outline, as with radius 0, and a fill
    // started on the border does nothing.
    if (target->at(320, 175) != 15) {
        fill_area(target->page, 320, 175, 12, 15);
        EXPECT_EQ(target->at(0, 0), 0) << "the fill leaked out";
        // The three counts add up to the whole page, so no pixel holds any other attribute.
        EXPECT_EQ(count_of(target->page, 12) + count_of(target->page, 15) + count_of(target->page, 0),
                  screen_width * screen_height);
    }
}

INSTANTIATE_TEST_SUITE_P(RadiiAndAspects, ClosedCircles,
                         testing::Values(CircleCase{0, 1, 0, 0}, CircleCase{1, 1, 1, 1},
                                         CircleCase{5, round_aspect, 5, 4},
                                         CircleCase{40, round_aspect, 40, 29}, CircleCase{15, 0.8, 15, 12},
                                         CircleCase{12, round_aspect, 12, 9},
                                         CircleCase{14, round_aspect, 14, 10}, CircleCase{100, 1, 100, 100},
                                         CircleCase{20, 2, 10, 20}, CircleCase{30, 0.1, 30, 3},
                                         CircleCase{150, round_aspect, 150, 109}, CircleCase{7, 3.5, 2, 7}));

TEST(Circles, FaceHeadFillsAroundTheEyes)
{
    auto target = blank_page();
    draw_circle(target->page, 320, 260, 40, 15, 0, full_turn, round_aspect);
    draw_circle(target->page, 300, 250, 5, 15, 0, full_turn, round_aspect);
    draw_circle(target->page, 340, 250, 5, 15, 0, full_turn, round_aspect);
    // The seed lies inside the head and outside both eyes, whose outlines are in the border
    // attribute and keep the fill out of them.
    fill_area(target->page, 321, 261, 12, 15);
    EXPECT_EQ(target->at(0, 0), 0);
    EXPECT_EQ(target->at(300, 250), 0); // inside an eye
    EXPECT_EQ(target->at(340, 250), 0);
    EXPECT_EQ(target->at(320, 240), 12);
    // The head reaches from x = 280 to 360 on this row, so this point and its mirror at 358 are
    // two pixels inside the outline.
    EXPECT_EQ(target->at(282, 260), 12);
    EXPECT_EQ(target->at(358, 260), 12);
}

TEST(Blocks, SaveAndPutInEachMode)
{
    auto target = blank_page();
    draw_line(target->page, 10, 10, 13, 12, 5, LineShape::filled_box); // a 4 x 3 block of 5
    target->page[pixel_index(11, 11)] = 10;
    // The corners are given in reverse order; the block still has its top left at (10, 10), which
    // puts the odd pixel at column 1, row 1.
    const Block block = save_block(target->page, 13, 12, 10, 10);
    ASSERT_EQ(block.width, 4);
    ASSERT_EQ(block.height, 3);

    put_block(target->page, 100, 100, block, BlockMode::copy);
    EXPECT_EQ(target->at(100, 100), 5);
    EXPECT_EQ(target->at(101, 101), 10);
    EXPECT_EQ(target->at(103, 102), 5);
    EXPECT_EQ(target->at(104, 102), 0);

    draw_line(target->page, 200, 100, 203, 102, 3, LineShape::filled_box);
    put_block(target->page, 200, 100, block, BlockMode::bit_or);
    EXPECT_EQ(target->at(200, 100), 7);  // 3 | 5
    EXPECT_EQ(target->at(201, 101), 11); // 3 | 10

    // Works on what the bit_or put left behind, so the order of these puts matters for the
    // expected values.
    put_block(target->page, 200, 100, block, BlockMode::bit_xor);
    EXPECT_EQ(target->at(200, 100), 2);                         // 7 ^ 5
    EXPECT_EQ(target->at(201, 101), 1);                         // 11 ^ 10
    put_block(target->page, 10, 10, block, BlockMode::bit_xor); // onto itself: wipes it
    EXPECT_EQ(target->at(10, 10), 0);
    EXPECT_EQ(target->at(11, 11), 0);
}

TEST(Blocks, SaveKeepsThePartOnThePageAndPutClips)
{
    auto target = blank_page();
    target->page.fill(6);
    // Of columns and rows -5 to 4, those from 0 to 4 are on the page, so the block shrinks to 5 x
    // 5.
    const Block corner = save_block(target->page, -5, -5, 4, 4);
    EXPECT_EQ(corner.width, 5);
    EXPECT_EQ(corner.height, 5);
    EXPECT_EQ(save_block(target->page, 700, 10, 800, 20).pixels.size(), 0u);
    EXPECT_EQ(save_block(target->page, 630, 340, 700, 400).width, 10);

    auto other = blank_page();
    for (auto [x, y] : {std::pair{-2, -2}, {637, 347}, {-100000, 5}, {5, 100000}, {639, 0}, {0, 349}})
        put_block(other->page, x, y, corner, BlockMode::copy);
    EXPECT_TRUE(other->guards_intact());
    // (-2, -2) and (637, 347) each show 3 x 3 pixels, (639, 0) one column of 5 and (0, 349) one
    // row of 5. The two far positions add nothing, and no visible parts overlap.
    EXPECT_EQ(count_of(other->page, 6), 9 + 9 + 5 + 5);
    EXPECT_EQ(other->at(2, 2), 6);
    EXPECT_EQ(other->at(3, 3), 0);
    EXPECT_EQ(other->at(639, 349), 6);
}

// Whatever the coordinates, nothing is written outside the page.
TEST(Clipping, FarCoordinatesNeverWriteOutsideThePage)
{
    auto target = blank_page();
    // Differences such as far - (-far) = 2,000,000,000 still fit in a 32-bit int; the limits used
    // further down go past that.
    const int far = 1'000'000'000;
    for (auto shape : {LineShape::line, LineShape::box, LineShape::filled_box}) {
        draw_line(target->page, -far, -far, far, far, 1, shape);
        draw_line(target->page, -far, 175, far, 175, 2, shape);
        draw_line(target->page, -5, -5, 644, 354, 3, shape);
        draw_line(target->page, 700, 10, 900, 20, 4, shape, 0xFFFF);
    }
    draw_line(target->page, -far, 10, far, 10, 5, LineShape::line, 0xAAAA);
    draw_circle(target->page, 0, 0, 500, 6, 0, full_turn, 1);
    draw_circle(target->page, -far, far, 30000, 6, 0, full_turn, round_aspect);
    draw_circle(target->page, 320, 175, far, 6, 0, full_turn, 0.001);
    // Zero and negative aspects, and then a NaN angle: no particular pixels are expected, just
    // that the calls return and leave the guards alone.
    draw_circle(target->page, 320, 175, 10, 6, 0, full_turn, 0);
    draw_circle(target->page, 320, 175, 10, 6, 0, full_turn, -1);
    draw_circle(target->page, 320, 175, 10, 6, std::nan(""), 1e300, 1);
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // The span from least to most is 4294967295, which does not fit in a 32-bit int, so clipping
    // cannot rely on plain int subtraction here.
    draw_line(target->page, least, least, most, most, 7, LineShape::line);
    draw_line(target->page, least, 3, most, 3, 7, LineShape::line, 0x5555);
    draw_line(target->page, least, least, most, most, 7, LineShape::box);
    draw_line(target->page, least, least, most, most, 7, LineShape::filled_box);
    draw_circle(target->page, most, least, most, 7, -1, -2, 1e300);
    fill_area(target->page, least, most, 1, 2);
    const Block block = save_block(target->page, least, least, most, most);
    // Corners at the int limits still cut down to exactly the page width.
    EXPECT_EQ(block.width, screen_width);
    for (auto [x, y] : {std::pair{least, least}, {most, most}, {least, 0}, {0, most}})
        put_block(target->page, x, y, block, BlockMode::bit_xor);
    // The calls above share one page, so this one check covers them all; a failure does not tell
    // which call caused it.
    EXPECT_TRUE(target->guards_intact());
}

TEST(Clipping, LinesCrossingTheEdgeKeepTheirVisiblePixels)
{
    auto target = blank_page();
    draw_line(target->page, -100, 50, 700, 50, 7, LineShape::line);
    EXPECT_EQ(count_of(target->page, 7), screen_width);
    // A steep line from far above lands on the same pixels as the part drawn on its own.
    auto clipped = blank_page();
    draw_line(clipped->page, 10, -1'000'000, 10, 20, 8, LineShape::line);
    // Rows 0 to 20 are visible, which makes 21 pixels.
    EXPECT_EQ(count_of(clipped->page, 8), 21);
    auto diagonal = blank_page();
    draw_line(diagonal->page, -1'000'000, -1'000'000, 30, 30, 8, LineShape::line);
    // The line is an exact diagonal, so clipping must keep x equal to y: (0, 0) to (30, 30) is 31
    // pixels, with both ends checked below.
    EXPECT_EQ(pixels_of(diagonal->page, 8).size(), 31u);
    EXPECT_EQ(diagonal->at(0, 0), 8);
    EXPECT_EQ(diagonal->at(30, 30), 8);
}
