// The voltmeter's face and pointer.
#include "drills/halvane/meter.h"

#include "drills/common/lettering.h"
#include "drills/halvane/bank.h"
#include "drills/halvane/reading.h"
#include "services/display.h"
#include "services/text/number_text.h"

namespace drills::halvane {

namespace {

// A tick: a point at its top end in the current attribute, then a line straight down.
void draw_ticks(Display& display, int count, int first_x, int spacing, int top_y, std::string_view down)
{
    for (int i = 1; i <= count; ++i) {
        display.plot_point(first_x + spacing * (i - 1), top_y);
        display.draw_path(down);
    }
}

} // namespace

Block make_pointer_image(Display& display)
{
    display.draw_path(pointer_string);
    Block image = display.save_block(311, 165, 330, 250);
    display.put_block(311, 165, image, BlockMode::bit_xor);
    return image;
}

void put_pointer(Display& display, const Block& pointer_image, int pointer_pos)
{
    display.put_block(pointer_pos + 11, 84, pointer_image, BlockMode::bit_or);
}

void draw_meter_face(Display& display)
{
    // Upper scale, 0-50: long ticks every 10, middle ticks at the fives, short ticks every unit.
    display.draw_line(20, 90, 620, 90, face_attribute);
    draw_ticks(display, 6, 20, 120, 50, "D40");
    draw_ticks(display, 5, 80, 120, 65, "D25");
    draw_ticks(display, 50, 32, 12, 75, "D15");

    // Lower scale, 0-15: long ticks every unit, short ticks every fifth of a unit.
    display.draw_line(20, 165, 620, 165, face_attribute);
    draw_ticks(display, 16, 20, 40, 125, "D40");
    draw_ticks(display, 75, 20, 8, 150, "D15");

    FontTextRow upper{18, 38, 104, false};
    draw_font_text_row(display, upper_numbers, upper, lettering_attribute);

    std::array<std::string_view, lower_number_count> lower_numbers{}; // texts come from the numbers flag
    FontTextRow lower{8, 113, 24, true};
    draw_font_text_row(display, lower_numbers, lower, lettering_attribute);
}

void draw_font_text_row(Display& display, std::span<const std::string_view> items, FontTextRow& row,
                        int attribute)
{
    for (std::size_t k = 0; k < items.size(); ++k) {
        std::string text(items[k]);
        if (row.numbers) {
            text = number_to_text(double(k));
            if (k == 9) row.gap = 18;
            if (k > 10) row.gap = 16;
        }
        int pen = draw_font_text(display, text, row.x, row.y, attribute);
        row.x = static_cast<std::int16_t>(pen + row.gap);
    }
    row.numbers = false;
}

void draw_range_label(Display& display, float full_scale, int label_x)
{
    display.draw_line(230, 180, 400, 200, label_box_attribute, LineShape::filled_box);
    draw_font_text(display, range_label(full_scale), label_x, 187, label_attribute);
}

} // namespace drills::halvane
