// Lettering from the 8 x 8 character font: texts drawn at an exact pixel position, for labels
// on drawings. Each character takes 8 pixels; pixels are only set, so the background shows
// between the strokes. A list form letters several labels in one call.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drills {

class Display;

// Letters text with its first cell's top-left corner at (x, y); returns the pen x after it
// (x + 8 per character). Bit 0 of each glyph row and the cell's first column stay unset.
int draw_font_text(Display& display, std::string_view text, int x, int y, int attribute);

// A label of a drawing at its own point; after lettering, x holds the pen x after the text.
struct FontLabel {
    std::string text;
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Letters each label at its point and writes the pen x back into it.
void draw_font_labels(Display& display, std::span<FontLabel> labels, int attribute);

} // namespace drills
