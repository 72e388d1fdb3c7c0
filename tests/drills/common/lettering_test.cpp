// Lettering from the 8 x 8 font, checked pixel by pixel against the glyph bitmaps.
#include "drills/common/lettering.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

#include "services/backends/headless/headless.h"
#include "services/display.h"
#include "services/font.h"

namespace drills {
namespace {

class LetteringTest : public ::testing::Test {
  protected:
    LetteringTest() { display.open_screen(0, 0); }

    int pixel(int x, int y) const { return display.page(0)[pixel_index(x, y)]; }

    // True when the 8 x 8 cell at (x, y) shows the glyph of code in attribute over background.
    void expect_glyph(int code, int x, int y, int attribute, int background) const
    {
        for (int row = 0; row < 8; ++row) {
            if (on_screen(x, y + row)) {
                EXPECT_EQ(pixel(x, y + row), background) << "first column, row " << row;
            }
            for (int bit = 7; bit >= 1; --bit) {
                if (!on_screen(x + 8 - bit, y + row)) continue;
                bool set = glyph_font[code][row] >> bit & 1;
                EXPECT_EQ(pixel(x + 8 - bit, y + row), set ? attribute : background)
                    << "code " << code << " row " << row << " bit " << bit;
            }
        }
    }

    int count_attribute(int x1, int y1, int x2, int y2, int attribute) const
    {
        int count = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) count += pixel(x, y) == attribute;
        return count;
    }

