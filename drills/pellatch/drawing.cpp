// The pictures of the colour-code drill.
#include "drills/pellatch/drawing.h"

#include <string>

#include "drills/common/lettering.h"
#include "drills/pellatch/bank.h"
#include "services/display.h"

namespace drills::pellatch {

// Draws the resistor and the title panel by sending boxes, lines and path strings straight to the
// display. Coordinates are fixed, so later shapes cover earlier ones: body before bands, panel
// before swatches and figures. The three band arguments are screen attributes, one above the digit
// they stand for.
void draw_resistor(Display& display, int x, int y, int body, int band_1, int band_2, int band_3)
{
    constexpr int lead_attribute = 15;
    display.draw_line(x, y, x + 180, y + 20, body, LineShape::filled_box);
    display.draw_line(x - 1, y + 10, x - 40, y + 10, lead_attribute);
    display.draw_line(x + 181, y + 10, x + 220, y + 10, lead_attribute);
    display.draw_line(x + 15, y, x + 25, y + 20, band_1, LineShape::filled_box);
    display.draw_line(x + 45, y, x + 55, y + 20, band_2, LineShape::filled_box);
    display.draw_line(x + 75, y, x + 85, y + 20, band_3, LineShape::filled_box);
}

void draw_title_panel(Display& display)
{
    display.draw_line(5, 5, 634, 130, panel_attribute, LineShape::filled_box);
    display.draw_line(4, 4, 635, 131, outline_attribute, LineShape::box);

    // Ten swatches start at x = 20 and step by 63, so the last covers 587 to 612, inside the
    // panel's right edge at 634.
    constexpr int swatch_spacing = 63;
    for (int k = 1; k <= 10; ++k) {
        int x = 20 + swatch_spacing * (k - 1);
        display.draw_line(x, 40, x + 25, 65, k, LineShape::filled_box);
    }
    for (int k = 1; k <= 10; ++k) {
        // A point in the panel colour shows nothing; it only places the figure's pen.
        int x = 23 + swatch_spacing * (k - 1);
        display.plot_point(x, 30, panel_attribute);
        display.draw_path(std::string(swatch_scale) + std::string(swatch_strings[k - 1]));
    }

    // Attributes 5, 8 and 3 are digits 4, 7 and 2: 47 followed by two zeros, 4700 ohms.
    draw_resistor(display, 225, 80, sample_body_attribute, 5, 8, 3);
    display.draw_path(leader_lines);
    draw_font_text(display, label_line, 160, 120, outline_attribute);
}

} // namespace drills::pellatch
