// The draw-string interpreter on a bare page: moves, scale and rotation, the prefixes, fills,
// malformed strings, and the real drawings of the drills (circuit pieces, digit swatches,
// the meter pointer, the parallel-circuit battery and arrows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "services/draw_path.h"
#include "services/drawing.h"
#include "tests/services/guarded_page.h"

using namespace drills;

namespace {

struct Box {
    int left = screen_width;
    int top = screen_height;
    int right = -1;
    int bottom = -1;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

// The bounding box of the pixels that are `attribute`.
Box bounds_of(const Page& page, int attribute)
{
    Box box;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (page[pixel_index(x, y)] != attribute) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

int count_of(const Page& page, int attribute)
{
    return static_cast<int>(std::count(page.begin(), page.end(), attribute));
}

PathState pen_at(int x, int y)
{
    PathState state;
    state.x = x;
    state.y = y;
    return state;
}

// The circuit pieces of the series-parallel drill, put together as that drill does.
struct CircuitPieces {
    std::string zigzag_v = "C8M+2,+2M-6,+3M+6,+3M-6,+3M+6,+3M-6,+3M+6,+3M-2,+2";
    std::string leg_r1 = "C8D38" + zigzag_v + "D38";
    std::string leg_r1_thick = leg_r1 + "BR1BU98" + leg_r1 + "BR1BU98" + leg_r1;
    std::string leg_r3 = "C8D8" + zigzag_v + "D8" + zigzag_v + "D8" + zigzag_v + "D8";
    std::string leg_r3_thick = leg_r3 + "BR1BU98" + leg_r3 + "BR1BU98" + leg_r3;
    std::string leg_r1_pair =
        "C8D18" + zigzag_v + "D18" + "NL30L30D8" + zigzag_v + "D10BU40R60D8" + zigzag_v + "D10L60BR30";
    std::string pair = "NL30L30D8" + zigzag_v + "D10BU40R60D8" + zigzag_v + "D10L60BR30";
    std::string pair_stub_thick = pair + "BU40BR1" + pair + "BU40BR1" + pair + "ND19BL1ND19BL1D19";
    std::string pair_r_leg =
        pair_stub_thick + zigzag_v + "BU22BR1" + zigzag_v + "BU22BR1" + zigzag_v + "BL1ND18BL1ND18BL1D18";
    std::string leg_r1_pair_thick =
        leg_r1_pair + "BR1BU98" + leg_r1_pair + "BR1BU98" + leg_r1_pair + "BU39BL30R60BL30BD39";
    std::string run_r = "C8R47E2F5E5F5E5F5E5F2R47";
    std::string leg_short = "D22" + zigzag_v + "D22";
    std::string leg_short_thick = leg_short + "BR1BU66" + leg_short + "BR1BU66" + leg_short;
    std::string side_tap =
        "BM310,85NR80BD1R80ND5BL1ND5BD5" + zigzag_v + "BU22BR1" + zigzag_v + "BR1BU22" + zigzag_v;
    std::string side_return = "BL1ND7BL1D7BM178,120NR290BD1R290";
    std::string run_r_thick = run_r + "BL128BD1" + run_r;
    std::string battery = "C8ND46BL1D46BL20R40BD1BL40R40BL20BD6BL10R20BD1BL20R20BL10ND45BL1D45";
    std::string wire_130 = "NR130BD1R130";
    std::string wire_65 = "NR65BD1R65";
    std::string front_r1_r2 = "BM180,20" + run_r_thick + leg_r1_thick + "BU99BL1";
    std::string loop_r5_r6 =
        "BM280,70" + run_r_thick + "ND50BL1ND50BL1D50" + "BM277,120" + run_r_thick + "BL129NL98BU1NL98";
    std::string rail_260 = "NL260BD1L260";
    std::string rail_288 = "BR30NL288BD1L288";
    std::string battery_prefix = "BM180,20" + battery;

    std::string circuit(int number) const
    {
        switch (number) {
        case 1: return front_r1_r2 + run_r_thick + "BU1" + leg_r1_pair_thick + "BR30NL290BD1L290";
        case 2: return front_r1_r2 + wire_130 + "BL2" + leg_r1_thick + "NL260BD1L260";
        case 3: return front_r1_r2 + run_r_thick + leg_r1_thick + "NL261BD1L261";
        case 4:
            return "BM180,20" + wire_130 + leg_r1_thick + "BU99BL2" + wire_130 + leg_r1_pair_thick +
                   "BR30NL294BD1L294";
        case 5:
            return front_r1_r2 + wire_130 + leg_r1_thick + "BM179,118" + run_r_thick + "BU1BR1" + wire_130;
        case 6:
            return "BM180,20" + wire_130 + "BL2" + leg_r3_thick + "BU65NR160BD1R160BL2" + leg_short_thick +
                   side_tap + side_return;
        case 7: return front_r1_r2 + run_r_thick + leg_r1_thick + "NL132BD1L132" + "BM178,119" + run_r_thick;
        case 8: return "BM180,20" + wire_130 + "BM278,21" + pair_r_leg + "BM249,60R59" + loop_r5_r6;
        case 9:
            return "BM180,20" + wire_65 + leg_r1_thick + "BU99BL2" + run_r_thick + "BL2" + leg_r1_thick +
                   "BU99" + wire_65 + "BL2" + leg_r1_thick + rail_260;
        default:
            return "BM180,20" + leg_r1_thick + "BU99BL2" + wire_130 + battery + "BU100" + wire_130 + "BL2" +
                   leg_r1_pair_thick + rail_288;
        }
    }
    // What the drill hands to one draw_path call for problem `number`.
    std::string drawing(int number) const
    {
        return number == 10 ? circuit(10) : battery_prefix + circuit(number);
    }
};

const CircuitPieces pieces;

} // namespace

struct MoveCase {
    const char* commands;
    int end_x; // pen position after the string, from (320, 175)
    int end_y;
};

class DrawPathMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(DrawPathMoves, PenEndsWhereTheMovesLead)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state = pen_at(320, 175);
    draw_path(target->page, state, GetParam().commands);
    EXPECT_EQ(state.x, GetParam().end_x) << GetParam().commands;
    EXPECT_EQ(state.y, GetParam().end_y) << GetParam().commands;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DrawPathMoves,
    testing::Values(
        // Directions with counts, and a missing count meaning 1.
        MoveCase{"U10", 320, 165}, MoveCase{"D10", 320, 185}, MoveCase{"L10", 310, 175},
        MoveCase{"R10", 330, 175}, MoveCase{"E3", 323, 172}, MoveCase{"F3", 323, 178},
        MoveCase{"G3", 317, 178}, MoveCase{"H3", 317, 172}, MoveCase{"U", 320, 174},
        MoveCase{"RRR", 323, 175}, MoveCase{"U-5", 320, 180}, MoveCase{"R+5", 325, 175},
        // Blanks and semicolons anywhere between the parts; lower case reads as upper case.
        MoveCase{" R 5 ; D 5 ;", 325, 180}, MoveCase{"m 10 , 20", 10, 20}, MoveCase{"r5d5", 325, 180},
        // M absolute and relative; the sign on x decides, the sign on y is just a sign.
        MoveCase{"M10,20", 10, 20}, MoveCase{"M+10,20", 330, 195}, MoveCase{"M-10,-20", 310, 155},
        MoveCase{"M10,-20", 10, -20}, MoveCase{"M+0,-5", 320, 170},
        // Scale: n units of scale/4 pixels on relative moves, none on absolute M.
        MoveCase{"S8R10", 340, 175}, MoveCase{"S8E3", 326, 169}, MoveCase{"S8M+3,-4", 326, 167},
        MoveCase{"S8M10,20", 10, 20}, MoveCase{"S1R4", 321, 175}, MoveCase{"S2R1", 321, 175},
        MoveCase{"S2L1", 319, 175}, MoveCase{"S1R1", 320, 175}, MoveCase{"S3R1", 321, 175},
        MoveCase{"S6R1", 322, 175}, MoveCase{"S0R10", 330, 175}, MoveCase{"S300R10", 330, 175},
        // TA turns direction moves and relative M counter-clockwise as seen on the screen.
        MoveCase{"TA90R10", 320, 165}, MoveCase{"TA90U10", 310, 175}, MoveCase{"TA180R10", 310, 175},
        MoveCase{"TA270R10", 320, 185}, MoveCase{"TA-90R10", 320, 185}, MoveCase{"TA45R10", 327, 168},
        MoveCase{"TA90M+10,+0", 320, 165}, MoveCase{"TA90M10,20", 10, 20}, MoveCase{"TA90S8R5", 320, 165},
        MoveCase{"TA90TA0R10", 330, 175}, MoveCase{"TA400R10", 330, 175},
        // B moves without drawing; N comes back to where the move started.
        MoveCase{"BR10", 330, 175}, MoveCase{"NR10", 320, 175}, MoveCase{"NBR10D1", 320, 176},
        MoveCase{"BNM10,10", 320, 175}, MoveCase{"NR10R5", 325, 175},
        // Far off the page the pen still counts; drawing only clips.
        MoveCase{"M-5000,+9000R10", -4670, 9175}, MoveCase{"M32767,0R100", 32767, 0},
        MoveCase{"R99999999999999999999", 32767, 175}));

struct DrawnCase {
    const char* commands;
    std::vector<std::pair<int, int>> lit;   // pixels in the draw attribute
    std::vector<std::pair<int, int>> other; // pixels not drawn in it
};

class DrawPathPixels : public testing::TestWithParam<DrawnCase> {};

TEST_P(DrawPathPixels, DrawsTheLinesOfItsMoves)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state = pen_at(100, 100);
    state.attribute = 7;
    draw_path(target->page, state, GetParam().commands);
    for (auto [x, y] : GetParam().lit)
        EXPECT_EQ(target->at(x, y), 7) << GetParam().commands << " at " << x << "," << y;
    for (auto [x, y] : GetParam().other)
        EXPECT_NE(target->at(x, y), 7) << GetParam().commands << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DrawPathPixels,
    testing::Values(
        DrawnCase{"R3", {{100, 100}, {101, 100}, {102, 100}, {103, 100}}, {{104, 100}, {99, 100}}},
        DrawnCase{"BR3R2", {{103, 100}, {105, 100}}, {{100, 100}, {102, 100}, {106, 100}}},
        DrawnCase{"NU2NR2ND2NL2", {{100, 98}, {102, 100}, {100, 102}, {98, 100}}, {{101, 101}, {100, 97}}},
        DrawnCase{"F2", {{100, 100}, {101, 101}, {102, 102}}, {{101, 100}, {100, 101}}},
        DrawnCase{"S8U1", {{100, 100}, {100, 99}, {100, 98}}, {{100, 97}}},
        DrawnCase{"C3R2C7D2", {{102, 101}, {102, 102}}, {{100, 100}, {101, 100}}},
        DrawnCase{"R0", {{100, 100}}, {{101, 100}}},
        DrawnCase{"M+4,+2", {{100, 100}, {104, 102}}, {{104, 100}}},
        DrawnCase{"TA180R2", {{98, 100}, {99, 100}}, {{101, 100}}}));

