// Lettering from the 8 x 8 character font, one styled horizontal line per glyph row.
#include "drills/common/lettering.h"

#include "services/display.h"

namespace drills {

int draw_font_text(Display& display, std::string_view text, int x, int y, int attribute)
{
    for (char character : text) {
        int code = static_cast<unsigned char>(character);
        for (int row = 0; row < 8; ++row) {
            // The line runs over the cell's eight columns; its mask bit 15 falls on column x and
            // is always 0, glyph bits 7 … 1 fall on columns x + 1 … x + 7, bit 0 falls off the end.
            auto style = static_cast<std::uint16_t>(Display::font_glyph_row(code, row) * 128);
            display.draw_line(x + 7, y + row, x, y + row, attribute, LineShape::line, style);
        }
        x += 8;
    }
    return x;
}

void draw_font_labels(Display& display, std::span<FontLabel> labels, int attribute)
{
    for (FontLabel& label : labels)
        label.x = static_cast<std::int16_t>(draw_font_text(display, label.text, label.x, label.y, attribute));
}

} // namespace drills
