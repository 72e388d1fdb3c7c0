/*
 * Paints characters into the cells of a page and reads the page's text back. put_character stores
 * the code in the PageText and the glyph's pixels in the Page; shown_text later walks the codes
 * and lets glyph_ink compare each with the pixels, so a code counts only while its glyph is
 * intact. Cursor and attribute live in the TextGrid, but page and text belong to the caller and
 * must be passed as the same pair each time.
 */
#include "services/text/text_grid.h"

#include <array>
#include <bit>
#include <cstring>

#include "services/screen/cp437.h"
#include "services/screen/font.h"

namespace drills {

namespace {

static_assert(cell_width == 8, "a glyph row is one byte, its eight pixels one 64-bit word");

// Each glyph row's eight pixels as a byte mask in memory order: 0xFF under a set bit, 0 elsewhere.
constexpr std::array<std::uint64_t, 256> row_masks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int column = 0; column < 8; ++column)
            if (bits & (0x80 >> column)) {
                // The leftmost pixel must land at the lowest address after the memcpy: that is the
                // low byte on a little-endian machine and the high byte on a big-endian one.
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

void TextGrid::put_character(Page& page, PageText& text, std::uint8_t code)
{
    // The wrap waits until another character comes, so filling column 80 of row 25 does not yet
    // send the cursor back to the start of that row.
    if (m_column > text_columns) new_line();
    text[std::size_t((m_row - 1) * text_columns + m_column - 1)] = code;
    const auto& glyph = text_font[code];
    // Copies the attribute into all eight bytes. With attribute 2 and glyph row 0x81, the mask
    // leaves 02 in the first and last pixel and 0 between.
    std::uint64_t colour = std::uint64_t(m_attribute) * 0x0101010101010101u;
    std::uint8_t* pixel =
        &page[std::size_t(pixel_index((m_column - 1) * cell_width, (m_row - 1) * cell_height))];
    for (int row = 0; row < cell_height; ++row, pixel += screen_width) {
        std::uint64_t eight = row_masks[glyph[std::size_t(row)]] & colour; // the row's 8 pixels at once
        std::memcpy(pixel, &eight, sizeof eight);
    }
    ++m_column;
}

namespace {

// The attribute in which the cell holds code's glyph as put_character paints it, or -1 when it
// does not (a drawing changed it since) or the glyph shows in attribute 0.
int glyph_ink(const Page& page, int row, int column, std::uint8_t code)
{
    const auto& glyph = text_font[code];
    int left = (column - 1) * cell_width;
    int top = (row - 1) * cell_height;
    int ink = -1;
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) {
            int attribute = page[pixel_index(left + x, top + y)];
            if (!(glyph[y] & (0x80 >> x))) {
                if (attribute != 0) return -1;
            } else if (ink < 0) {
                ink = attribute;
            } else if (attribute != ink) {
                return -1;
            }
        }
    // A glyph without set bits leaves ink at -1, and one painted in attribute 0 gives 0; both come
    // back as -1.
    return ink > 0 ? ink : -1;
}

constexpr std::uint8_t full_block = 219;

} // namespace

std::vector<std::string> shown_text(const Page& page, const PageText& text,
                                    const std::function<std::string(int attribute)>& block_name)
{
    std::vector<std::string> rows;
    for (int row = 1; row <= text_rows; ++row) {
        std::string line;
        // Length of line up to its last visible text; the final resize drops the blanks after it.
        std::size_t kept = 0;
        int block_run = -1; // the attribute of the colour blocks just read by name
        for (int column = 1; column <= text_columns; ++column) {
            std::uint8_t code = text[std::size_t((row - 1) * text_columns + column - 1)];
            int ink = code == ' ' ? -1 : glyph_ink(page, row, column, code);
            if (ink >= 0 && code == full_block && block_name) {
                // Two blocks in attribute 4, one in 2 and then an A read as "red green A" if those
                // are the names. A blank cell ends a run, so the same colour after it is named
                // again.
                if (ink != block_run) {
                    if (!line.empty() && line.back() != ' ') line += ' ';
                    line += block_name(ink);
                    kept = line.size();
                }
                block_run = ink;
                continue;
            }
            if (block_run >= 0 && ink >= 0) line += ' '; // a word straight after the blocks
            block_run = -1;
            line += ink >= 0 ? utf8_of(cp437_unicode[code]) : " ";
            if (ink >= 0) kept = line.size();
        }
        line.resize(kept);
        rows.push_back(std::move(line));
    }
    return rows;
}

} // namespace drills