TEST(DrawPath, CommandsOutsideTheDrawingSetState)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state = pen_at(10, 10);
    draw_path(target->page, state, "C12S8TA90");
    EXPECT_EQ(state.attribute, 12);
    EXPECT_EQ(state.scale, 8);
    EXPECT_EQ(state.angle, 90);
    EXPECT_EQ(count_of(target->page, 0), screen_width * screen_height);
    // They carry over to the next string.
    draw_path(target->page, state, "R2");
    EXPECT_EQ(target->at(10, 6), 12);
    EXPECT_EQ(state.y, 6);
}

TEST(DrawPath, PaintFloodsFromThePenUpToTheBorder)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state = pen_at(100, 100);
    draw_path(target->page, state, "C15R10D10L10U10BF2P4,15");
    EXPECT_EQ(bounds_of(target->page, 4), (Box{101, 101, 109, 109}));
    EXPECT_EQ(count_of(target->page, 4), 81);
    // Starting on the border floods nothing.
    draw_path(target->page, state, "BM100,100P5,15");
    EXPECT_EQ(count_of(target->page, 5), 0);
}

// Whatever the string, nothing crashes, nothing is written outside the page, and the
// readable commands around a broken one still run.
struct MalformedCase {
    const char* commands;
    int end_x;
    int end_y;
};

class DrawPathMalformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(DrawPathMalformed, SkipsWhatCannotBeRead)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state = pen_at(320, 175);
    draw_path(target->page, state, GetParam().commands);
    EXPECT_TRUE(target->guards_intact()) << GetParam().commands;
    EXPECT_EQ(state.x, GetParam().end_x) << GetParam().commands;
    EXPECT_EQ(state.y, GetParam().end_y) << GetParam().commands;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, DrawPathMalformed,
    testing::Values(
        MalformedCase{"", 320, 175}, MalformedCase{"Z", 320, 175}, MalformedCase{"ZR5", 325, 175},
        MalformedCase{"Q9R5", 325, 175}, MalformedCase{"M10", 320, 175}, MalformedCase{"M10,", 320, 175},
        MalformedCase{"M,5", 320, 175}, MalformedCase{"M10R5", 325, 175}, MalformedCase{"M+", 320, 175},
        MalformedCase{"C", 320, 175}, MalformedCase{"CR5", 325, 175}, MalformedCase{"P", 320, 175},
        MalformedCase{"P1", 320, 175}, MalformedCase{"P1,", 320, 175}, MalformedCase{"P,1R5", 325, 175},
        MalformedCase{"TA", 320, 175}, MalformedCase{"TX5R5", 325, 175}, MalformedCase{"T", 320, 175},
        MalformedCase{"S", 320, 175}, MalformedCase{"+-,;,", 320, 175}, MalformedCase{"BBBBNNNN", 320, 175},
        MalformedCase{"R-", 321, 175}, MalformedCase{"C99999999999999999999R1", 321, 175},
        MalformedCase{"\x01\xff\x7fR1", 321, 175}, MalformedCase{"M-99999999,99999999", -32768, 32767},
        MalformedCase{"M-99999,-99999E30000", -2768, -32768}, MalformedCase{"S255D99999999", 320, 32767},
        MalformedCase{"BM+0,-500P1,2", 320, -325}));

