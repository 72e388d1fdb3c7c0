// The 80 x 25 text grid over a page: the cursor, the text attribute, and each character's
// glyph from the 8 x 14 text font (services/screen/font.h) painted into its cell, on attribute 0.
// The grid never scrolls: a new line on row 25 stays on row 25. Beside each page it keeps the
// code it last painted in each cell, so that the text a page shows can be read back (for a
// screen reader) without guessing glyphs from pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/screen/screen.h"

namespace drills {

// The code last painted in each cell of a page, row by row (blank: 32).
using PageText = std::array<std::uint8_t, text_rows * text_columns>;
inline constexpr PageText blank_page_text = [] {
    PageText text{};
    text.fill(' ');
    return text;
}();

// The 25 rows of text the page shows, UTF-8 without trailing blanks: each cell's painted code
// where the cell still holds its glyph, in a colour other than the background, and a blank
// where a drawing has changed it since. With block_name, each run of full blocks (█) of one
// attribute reads as block_name(attribute) instead, set off from the text around it by blanks.
std::vector<std::string> shown_text(const Page& page, const PageText& text,
                                    const std::function<std::string(int attribute)>& block_name = {});

class TextGrid {
  public:
    void reset();                          // cursor (1,1), attribute 15
    void home();                           // cursor (1,1)
    void move_cursor(int row, int column); // clamped into the grid
    int row() const { return m_row; }
    int column() const { return m_column > text_columns ? text_columns : m_column; }
    bool past_last_column() const { return m_column > text_columns; } // after a character in column 80
    int attribute() const { return m_attribute; }
    void set_attribute(int attribute) { m_attribute = attribute & 15; }

    // Paints code (code page 437) at the cursor in the attribute and moves one column on; a
    // character after one in column 80 goes to column 1 of the next row.
    void put_character(Page& page, PageText& text, std::uint8_t code);
    void new_line(); // column 1 of the next row, or of row 25 again

  private:
    int m_row = 1;
    int m_column = 1; // 81 means "past the last column": the next character goes to the next row
    int m_attribute = 15;
};

} // namespace drills
