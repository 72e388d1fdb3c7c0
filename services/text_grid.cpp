/*
 * Paints characters into the 80 x 25 cells of a page, eight pixels at a time. The cursor and
 * attribute set by the other methods decide where and in what colour put_character paints; the
 * page belongs to the caller, and only pixels are written to it.
 */
#include "services/text_grid.h"

#include <array>
#include <bit>
#include <cstring>

#include "services/font.h"

namespace drills {

namespace {

static_assert(cell_width == 8, "a glyph row is one byte, its eight pixels one 64-bit word");

// Each glyph row's eight pixels as a byte mask in memory order: 0xFF under a set bit, 0 elsewhere.
constexpr std::array<std::uint64_t, 256> row_masks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int column = 0; column < 8; ++column)
            if (bits & (0x80 >> column)) {
                // Puts the leftmost pixel at the lowest address on either byte order, as memcpy
                // copies the word as it lies in memory.
                int byte = std::endian::native == std::endian::little ? column : 7 - column;
                masks[std::size_t(bits)] |= std::uint64_t(0xFF) << (8 * byte);
            }
    return masks;
}();

} // namespace

void TextGrid::reset()
{
    home();
    m_attribute = 15;
}

void TextGrid::home()
{
    m_row = 1;
    m_column = 1;
}

void TextGrid::move_cursor(int row, int column)
{
    m_row = row < 1 ? 1 : row > text_rows ? text_rows : row;
    m_column = column < 1 ? 1 : column > text_columns ? text_columns : column;
}

void TextGrid::new_line()
{
    m_column = 1;
    if (m_row < text_rows) ++m_row;
}

void TextGrid::put_character(Page& page, std::uint8_t code)
{
    // Column 81 is a wrap still to be done; without this step the glyph would be painted beyond
    // the right edge of its row.
    if (m_column > text_columns) new_line();
    const auto& glyph = text_font[code];
    std::uint64_t colour = std::uint64_t(m_attribute) * 0x0101010101010101u;
    std::uint8_t* pixel =
        &page[std::size_t(pixel_index((m_column - 1) * cell_width, (m_row - 1) * cell_height))];
    for (int row = 0; row < cell_height; ++row, pixel += screen_width) {
        std::uint64_t eight = row_masks[glyph[std::size_t(row)]] & colour; // the row's 8 pixels at once
        std::memcpy(pixel, &eight, sizeof eight);
    }
    ++m_column;
}

} // namespace drills
