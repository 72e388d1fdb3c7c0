// The draw-string interpreter on a bare page: moves, scale and rotation, the prefixes, fills,
// malformed strings, long strings and random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "services/screen/draw_path.h"
#include "services/screen/drawing.h"
#include "tests/services/guarded_page.h"

using namespace drills;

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
    EXPECT_EQ(bounds_of(target->page, 4), (PageBox{101, 101, 109, 109}));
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