TEST(DrawPath, LongStringsRunWhole)
{
    auto target = std::make_unique<GuardedPage>();
    std::string commands = "BM0,1";
    for (int i = 0; i < 20000; ++i) commands += "R1BD1BL1";
    commands += "C5R1";
    PathState state;
    draw_path(target->page, state, commands);
    EXPECT_EQ(state.x, 1);
    EXPECT_EQ(state.y, 20001);
    EXPECT_TRUE(target->guards_intact());
}

// The last column of the pieces table: where the pen stands after each piece, as an offset from
// its start or, for pieces that begin with an absolute move, as a point.
struct PieceCase {
    const char* name;
    const std::string* commands;
    bool absolute;
    int x;
    int y;
};

class CircuitPieceEnds : public testing::TestWithParam<PieceCase> {};

TEST_P(CircuitPieceEnds, PenEndsWhereThePieceSays)
{
    auto target = std::make_unique<GuardedPage>();
    const int start_x = 300;
    const int start_y = 20;
    PathState state = pen_at(start_x, start_y);
    draw_path(target->page, state, *GetParam().commands);
    const int expected_x = GetParam().absolute ? GetParam().x : start_x + GetParam().x;
    const int expected_y = GetParam().absolute ? GetParam().y : start_y + GetParam().y;
    EXPECT_EQ(state.x, expected_x) << GetParam().name;
    EXPECT_EQ(state.y, expected_y) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CircuitPieceEnds,
    testing::Values(PieceCase{"zigzag_v", &pieces.zigzag_v, false, 0, 22},
                    PieceCase{"leg_r1", &pieces.leg_r1, false, 0, 98},
                    PieceCase{"leg_r1_thick", &pieces.leg_r1_thick, false, 2, 98},
                    PieceCase{"leg_r3", &pieces.leg_r3, false, 0, 98},
                    PieceCase{"leg_r3_thick", &pieces.leg_r3_thick, false, 2, 98},
                    PieceCase{"leg_r1_pair", &pieces.leg_r1_pair, false, 0, 98},
                    PieceCase{"pair", &pieces.pair, false, 0, 40},
                    PieceCase{"pair_stub_thick", &pieces.pair_stub_thick, false, 0, 59},
                    PieceCase{"pair_r_leg", &pieces.pair_r_leg, false, -1, 99},
                    PieceCase{"leg_r1_pair_thick", &pieces.leg_r1_pair_thick, false, 2, 98},
                    PieceCase{"run_r", &pieces.run_r, false, 128, 0},
                    PieceCase{"leg_short", &pieces.leg_short, false, 0, 66},
                    PieceCase{"leg_short_thick", &pieces.leg_short_thick, false, 2, 66},
                    PieceCase{"side_tap", &pieces.side_tap, true, 391, 113},
                    PieceCase{"side_return", &pieces.side_return, true, 468, 121},
                    PieceCase{"run_r_thick", &pieces.run_r_thick, false, 128, 1},
                    PieceCase{"battery", &pieces.battery, false, -2, 99},
                    PieceCase{"wire_130", &pieces.wire_130, false, 130, 1},
                    PieceCase{"wire_65", &pieces.wire_65, false, 65, 1},
                    PieceCase{"front_r1_r2", &pieces.front_r1_r2, true, 309, 20},
                    PieceCase{"loop_r5_r6", &pieces.loop_r5_r6, true, 276, 120},
                    PieceCase{"rail_260", &pieces.rail_260, false, -260, 1},
                    PieceCase{"rail_288", &pieces.rail_288, false, -258, 1},
                    PieceCase{"battery_prefix", &pieces.battery_prefix, true, 178, 119}),
    [](const testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

TEST(CircuitDrawings, AllTenLieInTheCircuitArea)
{
    for (int number = 1; number <= 10; ++number) {
        auto target = std::make_unique<GuardedPage>();
        PathState state = pen_at(5, 300); // left over from earlier drawing; every circuit moves first
        draw_path(target->page, state, pieces.drawing(number));
        const Box box = bounds_of(target->page, 8);
        EXPECT_GE(box.left, 159) << "circuit " << number;
        EXPECT_LE(box.right, 474) << "circuit " << number;
        EXPECT_GE(box.top, 18) << "circuit " << number;
        EXPECT_LE(box.bottom, 124) << "circuit " << number;
        EXPECT_EQ(count_of(target->page, 8) + count_of(target->page, 0), screen_width * screen_height);
    }
}

TEST(CircuitDrawings, TheLongestStringIsDrawnInOneCall)
{
    const std::string longest = pieces.battery_prefix + pieces.circuit(6);
    ASSERT_EQ(longest.size(), 1019u);
    auto target = std::make_unique<GuardedPage>();
    PathState state;
    draw_path(target->page, state, longest);
    EXPECT_EQ(state.x, 468); // the end of side_return, the last piece
    EXPECT_EQ(state.y, 121);
    for (int x = 178; x <= 468; ++x) {
        EXPECT_EQ(target->at(x, 120), 8) << x; // the bottom rail
        EXPECT_EQ(target->at(x, 121), 8) << x;
    }
}

TEST(CircuitDrawings, OnlyTheTenthDrawsItsBatteryInTheMiddle)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state;
    draw_path(target->page, state, pieces.drawing(10));
    // The long plate of a battery whose top is at (310, 20): 40 px wide, 46 px down.
    for (int x = 289; x <= 329; ++x) EXPECT_EQ(target->at(x, 66), 8) << x;
    for (int x : {160, 165, 170, 188, 193, 198}) EXPECT_EQ(target->at(x, 66), 0) << x; // none at the left
}

// The digit figures of the colour-code title: drawn at scale 8 from (23 + 63 (k - 1), 30), each
// outline is 21 x 21 pixels from y 10 to 30 and is flooded inside with attribute k.
TEST(SwatchDigits, EachFigureStandsInItsSquareAndIsFilled)
{
    const char* swatches[10] = {
        "C15BU1U8E1R8F1D8G1L8H1BU1BR2U6R6D6L6BDP1,15",
        "C15U2R4U5L3E3R2D8R4D2L10BU1BR1P2,15",
        "C15U5E1R7U2L6D1L2U2E1R8F1D4G1L7D2R8D2L10BR1BU1P3,15",
        "C15U2R8U2L6U2R6U2L8U2R9F1D3G1F1D3G1L9BR1BU1P4,15",
        "C15BR6U4L6U6R2D4R4U4R2D4R2D2L2D4L2BL6BR7BU1P5,15",
        "C15BU1U2R2D1R6U2L7H1U5R10D2L8D2R7F1D4G1L8H1BR1P6,15",
        "C15BU1U8E1R9D2L8D2R7F1D4G1L8H1BU1BR2U2R6D2L6BG2BR2BU1P7,15",
        "C15E8L6D1L2U3R10D2G8L2BR2BU1P8,15",
        "C15BU1U3E1H1U3E1R8F1D3G1F1D3G1L8H1BU1BR2U2R6D2L6BU4U2R6D2L6BL2BD6BR2BU1P9,15",
        "C15U2R8U2L7H1U4E1R8F1D8G1L9BE8D2L6U2R6BG8BR1BU1P10,15",
    };
    for (int k = 1; k <= 10; ++k) {
        auto target = std::make_unique<GuardedPage>();
        draw_line(target->page, 5, 5, 634, 130, 11, LineShape::filled_box);
        const int x = 23 + 63 * (k - 1);
        PathState state = pen_at(x, 30);
        draw_path(target->page, state, std::string("S8") + swatches[k - 1]);
        EXPECT_EQ(bounds_of(target->page, 15), (Box{x, 10, x + 20, 30})) << "digit " << k - 1;
        const Box filled = bounds_of(target->page, k);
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
    draw_path(target->page, state, "C15BM239,125R3U10BD6BR15U6BD10BR55L3U8L37U2");
    EXPECT_EQ(bounds_of(target->page, 15).top, 105);
    for (int x : {245, 275, 305}) EXPECT_EQ(target->at(x, 105), 15) << x;
    for (int x = 239; x <= 245; ++x) EXPECT_EQ(target->at(x, 125), 15) << x;
    for (int y = 105; y <= 117; ++y) EXPECT_EQ(target->at(275, y), 15) << y;
    EXPECT_EQ(target->at(275, 118), 0);
    EXPECT_EQ(state.x, 305);
    EXPECT_EQ(state.y, 105);
}

TEST(MeterPointer, ArrowHeadFilledAndShaftTwoPixelsWide)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state; // the centre of the screen
    draw_path(target->page, state, "C10NG7F7L13BR5BU1P10,10BD1D75R1U75");
    EXPECT_EQ(bounds_of(target->page, 10), (Box{313, 175, 327, 257}));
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

TEST(ParallelCircuit, BatteryAndWiresWhereTheirEndsSay)
{
    auto target = std::make_unique<GuardedPage>();
    PathState state;
    draw_path(target->page, state,
              "TA0C8BM120,"
              "30NR409BU1NR409ND40BL1D40NL17BU1NL17NR17BD1NR17BD5NL7BD1NL7NR7BU1NR7ND36BL1D36NR409BD1R409");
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
    EXPECT_EQ(bounds_of(target->page, 8), (Box{102, 29, 529, 111}));
}

TEST(ParallelCircuit, TurnedArrowPointsLeftAndIsFilled)
{
    auto target = std::make_unique<GuardedPage>();
    draw_line(target->page, 0, 0, 639, 349, 2, LineShape::filled_box);
    PathState state = pen_at(182, 120);
    draw_path(target->page, state, "TA180C0R26U4F5G5U4L26U2BR1BD1P0,0");
    EXPECT_EQ(bounds_of(target->page, 0), (Box{151, 114, 182, 124}));
    EXPECT_EQ(target->at(151, 119), 0);                                     // the tip
    for (int x = 156; x <= 182; ++x) EXPECT_EQ(target->at(x, 119), 0) << x; // the filled shaft
    EXPECT_EQ(state.angle, 180);
    // The same arrow unturned points right from its start.
    draw_line(target->page, 0, 0, 639, 349, 2, LineShape::filled_box);
    state = pen_at(155, 20);
    draw_path(target->page, state, "TA0C0R26U4F5G5U4L26U2BR1BD1P0,0");
    EXPECT_EQ(bounds_of(target->page, 0), (Box{155, 16, 186, 26}));
    EXPECT_EQ(target->at(186, 21), 0);
}

// The Ohm's-law title: letter outlines at scale 8, then flood strings that reach into each
// letter with scaled relative moves and absolute ones. A fill that missed its letter or found a
// gap in an outline would spread beyond the letters.
TEST(FormulaLetters, FloodsStayInsideTheirLetters)
{
    const std::string letter_e = "C15U10R10D2L8D2R6D2L6D2R8D2L10";
    const std::string letter_i = "C15U2R4U6L4U2R10D2L4D6R4D2L10";
    const std::string letter_r = "C15U10R9F1D4G1L3F4L2H4L2D4L2BU6BR2U2R6D2L6BL2BD6";
    struct Formula {
        std::string outline;
        int start_x;
        const char* fills;
        int attribute;
    };
    const Formula formulas[3] = {
        {letter_i + "BR17BU5R5BD2L5BU1BR12NR23BR6BU3" + letter_e + "BD16" + letter_r, 45,
         "BM46,49P8,15BR40P8,15BU16P8,15", 8},
        {letter_e + "BR17BU5R5BD2L5BU1BR11BD4" + letter_i + "BR15" + letter_r, 257,
         "BM258,40P2,15BR32P2,15BR12P2,15", 2},
        {letter_r + "BR17BU5R5BD2L5BU1BR12NR23BR6BU3" + letter_e + "BD16" + letter_i, 482,
         "BM483,49P3,15BR40P3,15BU16P3,15", 3},
    };
    for (const Formula& formula : formulas) {
        auto target = std::make_unique<GuardedPage>();
        PathState state = pen_at(formula.start_x, 50);
        draw_path(target->page, state, "S8" + formula.outline);
        const Box letters = bounds_of(target->page, 15);
        draw_path(target->page, state, formula.fills);
        const Box filled = bounds_of(target->page, formula.attribute);
        EXPECT_GE(filled.left, letters.left) << formula.fills;
        EXPECT_LE(filled.right, letters.right) << formula.fills;
        EXPECT_GE(filled.top, letters.top) << formula.fills;
        EXPECT_LE(filled.bottom, letters.bottom) << formula.fills;
        // Each of the three floods found a letter: more than one letter's worth of fill.
        EXPECT_GT(count_of(target->page, formula.attribute), 3 * 40) << formula.fills;
        EXPECT_EQ(target->at(0, 0), 0);
    }
}

// The series-circuit drawing: offsets with M and diagonal counts at scale 4, in attribute 0
// on a white page.
TEST(SeriesCircuit, WiresPlatesAndZigzagsWhereTheyBelong)
{
    auto target = std::make_unique<GuardedPage>();
    target->page.fill(15);
    PathState state;
    draw_path(target->page, state,
              "C0BM232,35D20BD19D22BL27R54BL27BD7BL13R26BL14D22R1"
              "C0BM232,35R55E4F8E8F8E8F8E8F4R55"
              "D26M+4,+4M-10,+5M+10,+5M-10,+5M+10,+5M-10,+5M+10,+5M-4,+4D26"
              "L55G4H8G8H8G8H8G8H4L55");
    EXPECT_EQ(bounds_of(target->page, 0), (Box{205, 31, 402, 129}));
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

TEST(DrawPath, RandomStringsNeverWriteOutsideThePage)
{
    const std::string alphabet = "UDLREFGHMBNCPTASudlr0123456789999+-,; x";
    std::uint32_t random = 12345;
    auto next = [&random] { return random = random * 1664525u + 1013904223u; };
    auto target = std::make_unique<GuardedPage>();
    PathState state;
    for (int round = 0; round < 3000; ++round) {
        std::string commands;
        const int length = static_cast<int>(next() >> 26);
        for (int i = 0; i < length; ++i) commands += alphabet[(next() >> 16) % alphabet.size()];
        draw_path(target->page, state, commands);
        ASSERT_TRUE(target->guards_intact()) << commands;
        ASSERT_GE(state.x, -32768);
        ASSERT_LE(state.x, 32767);
        ASSERT_GE(state.attribute, 0);
        ASSERT_LE(state.attribute, 15);
        ASSERT_GE(state.scale, 1);
    }
}
