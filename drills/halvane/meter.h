// The voltmeter's face and pointer: a 0-50 scale above a 0-15 scale, both 600 pixels long
// from x 20 to x 620, and a pointer image whose tip sits at x = 20 + p for p = 0 … 600.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "services/screen/drawing.h"

namespace drills {
class Display;
}

namespace drills::halvane {

// Draws the arrow and its shaft at the screen centre of the drawn page, saves the block
// (311,165)-(330,250) around them and removes them again. The graphics position must be the
// centre (320,175), as after open_screen.
Block make_pointer_image(Display& display);

// Puts the pointer over the face, combined by or: its tip at (20 + pointer_pos, 94), its shaft
// down to y 169 across the lower scale.
void put_pointer(Display& display, const Block& pointer_image, int pointer_pos);

// The two scales with their ticks and lettered numbers. Ticks use the current attribute.
void draw_meter_face(Display& display);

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

// The white box (230,180)-(400,200) with the range's label lettered in it from label_x.
void draw_range_label(Display& display, float full_scale, int label_x);

} // namespace drills::halvane
