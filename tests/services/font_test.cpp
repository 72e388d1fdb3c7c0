// The two PC fonts: blanks and full blocks, recognisable letters, the electronics symbols, and
// printable characters that the screen-text reader can tell apart.
#include "services/screen/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace drills {
namespace {

template <std::size_t Rows>
bool empty(const std::array<std::uint8_t, Rows>& glyph)
{
    return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

template <std::size_t Rows>
std::array<std::uint8_t, Rows> inverse(std::array<std::uint8_t, Rows> glyph)
{
    for (auto& row : glyph) row = std::uint8_t(~row);
    return glyph;
}

TEST(Font, BlankAndFullBlockInBothFonts)
{
    for (int code : {0, 32}) {
        EXPECT_TRUE(empty(text_font[code])) << code;
        EXPECT_TRUE(empty(glyph_font[code])) << code;
    }
    for (auto row : text_font[219]) EXPECT_EQ(row, 0xFF);
    for (auto row : glyph_font[219]) EXPECT_EQ(row, 0xFF);
}

TEST(Font, LettersAndDigitsHaveTheirShapes)
{
    // A: a closed bar across the middle rows with both legs below it; 0: round, open in the middle.
    EXPECT_EQ(glyph_font['A'][4], 0xFC); // ######..
    EXPECT_EQ(glyph_font['A'][5], 0xCC); // ##..##..
    EXPECT_EQ(text_font['A'][7], 0xFE);  // #######.
    EXPECT_EQ(text_font['A'][9], 0xC6);  // ##...##.
    EXPECT_EQ(glyph_font['0'][0], 0x7C); // .#####..
    EXPECT_EQ(glyph_font['0'][1], 0xC6); // ##...##.
    EXPECT_EQ(text_font['0'][2], 0x38);  // ..###...
    EXPECT_EQ(text_font['0'][8], 0xC6);  // ##...##.
    EXPECT_EQ(text_font['_'][6], 0);     // underscore at the bottom only
    EXPECT_NE(text_font['_'][12] | text_font['_'][13], 0);
}

TEST(Font, ElectronicsSymbolsAreDrawnAndDistinct)
{
    for (int code : {234, 230, 253, 196}) { // Ω µ ² ─
        SCOPED_TRACE(code);
        EXPECT_FALSE(empty(text_font[code]));
        EXPECT_FALSE(empty(glyph_font[code]));
        for (int neighbour : {code - 1, code + 1}) {
            EXPECT_NE(text_font[code], text_font[neighbour]);
            EXPECT_NE(glyph_font[code], glyph_font[neighbour]);
        }
    }
    // ─ is one full-width line in the middle of the cell, joining its neighbours.
    int lines = 0;
    for (auto row : text_font[196]) {
        EXPECT_TRUE(row == 0 || row == 0xFF);
        lines += row == 0xFF;
    }
    EXPECT_EQ(lines, 1);
}

TEST(Font, PrintableTextCharactersCanBeToldApart)
{
    // A cell in two attributes shows a glyph or its inverse, so neither may match another glyph.
    for (int a = 32; a <= 126; ++a) {
        EXPECT_EQ(empty(text_font[a]), a == 32) << a;
        for (int b = a + 1; b <= 126; ++b) {
            EXPECT_NE(text_font[a], text_font[b]) << a << " and " << b;
            EXPECT_NE(text_font[a], inverse(text_font[b])) << a << " and " << b;
        }
    }
}

TEST(Font, GlyphRowReadsTheEightByEightSet)
{
    EXPECT_EQ(font_glyph_row('A', 4), glyph_font['A'][4]);
    EXPECT_EQ(font_glyph_row(255, 7), glyph_font[255][7]);
    EXPECT_EQ(font_glyph_row(219, 0), 0xFF);
    for (auto [code, row] : {std::pair{219, -1}, {219, 8}, {-1, 0}, {256, 0}, {1000, 3}})
        EXPECT_EQ(font_glyph_row(code, row), 0) << code << ", " << row;
}

} // namespace
} // namespace drills
