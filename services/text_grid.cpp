#include "services/text_grid.h"

#include "services/font.h"

namespace drills {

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
    if (m_column > text_columns) new_line();
    const auto& glyph = text_font[code];
    int left = (m_column - 1) * cell_width;
    int top = (m_row - 1) * cell_height;
    for (int row = 0; row < cell_height; ++row) {
        std::uint8_t bits = glyph[row];
        std::uint8_t* pixel = &page[pixel_index(left, top + row)];
        for (int column = 0; column < cell_width; ++column)
            pixel[column] = (bits & (0x80 >> column)) ? std::uint8_t(m_attribute) : std::uint8_t(0);
    }
    ++m_column;
}

} // namespace drills