    HeadlessBackend backend{HeadlessOptions{}};
    Display display{backend};
};

TEST_F(LetteringTest, LettersEachCharacterFromItsBitmapAndReturnsThePen)
{
    EXPECT_EQ(draw_font_text(display, "R1=4.7k", 100, 50, 14), 100 + 7 * 8);
    std::string_view text = "R1=4.7k";
    for (std::size_t i = 0; i < text.size(); ++i) expect_glyph(text[i], 100 + 8 * int(i), 50, 14, 0);
    EXPECT_EQ(count_attribute(0, 0, 639, 49, 14), 0);
    EXPECT_EQ(count_attribute(0, 58, 639, 349, 14), 0);
}

TEST_F(LetteringTest, BlankAndEmptyTextMoveThePenOnly)
{
    EXPECT_EQ(draw_font_text(display, "", 30, 30, 14), 30);
    EXPECT_EQ(draw_font_text(display, "   ", 30, 30, 14), 54);
    EXPECT_EQ(count_attribute(0, 0, 639, 349, 14), 0);
    EXPECT_EQ(draw_font_text(display, " A", 30, 30, 14), 46);
    expect_glyph('A', 38, 30, 14, 0);
}

TEST_F(LetteringTest, RowWithBitZeroLosesItsRightmostDot)
{
    // '_' is a full bottom row: only its columns 1-7 are lettered.
    ASSERT_EQ(glyph_font['_'][7], 0xFF);
    draw_font_text(display, "__", 200, 100, 9);
    for (int x = 200; x < 216; ++x) EXPECT_EQ(pixel(x, 107), x == 200 || x == 208 ? 0 : 9) << "x " << x;
}

TEST_F(LetteringTest, BackgroundShowsBetweenStrokes)
{
    display.draw_line(0, 0, 100, 20, 5, LineShape::filled_box);
    draw_font_text(display, "W8", 10, 5, 15);
    expect_glyph('W', 10, 5, 15, 5);
    expect_glyph('8', 18, 5, 15, 5);
    EXPECT_EQ(count_attribute(0, 0, 100, 20, 0), 0);
}

TEST_F(LetteringTest, TextOffTheScreenIsClipped)
{
    EXPECT_EQ(draw_font_text(display, "MM", 630, 345, 12), 646);
    EXPECT_EQ(draw_font_text(display, "MM", -12, -4, 12), 4);
    expect_glyph('M', 630, 345, 12, 0);
    expect_glyph('M', -4, -4, 12, 0);
    EXPECT_GT(count_attribute(0, 0, 3, 3, 12), 0);
    EXPECT_EQ(count_attribute(4, 0, 629, 349, 12), 0);
}

class LetteringListTest : public LetteringTest {};

TEST_F(LetteringListTest, PlainListWritesEachPenBack)
{
    std::array<FontLabel, 3> labels{{{"R1", 220, 57}, {"", 40, 10}, {"10 V", 300, 80}}};
    draw_font_labels(display, labels, 3);
    EXPECT_EQ(labels[0].x, 236);
    EXPECT_EQ(labels[1].x, 40);
    EXPECT_EQ(labels[2].x, 332);
    expect_glyph('R', 220, 57, 3, 0);
    expect_glyph('V', 324, 80, 3, 0);
    EXPECT_EQ(count_attribute(0, 0, 639, 56, 3), 0); // the empty label draws nothing
}

TEST_F(LetteringListTest, ShiftedListMovesTwoCharacterTextsAmongTheFirstThirteen)
{
    struct Case {
        std::size_t slot; // from 0
        const char* text;
        int drawn_at;
    };
    const std::array<Case, 5> cases{{
        {0, "R1", 30},   // two characters: moved
        {1, "5", 20},    // one: stays
        {2, "2.5A", 20}, // four: stays
        {12, "9V", 30},  // the thirteenth label still moves
        {13, "R2", 20},  // from the fourteenth on, never
    }};
    for (const Case& test : cases) {
        display.clear_screen();
        std::array<FontLabel, 17> labels{};
        for (auto& label : labels) label = {"", 5, 5};
        labels[test.slot] = {test.text, 20, 100};
        draw_font_labels_shifted(display, labels, 1);
        std::string_view text = test.text;
        EXPECT_EQ(labels[test.slot].x, test.drawn_at + 8 * int(text.size())) << test.text;
        for (std::size_t i = 0; i < text.size(); ++i)
            expect_glyph(text[i], test.drawn_at + 8 * int(i), 100, 1, 0);
        EXPECT_EQ(count_attribute(0, 0, 639, 99, 1), 0) << test.text;
    }
}

TEST_F(LetteringListTest, RowAddsTheGapAfterEachItem)
{
    constexpr std::array<std::string_view, 6> upper{"0", "10", "20", "30", "40", "50"};
    FontTextRow row{18, 38, 104, false};
    draw_font_text_row(display, upper, row, 14);
    EXPECT_EQ(row.x, 18 + 8 * 11 + 6 * 104);
    expect_glyph('0', 18, 38, 14, 0);
    expect_glyph('1', 130, 38, 14, 0);
    expect_glyph('5', 610, 38, 14, 0);
}

TEST_F(LetteringListTest, NumberedRowLettersTheItemNumbersWithNarrowerGaps)
{
    std::array<std::string_view, 16> lower{};
    lower.fill("ignored");
    FontTextRow row{8, 113, 24, true};
    draw_font_text_row(display, lower, row, 14);
    EXPECT_FALSE(row.numbers);
    EXPECT_EQ(row.gap, 16);
    EXPECT_EQ(row.x, 644);
    // Each number's last digit ends over the tick at 20 + 40 k: " 0" at 8, " 9" at 368,
    // " 10" at 402, " 11" at 444, " 15" at 604.
    expect_glyph('0', 16, 113, 14, 0);
    expect_glyph('8', 336, 113, 14, 0);
    expect_glyph('9', 376, 113, 14, 0);
    expect_glyph('1', 410, 113, 14, 0);
    expect_glyph('0', 418, 113, 14, 0);
    expect_glyph('1', 452, 113, 14, 0);
    expect_glyph('1', 460, 113, 14, 0);
    expect_glyph('5', 620, 113, 14, 0);
    EXPECT_EQ(count_attribute(402, 113, 409, 120, 14), 0); // the blank before 10
    EXPECT_EQ(count_attribute(0, 0, 639, 112, 14), 0);
    EXPECT_EQ(count_attribute(0, 121, 639, 349, 14), 0);

    // The flag is cleared: the next row letters its own texts.
    constexpr std::array<std::string_view, 1> label{"V"};
    row = {100, 200, 0, false};
    draw_font_text_row(display, label, row, 14);
    expect_glyph('V', 100, 200, 14, 0);
}

} // namespace
} // namespace drills
