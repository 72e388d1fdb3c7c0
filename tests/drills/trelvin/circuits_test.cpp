// The series-parallel circuits as the drill assembles them: every piece ends where its table
// row says, and each of the ten pictures has its resistors where they belong and closed loops
// that hold a flood fill.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drills/trelvin/circuits.h"
#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "tests/services/guarded_page.h"

namespace drills::trelvin {
namespace {

constexpr int band = 2;
constexpr int ink = 8;

const CircuitStrings& strings()
{
    static const CircuitStrings built = build_circuits();
    return built;
}

std::unique_ptr<Page> drawn_circuit(int n)
{
    auto page = std::make_unique<Page>();
    page->fill(band);
    PathState pen; // the centre, as left by anything before: every circuit moves first
    draw_path(*page, pen, circuit_drawing(strings(), n));
    return page;
}

TEST(CircuitPieces, EachEndsWhereItsRowSays)
{
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        SCOPED_TRACE(std::string(piece.name));
        auto page = std::make_unique<Page>();
        PathState pen;
        pen.x = 320;
        pen.y = 175;
        draw_path(*page, pen, strings().piece[k]);
        int expected_x = piece.pen_ends.absolute ? piece.pen_ends.x : 320 + piece.pen_ends.x;
        int expected_y = piece.pen_ends.absolute ? piece.pen_ends.y : 175 + piece.pen_ends.y;
        EXPECT_EQ(pen.x, expected_x);
        EXPECT_EQ(pen.y, expected_y);
        EXPECT_EQ(strings().piece[k].find('{'), std::string::npos);
    }
}

TEST(CircuitPieces, AssembleTheSameEveryCycleAndTheLongestFitsOneCall)
{
    CircuitStrings again = build_circuits();
    std::size_t longest = 0;
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(again.circuit[n - 1], strings().circuit[n - 1]) << n;
        longest = std::max(longest, circuit_drawing(strings(), n).size());
    }
    EXPECT_EQ(longest, 1019u);
    EXPECT_EQ(circuit_drawing(strings(), 6).size(), 1019u);
    // Circuit 10 draws its own battery in the middle and none at the left.
    EXPECT_EQ(circuit_drawing(strings(), 10), strings().circuit[9]);
    EXPECT_EQ(circuit_drawing(strings(), 3), strings().battery_prefix() + strings().circuit[2]);
}

// A resistor by the first of its three (or two) strokes: a vertical zigzag hangs from lead
// column x at row y, a horizontal lead with a zigzag starts at (x, y).
struct Resistor {
    bool vertical;
    int x;
    int y;
};
constexpr Resistor down(int x, int y)
{
    return {true, x, y};
}
constexpr Resistor across(int x, int y)
{
    return {false, x, y};
}

struct Box {
    int left, top, right, bottom;
};

struct CircuitCase {
    int n;
    Box bounds; // of the line pixels
    std::vector<Resistor> resistors;
    std::vector<std::pair<int, int>> loops; // one point inside each closed loop
};

const std::vector<CircuitCase> circuit_cases{
    {1,
     {159, 18, 471, 119},
     {across(180, 20), across(309, 20), down(308, 59), down(437, 38), down(407, 86), down(467, 86)},
     {{240, 70}, {370, 60}, {437, 100}}},
    {2, {159, 18, 441, 120}, {across(180, 20), down(308, 59), down(437, 59)}, {{240, 70}, {370, 70}}},
    {3,
     {159, 18, 441, 120},
     {across(180, 20), across(309, 20), down(308, 59), down(437, 59)},
     {{240, 70}, {370, 70}}},
    {4,
     {159, 20, 474, 120},
     {down(310, 59), down(440, 39), down(410, 87), down(470, 87)},
     {{240, 70}, {370, 60}, {440, 100}}},
    {5,
     {159, 18, 443, 122},
     {across(180, 20), across(179, 118), down(308, 59), down(439, 59)},
     {{240, 70}, {370, 70}}},
    {6,
     {159, 20, 472, 121},
     {down(308, 29), down(308, 59), down(308, 89), down(468, 77), down(389, 91)},
     {{240, 70}, {400, 70}, {350, 105}}},
    {7,
     {159, 18, 441, 123},
     {across(180, 20), across(309, 20), across(178, 119), down(308, 59), down(437, 59)},
     {{240, 70}, {370, 70}}},
    {8,
     {159, 20, 408, 124},
     {down(248, 29), down(308, 29), down(278, 80), across(280, 70), across(277, 120)},
     {{220, 90}, {278, 40}, {340, 95}}},
    {9,
     {159, 18, 440, 120},
     {down(245, 59), down(371, 59), down(436, 59), across(245, 20)},
     {{210, 70}, {300, 70}, {400, 70}}},
    {10,
     {176, 19, 470, 119},
     {down(180, 58), down(436, 38), down(406, 86), down(466, 86)},
     {{240, 70}, {370, 60}, {436, 100}}},
};

