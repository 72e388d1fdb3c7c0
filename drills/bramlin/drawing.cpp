// The pictures of the parallel-circuit drill, as draw strings and boxes.
#include "drills/bramlin/drawing.h"

#include <string>
#include <string_view>

#include "drills/bramlin/bank.h"
#include "services/display.h"

namespace drills::bramlin {
namespace {

// One stroke of the resistor: down, the zigzag between y 55 and 89, and down again.
constexpr std::string_view resistor_stroke = "C8D25M+3,+3M-8,+4M+8,+4M-8,+4M+8,+4M-8,+4M+8,+4M-3,+3D25";

// The arrows beside the branches are unevenly spaced, so their x values are listed, unlike the
// steps of 100 used along the wires.
constexpr int branch_arrow_x[4] = {197, 302, 407, 509};

void box(Display& display, int x1, int y1, int x2, int y2, int attribute, LineShape shape = LineShape::box)
{
    display.draw_line(x1, y1, x2, y2, attribute, shape);
}

} // namespace

// Both band-coloured boxes must stand before the fill, which starts just inside the outer one and
// stops at their colour; the inner box keeps it out of the text panel. The two line-coloured
// outlines then go inside that box.
void draw_frame(Display& display)
{
    box(display, 4, 3, 635, 346, band_attribute);
    box(display, 19, 140, 621, 321, band_attribute);
    display.fill_area(5, 4, band_attribute, band_attribute);
    box(display, 21, 142, 619, 319, line_attribute);
    box(display, 23, 144, 617, 317, line_attribute);
}

void draw_first_resistor(Display& display)
{
    std::string path;
    // The sideways moves of a stroke add up to zero, so it ends at the x where it began. Three
    // strokes one pixel apart make a thick line, reaching from x 213 to 223 and so within the
    // saved image's 211 to 226.
    for (std::string_view start : {"BM220,30", "BM219,30", "BM218,30"})
        path += std::string(start) + std::string(resistor_stroke);
    display.draw_path(path);
}

void draw_wiring(Display& display)
{
    // The string sets its own angle, colour and starting point, so it does not depend on what was
    // drawn before.
    display.draw_path(wiring);
}

// The arrow strings hold no starting point, so plot_point places the pen first. Each string is
// given its angle explicitly, so the half turn of a bottom arrow does not carry over to the next
// one.
void draw_current_arrows(Display& display)
{
    for (int i = 0; i < 4; ++i) {
        display.plot_point(155 + 100 * i, 20);
        display.draw_path("TA0" + std::string(arrow_right));
        display.plot_point(branch_arrow_x[i], 50);
        display.draw_path("TA0" + std::string(arrow_down));
        display.plot_point(182 + 100 * i, 120);
        display.draw_path("TA180" + std::string(arrow_right));
    }
}

// The middle box starts further right than the other two, which spares the name and value of the
// last branch kept: for size 2, R2's lettering at x 340 stays, between y 50 and 105. Size 4 needs
// no box.
void hide_branches(Display& display, int size)
{
    if (size == 2) {
        box(display, 330, 10, 610, 50, band_attribute, LineShape::filled_box);
        box(display, 370, 50, 610, 130, band_attribute, LineShape::filled_box);
        box(display, 330, 105, 380, 130, band_attribute, LineShape::filled_box);
    } else if (size == 3) {
        box(display, 430, 10, 610, 50, band_attribute, LineShape::filled_box);
        box(display, 480, 50, 610, 130, band_attribute, LineShape::filled_box);
        box(display, 430, 105, 490, 130, band_attribute, LineShape::filled_box);
    }
}

void clear_text_panel(Display& display, int left)
{
    // The box stays inside the inner outline (23,144 to 617,317), so the panel's border survives.
    box(display, left, 146, 606, 316, 0, LineShape::filled_box);
}

void clear_circuit_area(Display& display)
{
    // The area is painted in the band's colour, not 0. Its lower edge, y 140, is the band-coloured
    // top of the panel box, so the outlines from y 142 down are untouched.
    box(display, 5, 5, 630, 140, band_attribute, LineShape::filled_box);
}

void draw_font_labels_shifted(Display& display, std::span<FontLabel> labels, int attribute)
{
    constexpr std::size_t shifted_labels = 13;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        FontLabel& label = labels[k];
        // The move is written into the caller's label, so drawing the same labels again without
        // resetting x would shift them again. "IT" in slot 1 goes from 150 to 160, while "20" in
        // slot 14 stays at its point.
        if (k < shifted_labels && label.text.size() == 2) label.x = static_cast<std::int16_t>(label.x + 10);
    }
    draw_font_labels(display, labels, attribute);
}

} // namespace drills::bramlin
