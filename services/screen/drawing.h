// Raster operations on one page: lines, boxes, flood fill, points, circles and arcs, and
// blocks. Every operation clips to the page; nothing is ever written outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/screen/screen.h"

namespace drills {

enum class LineShape { line, box, filled_box };
enum class BlockMode { copy, bit_or, bit_xor };

struct Block {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height attributes, row by row
};

void set_pixel(Page& page, int x, int y, int attribute);
// Endpoints included. A style applies to horizontal lines: drawn from the left end whatever
// the argument order, a pixel is set only where its mask bit is 1 (bit 15 for the leftmost,
// then one bit lower per pixel, repeating every 16 pixels).
void draw_line(Page& page, int x1, int y1, int x2, int y2, int attribute, LineShape shape,
               std::optional<std::uint16_t> style = std::nullopt);
// Fills the 4-connected region of pixels that are not `border`, starting at (x, y); pixels of
// the fill attribute inside it do not stop it. Nothing when (x, y) is the border or off the page.
void fill_area(Page& page, int x, int y, int fill, int border);
// A circle or arc. aspect < 1: radius is horizontal, vertical radius = radius * aspect;
// aspect >= 1: radius is vertical, horizontal radius = radius / aspect. Angles in radians,
// counter-clockwise from 3 o'clock with y up; the arc runs from start to end, through 0
// when start > end. A full circle is start 0, end 2 pi. A negative angle stands for its
// magnitude and also draws the radius line to that end. The outline is 8-connected, so a fill
// inside cannot leak out. Nothing for a negative radius or an aspect that is not above 0.
void draw_circle(Page& page, int centre_x, int centre_y, int radius, int attribute, double start_angle,
                 double end_angle, double aspect);
Block save_block(const Page& page, int x1, int y1, int x2, int y2); // the part of the rectangle on the page
// Top left corner at (x, y); or and exclusive or combine attribute numbers bit by bit.
void put_block(Page& page, int x, int y, const Block& block, BlockMode mode);

} // namespace drills
