// The pictures of the series-circuit drill.
#include "drills/vodrick/drawing.h"

#include "drills/common/lettering.h"
#include "services/display.h"

namespace drills::vodrick {

void draw_equation_list(Display& display)
{
    for (const EquationEntry& entry : equations) {
        display.move_cursor(entry.row, entry.column);
        display.set_colour(number_attribute);
        // No line end here, so the equation's text follows its number on the same row.
        display.print_text(entry.number);
        display.set_colour(text_attribute);
        display.print_text(entry.text, LineEnd::line_end);
    }
}

void draw_circuit_panel(Display& display)
{
    display.draw_line(circuit_panel.x1, circuit_panel.y1, circuit_panel.x2, circuit_panel.y2, panel_attribute,
                      LineShape::filled_box);
}

void draw_circuit_loop(Display& display)
{
    display.draw_path(circuit_path);
    display.draw_circle(ammeter_x, ammeter_y, ammeter_radius, wire_attribute);
}

void draw_meter(Display& display, Meter meter, std::string_view reading)
{
    // The enum value is the index into the table, so both must keep the same order.
    const MeterDrawing& drawing = meters[meter];
    if (!drawing.leads_after_circle) display.draw_path(drawing.leads);
    display.draw_circle(drawing.circle_x, drawing.circle_y, drawing.radius, meter_attribute);
    if (drawing.leads_after_circle) display.draw_path(drawing.leads);
    draw_font_text(display, reading, drawing.reading_x, drawing.reading_y, meter_attribute);
}

namespace {

void erase_r2(Display& display)
{
    // The box spans y 55 to 110 and so covers the zigzag, which runs from 61 to 99, and both R2
    // labels, lettered at y 70 and 82.
    display.draw_line(r2_open_box.x1, r2_open_box.y1, r2_open_box.x2, r2_open_box.y2, panel_attribute,
                      LineShape::filled_box);
}

} // namespace

// Call this after the labels are lettered: the open and battery faults wipe the R2 labels too, and
// labels drawn later would reappear over the gap.
void draw_fault(Display& display, Fault fault)
{
    switch (fault) {
    case Fault::none: return;
    // The wire leaves the right side at y 55 and rejoins it at 105, just above and below the
    // zigzag.
    case Fault::r2_shorted: display.draw_path(r2_shorted_path); return;
    case Fault::r2_open: erase_r2(display); return;
    case Fault::r2_and_r3_shorted: display.draw_path(r2_and_r3_shorted_path); return;
    case Fault::r2_battery:
        // The second battery's path begins inside the erased box, so erasing after it would wipe
        // most of it.
        erase_r2(display);
        display.draw_path(r2_battery_path);
        draw_font_text(display, r2_battery_label, r2_battery_label_point.x, r2_battery_label_point.y,
                       label_attribute);
        return;
    }
}

} // namespace drills::vodrick
