// Lettering from the 8 x 8 character font: texts drawn at an exact pixel position, for labels
// on drawings. Each character takes 8 pixels; pixels are only set, so the background shows
// between the strokes. Three list forms letter several labels in one call.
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

// As draw_font_labels, but a label among the first 13 whose text has exactly two characters
// is first moved 10 pixels to the right, which centres short values in their slots.
void draw_font_labels_shifted(Display& display, std::span<FontLabel> labels, int attribute);

// A row of items lettered one after another by one pen, with a gap after each item.
struct FontTextRow {
    std::int16_t x = 0; // the pen: where the next item starts
    std::int16_t y = 0;
    int gap = 0;          // added to the pen after each item
    bool numbers = false; // item k shows number_to_text(k) instead of its text; cleared after the row
};

// Letters items 0 … n − 1 along the row. With the numbers flag the gap becomes 18 at item 9
// and 16 from item 11 on (set before the item is drawn), so that two-digit numbers keep their
// spacing over evenly spaced ticks.
void draw_font_text_row(Display& display, std::span<const std::string_view> items, FontTextRow& row,
                        int attribute);

} // namespace drills
