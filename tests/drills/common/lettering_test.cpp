// Lettering from the 8 x 8 font, checked pixel by pixel against the glyph bitmaps.
#include "drills/common/lettering.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

#include "tests/drills/lettering_fixture.h"

namespace drills {
namespace {

TEST_F(LetteringTest, LettersEachCharacterFromItsBitmapAndReturnsThePen)
{
    EXPECT_EQ(draw_font_text(display, "R1=4.7k", 100, 50, 14), 100 + 7 * 8);
    std::string_view text = "R1=4.7k";
    for (std::size_t i = 0; i < text.size(); ++i) expect_glyph(text[i], 100 + 8 * int(i), 50, 14, 0);
    // An eight-row glyph at y 50 fills rows 50 to 57, so attribute 14 anywhere above or below is a
    // stray pixel.
    EXPECT_EQ(count_attribute(0, 0, 639, 49, 14), 0);
    EXPECT_EQ(count_attribute(0, 58, 639, 349, 14), 0);
}

TEST_F(LetteringTest, BlankAndEmptyTextMoveThePenOnly)
{
    EXPECT_EQ(draw_font_text(display, "", 30, 30, 14), 30);
    EXPECT_EQ(draw_font_text(display, "   ", 30, 30, 14), 54);
    EXPECT_EQ(count_attribute(0, 0, 639, 349, 14), 0);
    // The leading blank still takes its 8 pixels, so the A stands at 38 and the pen ends at 46.
    EXPECT_EQ(draw_font_text(display, " A", 30, 30, 14), 46);
    expect_glyph('A', 38, 30, 14, 0);
}

TEST_F(LetteringTest, RowWithBitZeroLosesItsRightmostDot)
{
    // '_' is a full bottom row: only its columns 1-7 are lettered.
    ASSERT_EQ(glyph_font['_'][7], 0xFF);
    draw_font_text(display, "__", 200, 100, 9);
    // Row 107 is the glyph's last, 100 + 7; the gaps at 200 and 208 are column 0 of each cell.
    for (int x = 200; x < 216; ++x) EXPECT_EQ(pixel(x, 107), x == 200 || x == 208 ? 0 : 9) << "x " << x;
}

TEST_F(LetteringTest, BackgroundShowsBetweenStrokes)
{
    display.draw_line(0, 0, 100, 20, 5, LineShape::filled_box);
    draw_font_text(display, "W8", 10, 5, 15);
    expect_glyph('W', 10, 5, 15, 5);
    expect_glyph('8', 18, 5, 15, 5);
    // The box left no attribute 0 in this area, so finding any would mean the lettering paints its
    // own background.
    EXPECT_EQ(count_attribute(0, 0, 100, 20, 0), 0);
}

TEST_F(LetteringTest, TextOffTheScreenIsClipped)
{
    // The pen moves on past the edge unclamped: 630 + 16 is 646, and -12 + 16 is 4.
    EXPECT_EQ(draw_font_text(display, "MM", 630, 345, 12), 646);
    EXPECT_EQ(draw_font_text(display, "MM", -12, -4, 12), 4);
    expect_glyph('M', 630, 345, 12, 0);
    expect_glyph('M', -4, -4, 12, 0);
    EXPECT_GT(count_attribute(0, 0, 3, 3, 12), 0);
    // The second M covers x -4 to 3, so columns 4 to 629 must stay empty; pixels wrapped round
    // from the right edge could show here.
    EXPECT_EQ(count_attribute(4, 0, 629, 349, 12), 0);
}

class LetteringListTest : public LetteringTest {};

TEST_F(LetteringListTest, PlainListWritesEachPenBack)
{
    std::array<FontLabel, 3> labels{{{"R1", 220, 57}, {"", 40, 10}, {"10 V", 300, 80}}};
    draw_font_labels(display, labels, 3);
    // Each label's x is both start and result: "R1" goes from 220 to 236, and "10 V" from 300 to
    // 332. Drawing the same list again would therefore begin at the moved pens.
    EXPECT_EQ(labels[0].x, 236);
    EXPECT_EQ(labels[1].x, 40);
    EXPECT_EQ(labels[2].x, 332);
    expect_glyph('R', 220, 57, 3, 0);
    expect_glyph('V', 324, 80, 3, 0);
    EXPECT_EQ(count_attribute(0, 0, 639, 56, 3), 0); // the empty label draws nothing
}

} // namespace
} // namespace drills