TEST(CircuitDrawings, EachHasItsResistorsAndClosedLoops)
{
    for (const CircuitCase& circuit : circuit_cases) {
        SCOPED_TRACE("circuit " + std::to_string(circuit.n));
        auto page = drawn_circuit(circuit.n);
        auto at = [&page](int x, int y) { return int((*page)[pixel_index(x, y)]); };

        Box box{screen_width, screen_height, -1, -1};
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                int attribute = at(x, y);
                ASSERT_TRUE(attribute == band || attribute == ink) << x << "," << y;
                if (attribute != ink) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        EXPECT_EQ(box.left, circuit.bounds.left);
        EXPECT_EQ(box.top, circuit.bounds.top);
        EXPECT_EQ(box.right, circuit.bounds.right);
        EXPECT_EQ(box.bottom, circuit.bounds.bottom);

        for (const Resistor& r : circuit.resistors) {
            SCOPED_TRACE((r.vertical ? "vertical resistor at " : "horizontal resistor at ") +
                         std::to_string(r.x) + "," + std::to_string(r.y));
            if (r.vertical) {
                EXPECT_EQ(at(r.x, r.y - 1), ink);      // the lead above
                EXPECT_EQ(at(r.x - 4, r.y + 11), ink); // a left point of the zigzag
                EXPECT_EQ(at(r.x + 4, r.y + 14), ink); // a right point of the third stroke
                EXPECT_EQ(at(r.x - 6, r.y + 11), band);
                EXPECT_EQ(at(r.x, r.y + 23), ink); // the lead below
            } else {
                EXPECT_EQ(at(r.x + 20, r.y), ink);     // the lead before the zigzag
                EXPECT_EQ(at(r.x + 59, r.y - 2), ink); // a peak
                EXPECT_EQ(at(r.x + 64, r.y + 4), ink); // a trough of the second stroke
                EXPECT_EQ(at(r.x + 59, r.y - 4), band);
                EXPECT_EQ(at(r.x + 100, r.y), ink); // the lead after it
            }
        }

        // Each loop floods without leaking out of the circuit or into another loop. The gap
        // between the battery's plates is bridged first, as the battery conducts.
        for (std::size_t k = 0; k < circuit.loops.size(); ++k) {
            auto flooded = drawn_circuit(circuit.n);
            int battery_x = circuit.n == 10 ? 308 : 178;
            draw_line(*flooded, battery_x, 66, battery_x + 2, 75, ink, LineShape::filled_box);
            auto [x, y] = circuit.loops[k];
            ASSERT_EQ(at(x, y), band) << "loop " << k;
            constexpr int fill = 9;
            fill_area(*flooded, x, y, fill, ink);
            auto flooded_at = [&flooded](int px, int py) { return int((*flooded)[pixel_index(px, py)]); };
            EXPECT_EQ(flooded_at(5, 5), band) << "loop " << k << " leaks out";
            EXPECT_EQ(flooded_at(600, 130), band) << "loop " << k << " leaks out";
            for (std::size_t other = 0; other < circuit.loops.size(); ++other) {
                auto [ox, oy] = circuit.loops[other];
                if (other == k) continue;
                EXPECT_EQ(flooded_at(ox, oy), band) << "loop " << k << " runs into loop " << other;
            }
        }
    }
}

TEST(CircuitDrawings, EachIsWholeFromAnyPenAndTheLongestEndsOnTheBottomRail)
{
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("circuit " + std::to_string(n));
        auto left_over = std::make_unique<GuardedPage>();
        PathState pen = pen_at(5, 300); // left by earlier drawing: every circuit moves first
        draw_path(left_over->page, pen, circuit_drawing(strings(), n));
        auto centred = std::make_unique<GuardedPage>();
        PathState centre;
        draw_path(centred->page, centre, circuit_drawing(strings(), n));
        EXPECT_TRUE(left_over->page == centred->page);
        EXPECT_TRUE(left_over->guards_intact());
        EXPECT_EQ(count_of(left_over->page, ink) + count_of(left_over->page, 0),
                  screen_width * screen_height);
        if (n == 10) { // its battery in the middle: the long plate, 40 px wide, 46 px below (310, 20)
            for (int x = 289; x <= 329; ++x) EXPECT_EQ(left_over->at(x, 66), ink) << x;
        }
        if (n != 6) continue;
        // The longest string, in one call, runs to its last piece: the end of side_return.
        EXPECT_EQ(pen.x, 468);
        EXPECT_EQ(pen.y, 121);
        for (int x = 178; x <= 468; ++x) {
            EXPECT_EQ(left_over->at(x, 120), ink) << x;
            EXPECT_EQ(left_over->at(x, 121), ink) << x;
        }
    }
}

} // namespace
} // namespace drills::trelvin
