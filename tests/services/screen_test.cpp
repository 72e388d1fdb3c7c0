// Pixels out of the page: the RGBA conversion, vector and portable alike, and the text grid's
// glyphs, each against the plain definition for every attribute pair and every glyph.
#include "services/screen/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "services/screen/font.h"
#include "services/text/text_grid.h"

namespace drills {
namespace {

TEST(ScreenRgba, EveryAttributePairThroughEveryPalette)
{
    // Every ordered pair of neighbours at every place within a 16-pixel step, with high bits
    // set that the conversion must ignore.
    auto page = std::make_unique<Page>();
    for (std::size_t i = 0; i < page->size(); ++i) {
        std::size_t pair = i / 2 % 256, step = i / 512;
        std::size_t attribute = i % 2 == 0 ? pair % 16 : pair / 16;
        (*page)[i] = std::uint8_t(attribute | (step % 16) << 4);
    }
    const Palette palettes[] = {default_palette,
                                {63, 62, 61, 60, 59, 58, 57, 56, 7, 6, 5, 4, 3, 2, 1, 0},
                                {255, 64, 127, 128, 200, 46, 32, 20, 44, 52, 62, 2, 25, 21, 7, 63}};
    std::vector<std::uint8_t> vector(page->size() * 4), portable(page->size() * 4);
    for (const Palette& palette : palettes) {
        page_to_rgba(Frame{*page, palette}, vector.data());
        page_to_rgba_portable(Frame{*page, palette}, portable.data());
        for (std::size_t i = 0; i < page->size(); ++i) {
            std::uint32_t rgb = colour_rgb(palette[(*page)[i] & 15] & 63);
            const std::uint8_t expected[4] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8),
                                              std::uint8_t(rgb), 255};
            for (std::size_t byte = 0; byte < 4; ++byte) {
                ASSERT_EQ(vector[i * 4 + byte], expected[byte])
                    << "pixel " << i << ", palette " << int(palette[1]);
                ASSERT_EQ(portable[i * 4 + byte], expected[byte])
                    << "pixel " << i << ", palette " << int(palette[1]);
            }
        }
    }
}

TEST(TextGridGlyphs, EveryGlyphInEveryAttributeOverEveryAttribute)
{
    auto page = std::make_unique<Page>();
    TextGrid grid;
    PageText text = blank_page_text;
    for (int under = 0; under < 16; ++under) {
        page->fill(std::uint8_t(under));
        for (int attribute = 0; attribute < 16; ++attribute) {
            grid.set_attribute(attribute);
            for (int code = 0; code < 256; ++code) {
                // Cells all over the grid, the last column and row among them.
                int cell = (attribute * 256 + code) % (text_rows * text_columns);
                int row = cell / text_columns + 1, column = cell % text_columns + 1;
                grid.move_cursor(row, column);
                grid.put_character(*page, text, std::uint8_t(code));
                ASSERT_EQ(text[std::size_t(cell)], code);
                for (int y = 0; y < cell_height; ++y)
                    for (int x = 0; x < cell_width; ++x) {
                        bool set = (text_font[std::size_t(code)][std::size_t(y)] & (0x80 >> x)) != 0;
                        int pixel = pixel_index((column - 1) * cell_width + x, (row - 1) * cell_height + y);
                        ASSERT_EQ((*page)[std::size_t(pixel)], set ? attribute : 0)
                            << "code " << code << " in " << attribute << " over " << under << " at " << x
                            << "," << y;
                    }
            }
        }
    }
}

} // namespace
} // namespace drills
