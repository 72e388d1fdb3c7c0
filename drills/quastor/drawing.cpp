#include "drills/quastor/drawing.h"

#include <array>
#include <string>
#include <string_view>

#include "drills/quastor/bank.h"
#include "services/display.h"

namespace drills::quastor {

namespace {

// Letter outlines 10 units high, from and back to the letter's lower-left corner.
constexpr std::string_view letter_e = "C15U10R10D2L8D2R6D2L6D2R8D2L10";
constexpr std::string_view letter_i = "C15U2R4U6L4U2R10D2L4D6R4D2L10";
constexpr std::string_view letter_r =
    "C15U10R9F1D4G1L3F4L2H4L2D4L2BU6BR2U2R6D2L6BL2BD6"; // ends with the hole

// The equals sign, then a fraction bar 23 units long, then up to the numerator's place.
constexpr std::string_view equals_over = "BR17BU5R5BD2L5BU1BR12NR23BR6BU3";
constexpr std::string_view equals_product = "BR17BU5R5BD2L5BU1BR11BD4";
constexpr std::string_view to_denominator = "BD16";

constexpr std::array<PlacedText, 3> unit_labels{{{5, 6, " AMPS."}, {5, 32, " VOLTS "}, {5, 60, " OHMS "}}};

constexpr int band_attribute = 5;
constexpr int frame_attribute = 8;

} // namespace

std::string formula_path(int k)
{
    std::string path = "S8";
    switch (k) {
    case 0: // I = E over R
        path.append(letter_i).append(equals_over).append(letter_e).append(to_denominator).append(letter_r);
        break;
    case 1: // E = I R
        path.append(letter_e).append(equals_product).append(letter_i).append("BR15").append(letter_r);
        break;
    default: // R = E over I
        path.append(letter_r).append(equals_over).append(letter_e).append(to_denominator).append(letter_i);
        break;
    }
    return path;
}

void draw_title_banner(Display& display)
{
    display.draw_line(4, 3, 635, 346, band_attribute, LineShape::box);
    display.draw_line(29, 99, 611, 321, band_attribute, LineShape::box);
    display.fill_area(5, 4, band_attribute, band_attribute);

    for (int k = 0; k < 3; ++k) {
        display.plot_point(formulas[k].x, formulas[k].y); // only sets the pen: the first stroke covers it
        display.draw_path(formula_path(k));
        display.draw_path(formulas[k].fill);
    }

    display.set_colour(text_attribute);
    for (const PlacedText& label : unit_labels) {
        display.move_cursor(label.row, label.column);
        display.print_text(label.text, LineEnd::line_end);
    }

    display.draw_line(30, 80, 610, 320, 0, LineShape::filled_box);
    display.draw_line(32, 82, 608, 318, frame_attribute, LineShape::box);
    display.draw_line(34, 84, 606, 316, frame_attribute, LineShape::box);
}

} // namespace drills::quastor
