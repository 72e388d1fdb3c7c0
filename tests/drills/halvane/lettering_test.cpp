// The rows of scale numbers lettered along the meter face, plain and numbered.
#include "drills/halvane/meter.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

#include "tests/drills/lettering_fixture.h"

namespace drills {
namespace {

TEST_F(LetteringTest, RowAddsTheGapAfterEachItem)
{
    constexpr std::array<std::string_view, 6> upper{"0", "10", "20", "30", "40", "50"};
    halvane::FontTextRow row{18, 38, 104, false};
    halvane::draw_font_text_row(display, upper, row, 14);
    EXPECT_EQ(row.x, 18 + 8 * 11 + 6 * 104);
    expect_glyph('0', 18, 38, 14, 0);
    expect_glyph('1', 130, 38, 14, 0);
    expect_glyph('5', 610, 38, 14, 0);
}

TEST_F(LetteringTest, NumberedRowLettersTheItemNumbersWithNarrowerGaps)
{
    std::array<std::string_view, 16> lower{};
    lower.fill("ignored");
    halvane::FontTextRow row{8, 113, 24, true};
    halvane::draw_font_text_row(display, lower, row, 14);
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
    halvane::draw_font_text_row(display, label, row, 14);
    expect_glyph('V', 100, 200, 14, 0);
}

} // namespace
} // namespace drills
