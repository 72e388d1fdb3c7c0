// What a problem draws on the circuit: its lettered values, the voltmeters it sets and no
// others, and the drawn faults of problems 11 to 15.
#include <gtest/gtest.h>

#include <memory>

#include "drills/common/lettering.h"
#include "drills/vodrick/bank.h"
#include "services/screen/draw_path.h"
#include "tests/drills/vodrick/vodrick_run.h"
#include "tests/services/guarded_page.h"

namespace drills::testing {
namespace {

enum class Within { nothing_else, a_drawing };

// Passes when the page shows text lettered at (x, y) in the attribute: every stroke of it, and
// unless the text lies on a drawing of the same attribute, no other pixel of that attribute
// within its cells.
::testing::AssertionResult lettered(const VodrickRun& run, std::string_view text, int x, int y, int attribute,
                                    Within within = Within::nothing_else)
{
    DrillRun reference("");
    int end = draw_font_text(reference.display(), text, x, y, attribute);
    for (int py = y; py < y + 8; ++py)
        for (int px = x; px < end; ++px) {
            bool stroke = reference.display().page(0)[pixel_index(px, py)] == attribute;
            bool shown = run.pixel(px, py) == attribute;
            if (stroke && !shown)
                return ::testing::AssertionFailure() << "\"" << text << "\" lacks " << px << "," << py;
            if (shown && !stroke && within == Within::nothing_else)
                return ::testing::AssertionFailure() << "\"" << text << "\" has more at " << px << "," << py;
        }
    return ::testing::AssertionSuccess();
}

// The first screen of a problem, waiting for its first key.
VodrickRun first_screen(int number)
{
    return VodrickRun(" ", clock_dealing_first(number));
}

TEST(VodrickDrawing, LettersTheProblemsValuesInTheirSlots)
{
    VodrickRun run = first_screen(9);
    EXPECT_TRUE(lettered(run, "R1 = ?", 287, 43, 14));
    EXPECT_TRUE(lettered(run, "R2", 407, 70, 14));
    EXPECT_TRUE(lettered(run, "?", 407, 82, 14));
    EXPECT_TRUE(lettered(run, "R3 = ?", 287, 110, 14));
    EXPECT_TRUE(lettered(run, "60V", 200, 107, 14));
    EXPECT_TRUE(lettered(run, ".40  A", 188, 62, 14));
    EXPECT_TRUE(lettered(run, "18V", 302, 12, 3, Within::a_drawing));
    EXPECT_TRUE(lettered(run, "14V", 302, 143, 3, Within::a_drawing));

    // A blank current leaves only the "A" inside the ammeter; two-character texts stay put.
    VodrickRun other = first_screen(3);
    EXPECT_TRUE(lettered(other, "R1 = 5K", 287, 43, 14));
    EXPECT_TRUE(lettered(other, "2.2K", 407, 82, 14));
    EXPECT_TRUE(lettered(other, "R3 = 6.8K", 287, 110, 14));
    EXPECT_TRUE(lettered(other, "25V", 200, 107, 14));
    EXPECT_TRUE(lettered(other, "     A", 188, 62, 14));
    EXPECT_EQ(other.count(14, 188, 62, 227, 69), 0);
    EXPECT_TRUE(lettered(first_screen(2), "ET", 200, 107, 14));
}

struct MeterCase {
    int problem;
    bool e1, e3, e2_3;
};

TEST(VodrickDrawing, DrawsOnlyTheVoltmetersAProblemSets)
{
    const MeterCase cases[] = {
        {1, false, false, false}, {5, false, true, false},   {6, true, false, false},
        {7, true, true, false},   {8, false, false, true},   {9, true, true, false},
        {10, false, false, true}, {11, false, false, false},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE("problem " + std::to_string(c.problem));
        VodrickRun run = first_screen(c.problem);
        // E1: leads up from the top wire at x 275 and 355, the circle at (315,15).
        EXPECT_EQ(run.pixel(275, 25) == 3, c.e1);
        EXPECT_EQ(run.pixel(355, 25) == 3, c.e1);
        EXPECT_EQ(run.pixel(290, 14) == 3, c.e1);
        EXPECT_EQ(run.pixel(301, 15) == 3, c.e1);
        EXPECT_EQ(run.pixel(329, 15) == 3, c.e1);
        // E3: leads down from the bottom wire, the circle at (315,146).
        EXPECT_EQ(run.pixel(275, 135) == 3, c.e3);
        EXPECT_EQ(run.pixel(355, 135) == 3, c.e3);
        EXPECT_EQ(run.pixel(301, 146) == 3, c.e3);
        // E2-3: the circle at (312,82) and leads to the bottom-left and top-right corners.
        EXPECT_EQ(run.pixel(298, 82) == 3, c.e2_3);
        EXPECT_EQ(run.pixel(326, 82) == 3, c.e2_3);
        EXPECT_EQ(run.pixel(397, 36) == 3, c.e2_3);
        EXPECT_EQ(run.pixel(300, 88) == 3, c.e2_3);
        int meter_pixels = run.count(3, 185, 3, 450, 158);
        EXPECT_EQ(meter_pixels > 0, c.e1 || c.e3 || c.e2_3);
    }
    EXPECT_TRUE(lettered(first_screen(8), "35V", 299, 79, 3, Within::a_drawing));
}

TEST(VodrickDrawing, TheNextProblemShowsNoMeterUnlessItSetsOne)
{
    // Find a deal where a problem with meters is followed by one without.
    for (double clock = 43200; clock < 46800; ++clock) {
        VodrickRun dealt(" ", clock);
        const auto& deck = dealt.drill().deck.order();
        auto has_meters = [](int number) {
            for (std::string_view reading : vodrick::circuits[number - 1].meter_readings)
                if (!reading.empty()) return true;
            return false;
        };
        if (!has_meters(deck[0]) || has_meters(deck[1])) continue;
        VodrickRun run(joined({" ", solving_keys(deck[0]), "y"}), clock);
        EXPECT_EQ(run.drill().problem.number, deck[1]);
        EXPECT_EQ(run.count(3, 0, 0, 639, 349), 0);
        for (const std::string& reading : run.drill().meter_readings) EXPECT_TRUE(reading.empty());
        return;
    }
    ADD_FAILURE() << "no deal puts a problem with meters before one without";
}

TEST(VodrickDrawing, ShortedR2HasAWireAroundItsZigzag)
{
    VodrickRun run = first_screen(11);
    for (auto [x, y] : {std::pair{397, 55}, {387, 55}, {377, 55}, {377, 80}, {377, 105}, {387, 105}})
        EXPECT_EQ(run.pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(run.pixel(376, 80), 1);
    EXPECT_EQ(run.pixel(378, 80), 1);
    EXPECT_EQ(run.pixel(402, 65), 0); // the zigzag stays
    EXPECT_TRUE(lettered(run, "1K", 407, 82, 14));
    // Without the fault the same places are panel.
    VodrickRun plain = first_screen(1);
    EXPECT_EQ(plain.pixel(377, 80), 1);
    EXPECT_EQ(plain.pixel(387, 55), 1);
}

TEST(VodrickDrawing, OpenR2LeavesAGapWithNoLabel)
{
    for (int number : {12, 15}) {
        SCOPED_TRACE("problem " + std::to_string(number));
        VodrickRun run = first_screen(number);
        EXPECT_EQ(run.count(1, 390, 55, 430, 110), 41 * 56); // zigzag, "R2" and value all gone
        EXPECT_EQ(run.pixel(398, 54), 0);                    // the wire up to the gap
        EXPECT_EQ(run.pixel(398, 111), 0);                   // and on from it
        EXPECT_EQ(run.count(14, 390, 55, 450, 110), 0);
    }
}

TEST(VodrickDrawing, ShortedR2AndR3HaveAWireFromCornerToCorner)
{
    VodrickRun run = first_screen(13);
    // The straight wire from (231,125) to (396,37): every column of it holds a pixel of 0
    // within one pixel of the line.
    for (int x = 240; x <= 390; x += 10) {
        double y = 125 - (x - 231) * 88.0 / 165.0;
        int near = 0;
        for (int dy = -1; dy <= 1; ++dy) near += run.pixel(x, int(y + 0.5) + dy) == 0;
        EXPECT_GT(near, 0) << x;
    }
    EXPECT_EQ(first_screen(1).pixel(313, 81), 1); // not there without the fault
}

TEST(VodrickDrawing, R2ReplacedByAnOpposingEightVoltBattery)
{
    VodrickRun run = first_screen(14);
    for (auto [x, y] : {std::pair{398, 55},
                        {398, 70},
                        {378, 75},
                        {398, 75},
                        {418, 75},
                        {388, 80},
                        {408, 80},
                        {398, 90},
                        {398, 110}})
        EXPECT_EQ(run.pixel(x, y), 0) << x << "," << y;
    for (auto [x, y] : {std::pair{377, 75}, {419, 75}, {387, 80}, {409, 80}, {398, 77}, {402, 65}, {392, 90}})
        EXPECT_EQ(run.pixel(x, y), 1) << x << "," << y;
    EXPECT_TRUE(lettered(run, "8V", 370, 65, 14));
    EXPECT_EQ(run.count(14, 407, 70, 450, 90), 0); // no "R2" and no value
}

// The circuit loop's draw string from the bank: offsets with M and diagonal counts at scale 4, in attribute 0
// on a white page.
TEST(SeriesCircuit, WiresPlatesAndZigzagsWhereTheyBelong)
{
    auto target = std::make_unique<GuardedPage>();
    target->page.fill(15);
    PathState state;
    draw_path(target->page, state, vodrick::circuit_path);
    EXPECT_EQ(bounds_of(target->page, 0), (PageBox{205, 31, 402, 129}));
    for (int y = 35; y <= 55; ++y) EXPECT_EQ(target->at(232, y), 0) << y; // left wire above the ammeter gap
    for (int y = 56; y <= 73; ++y) EXPECT_EQ(target->at(232, y), 15) << y;
    for (int x = 205; x <= 259; ++x) EXPECT_EQ(target->at(x, 96), 0) << x;  // long plate
    for (int x = 219; x <= 245; ++x) EXPECT_EQ(target->at(x, 103), 0) << x; // short plate
    EXPECT_EQ(target->at(218, 103), 15);
    EXPECT_EQ(target->at(246, 103), 15);
    for (int y = 35; y <= 61; ++y) EXPECT_EQ(target->at(398, y), 0) << y; // right wire down to R2
    for (int y = 99; y <= 125; ++y) EXPECT_EQ(target->at(398, y), 0) << y;
    for (int x = 232; x <= 287; ++x) EXPECT_EQ(target->at(x, 125), 0) << x; // bottom wire, left of R3
    EXPECT_EQ(state.x, 232);
    EXPECT_EQ(state.y, 125);
}

} // namespace
} // namespace drills::testing
