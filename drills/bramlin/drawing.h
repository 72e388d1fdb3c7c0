// The pictures of the parallel-circuit drill: the frame with its text panel, the first branch
// resistor, the wires with the battery, the current arrows, and the boxes that hide unused branches.
#pragma once

#include <span>
#include <string_view>

#include "drills/common/lettering.h"

namespace drills {
class Display;
}

namespace drills::bramlin {

// The resistor image: the saved rectangle that holds the first branch resistor.
inline constexpr int image_left = 211, image_top = 28, image_right = 226, image_bottom = 133;
// Where the image is stamped for resistor 1 (from the second problem on) and for resistors 2-4.
inline constexpr int stamp_y = 29;
inline constexpr int stamp_x[4] = {210, 320, 420, 520};

// The top and bottom wires from x 120 to 529 and the battery on the left lead.
inline constexpr std::string_view wiring =
    "TA0C8BM120,30NR409BU1NR409ND40BL1D40NL17BU1NL17NR17BD1NR17BD5NL7BD1NL7NR7BU1NR7ND36BL1D36NR409BD1R409";
// A filled current arrow from the pen: pointing right (turned by TA180 it points left), and down.
inline constexpr std::string_view arrow_right = "C0R26U4F5G5U4L26U2BR1BD1P0,0";
inline constexpr std::string_view arrow_down = "C0D18L3F5E5L3U18L3BR1BD1P0,0";

void draw_frame(Display& display);          // green band around the double-outlined text panel
void draw_first_resistor(Display& display); // three zigzags side by side from (218-220, 30)
void draw_wiring(Display& display);         // top and bottom wires and the battery
void draw_current_arrows(Display& display); // right along the top, down each branch, left along the bottom
void hide_branches(Display& display, int size);    // covers branches beyond size (2 or 3) and their wires
void clear_text_panel(Display& display, int left); // the panel's inside from x left to 606
void clear_circuit_area(Display& display);

// As draw_font_labels, but a label among the first 13 whose text has exactly two characters
// is first moved 10 pixels to the right, which centres short values in their slots.
void draw_font_labels_shifted(Display& display, std::span<FontLabel> labels, int attribute);

} // namespace drills::bramlin
