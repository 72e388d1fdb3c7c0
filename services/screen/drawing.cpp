// Raster operations on one page: Bresenham lines and boxes, a span flood fill, ellipse
// outlines and arcs, and saved blocks. Depends only on the page layout of screen.h.
#include "services/screen/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace drills {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

void fill_span(Page& page, int y, int x1, int x2, int attribute)
{
    if (y < 0 || y >= screen_height) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, screen_width - 1);
    if (x1 > x2) return;
    std::memset(page.data() + pixel_index(x1, y), attribute, static_cast<std::size_t>(x2 - x1 + 1));
}

// The mask repeats every 16 pixels from the left end; only the part on the page is walked.
void styled_horizontal_line(Page& page, int x1, int x2, int y, int attribute, std::uint16_t style)
{
    if (y < 0 || y >= screen_height) return;
    if (x1 > x2) std::swap(x1, x2);
    const int first = std::max(x1, 0);
    const int last = std::min(x2, screen_width - 1);
    for (int x = first; x <= last; ++x) {
        const auto bit = 15 - static_cast<int>((static_cast<long long>(x) - x1) % 16);
        if ((style >> bit) & 1) page[pixel_index(x, y)] = static_cast<std::uint8_t>(attribute);
    }
}

// Bresenham from (x1, y1) to (x2, y2), both ends included; pixels off the page are skipped.
void bresenham(Page& page, int x1, int y1, int x2, int y2, int attribute)
{
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = -std::llabs(static_cast<long long>(y2) - y1);
    const int step_x = x1 < x2 ? 1 : -1;
    const int step_y = y1 < y2 ? 1 : -1;
    long long error = dx + dy;
    long long x = x1;
    long long y = y1;
    for (;;) {
        if (x >= 0 && y >= 0 && x < screen_width && y < screen_height)
            page[pixel_index(static_cast<int>(x), static_cast<int>(y))] =
                static_cast<std::uint8_t>(attribute);
        if (x == x2 && y == y2) break;
        const long long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y += step_y;
        }
    }
}

// Clips the segment to a margin around the page (Liang-Barsky) so that a line between far-off
// points costs no more than one across the screen. The margin keeps the rounding of the clipped
// ends away from the visible pixels, which are then those of the unclipped Bresenham line except
// for rare one-pixel differences of the rounded end.
void line(Page& page, int x1, int y1, int x2, int y2, int attribute)
{
    constexpr int margin = 4;
    constexpr int limit = 4 * screen_width;
    auto far_off = [](int value) { return std::llabs(static_cast<long long>(value)) > limit; };
    const bool far = far_off(x1) || far_off(x2) || far_off(y1) || far_off(y2);
    if (!far) {
        bresenham(page, x1, y1, x2, y2, attribute);
        return;
    }
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    double t_low = 0;
    double t_high = 1;
    auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0)
            t_low = std::max(t_low, t);
        else
            t_high = std::min(t_high, t);
        return t_low <= t_high;
    };
    const double left = x1 + double{margin};
    const double right = screen_width - 1 + double{margin} - x1;
    const double top = y1 + double{margin};
    const double bottom = screen_height - 1 + double{margin} - y1;
    if (!clip(-dx, left) || !clip(dx, right) || !clip(-dy, top) || !clip(dy, bottom)) return;
    bresenham(page, static_cast<int>(std::lround(x1 + t_low * dx)),
              static_cast<int>(std::lround(y1 + t_low * dy)), static_cast<int>(std::lround(x1 + t_high * dx)),
              static_cast<int>(std::lround(y1 + t_high * dy)), attribute);
}

// The pixels of one quarter of an ellipse with radii rx, ry, as offsets (x, y) >= 0 from the
// centre, ordered from the end of the horizontal axis (x = rx, y = 0) to the end of the vertical
// one. Where the curve is steep, one pixel per row; where it is flat, one per column; the two
// runs meet at the 45-degree point, so the outline is 8-connected and a 4-connected fill
// cannot leak through it.
std::vector<std::pair<int, int>> quarter_ellipse(double rx, double ry)
{
    if (rx <= 0 || ry <= 0) return {{0, 0}};
    std::vector<std::pair<int, int>> points;
    const double diagonal = std::sqrt(rx * rx + ry * ry);
    const int turn_x = static_cast<int>(std::lround(rx * rx / diagonal));
    const int turn_y = static_cast<int>(std::lround(ry * ry / diagonal));
    for (int y = 0; y <= turn_y; ++y) {
        const double ratio = std::min(1.0, y / ry);
        points.emplace_back(static_cast<int>(std::lround(rx * std::sqrt(1 - ratio * ratio))), y);
    }
    for (int x = turn_x; x >= 0; --x) {
        const double ratio = std::min(1.0, x / rx);
        const std::pair<int, int> point{x, static_cast<int>(std::lround(ry * std::sqrt(1 - ratio * ratio)))};
        if (point != points.back()) points.push_back(point);
    }
    return points;
}

// The angle of an outline offset, counter-clockwise from 3 o'clock with y up, in [0, 2 pi),
// measured on the ellipse's own parameter so that the arc ends fall where cos and sin put them.
double outline_angle(int offset_x, int offset_y_up, double rx, double ry)
{
    const double angle = std::atan2(ry > 0 ? offset_y_up / ry : 0, rx > 0 ? offset_x / rx : 0);
    return angle < 0 ? angle + two_pi : angle;
}

// The first border pixel at or after `from` in a row, or `to` + 1 when there is none up to `to`.
int next_border(const std::uint8_t* line, int from, int to, std::uint8_t border)
{
    if (from > to) return from;
    const void* found = std::memchr(line + from, border, static_cast<std::size_t>(to - from + 1));
    return found ? static_cast<int>(static_cast<const std::uint8_t*>(found) - line) : to + 1;
}

} // namespace

void set_pixel(Page& page, int x, int y, int attribute)
{
    if (on_screen(x, y)) page[pixel_index(x, y)] = static_cast<std::uint8_t>(attribute);
}

void draw_line(Page& page, int x1, int y1, int x2, int y2, int attribute, LineShape shape,
               std::optional<std::uint16_t> style)
{
    switch (shape) {
    case LineShape::line:
        if (style && y1 == y2)
            styled_horizontal_line(page, x1, x2, y1, attribute, *style);
        else
            line(page, x1, y1, x2, y2, attribute);
        break;
    case LineShape::box:
        line(page, x1, y1, x2, y1, attribute);
        line(page, x1, y2, x2, y2, attribute);
        line(page, x1, y1, x1, y2, attribute);
        line(page, x2, y1, x2, y2, attribute);
        break;
    case LineShape::filled_box:
        if (y1 > y2) std::swap(y1, y2);
        if (x1 > x2) std::swap(x1, x2);
        for (int y = std::max(y1, 0); y <= std::min(y2, screen_height - 1); ++y)
            fill_span(page, y, x1, x2, attribute);
        break;
    }
}

// Scanline fill: each popped seed grows into the whole horizontal run of non-border pixels
// around it, and the runs above and below that touch it are pushed as new seeds. A separate
// mark per pixel tells what is done, because the region may already hold the fill attribute.
// The runs are found with memchr, so an open area costs little more than writing it.
void fill_area(Page& page, int x, int y, int fill, int border)
{
    const auto border_byte = static_cast<std::uint8_t>(border);
    if (!on_screen(x, y) || page[pixel_index(x, y)] == border_byte) return;
    std::vector<std::uint8_t> done(page.size(), 0);
    std::vector<std::pair<int, int>> seeds;
    seeds.reserve(4 * screen_height);
    seeds.emplace_back(x, y);

    auto push_runs = [&](int row, int left, int right) {
        if (row < 0 || row >= screen_height) return;
        const std::uint8_t* line = page.data() + pixel_index(0, row);
        const std::uint8_t* marks = done.data() + pixel_index(0, row);
        int column = left;
        while (column <= right) {
            while (column <= right && line[column] == border_byte) ++column;
            if (column > right) break;
            if (!marks[column]) seeds.emplace_back(column, row);
            column = next_border(line, column, right, border_byte);
        }
    };

    while (!seeds.empty()) {
        const auto [seed_x, seed_y] = seeds.back();
        seeds.pop_back();
        const int row_start = pixel_index(0, seed_y);
        if (done[row_start + seed_x]) continue;
        std::uint8_t* line = page.data() + row_start;
        int left = seed_x;
        while (left > 0 && line[left - 1] != border_byte) --left;
        const int right = next_border(line, seed_x, screen_width - 1, border_byte) - 1;
        const auto length = static_cast<std::size_t>(right - left + 1);
        std::memset(line + left, fill, length);
        std::memset(done.data() + row_start + left, 1, length);
        push_runs(seed_y - 1, left, right);
        push_runs(seed_y + 1, left, right);
    }
}

// A negative angle draws a radius line from the centre to that end of the arc, and the arc
// uses its magnitude; angles beyond a full turn are held at a full turn.
void draw_circle(Page& page, int centre_x, int centre_y, int radius, int attribute, double start_angle,
                 double end_angle, double aspect)
{
    if (radius < 0 || !std::isfinite(start_angle) || !std::isfinite(end_angle)) return;
    if (!(aspect > 0) || !std::isfinite(aspect)) return;
    radius = std::min(radius, 4 * screen_width);
    const double rx = aspect < 1 ? radius : radius / aspect;
    const double ry = aspect < 1 ? radius * aspect : radius;
    const long long reach = radius + 1;
    if (centre_x + reach < 0 || centre_x - reach >= screen_width || centre_y + reach < 0 ||
        centre_y - reach >= screen_height)
        return; // nothing of it, radius lines included, can reach the page

    const bool start_spoke = start_angle < 0;
    const bool end_spoke = end_angle < 0;
    const double start = std::min(std::abs(start_angle), two_pi);
    const double end = std::min(std::abs(end_angle), two_pi);
    const bool full = (start == 0 && end == two_pi) || (start == two_pi && end == 0) || end - start >= two_pi;

    auto in_arc = [&](double angle) {
        if (full) return true;
        if (start <= end) return (angle >= start && angle <= end) || (end == two_pi && angle == 0);
        return angle >= start || angle <= end;
    };
    auto arc_end = [&](double angle) {
        return std::pair<int, int>{centre_x + static_cast<int>(std::lround(rx * std::cos(angle))),
                                   centre_y - static_cast<int>(std::lround(ry * std::sin(angle)))};
    };

    for (const auto& [offset_x, offset_y] : quarter_ellipse(rx, ry)) {
        for (const int sign_x : {1, -1}) {
            for (const int sign_y : {1, -1}) {
                const int dx = sign_x * offset_x;
                const int dy_up = sign_y * offset_y;
                if (in_arc(outline_angle(dx, dy_up, rx, ry)))
                    set_pixel(page, centre_x + dx, centre_y - dy_up, attribute);
            }
        }
    }
    if (full) return;
    // The ends themselves, so that an arc always reaches the points its angles name.
    const auto [start_x, start_y] = arc_end(start);
    const auto [end_x, end_y] = arc_end(end);
    set_pixel(page, start_x, start_y, attribute);
    set_pixel(page, end_x, end_y, attribute);
    if (start_spoke) line(page, centre_x, centre_y, start_x, start_y, attribute);
    if (end_spoke) line(page, centre_x, centre_y, end_x, end_y, attribute);
}

// The block holds the part of the rectangle that lies on the page.
Block save_block(const Page& page, int x1, int y1, int x2, int y2)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, screen_width - 1);
    y2 = std::min(y2, screen_height - 1);
    Block block;
    if (x1 > x2 || y1 > y2) return block;
    block.width = x2 - x1 + 1;
    block.height = y2 - y1 + 1;
    block.pixels.resize(static_cast<std::size_t>(block.width) * block.height);
    for (int row = 0; row < block.height; ++row)
        std::memcpy(block.pixels.data() + static_cast<std::size_t>(row) * block.width,
                    page.data() + pixel_index(x1, y1 + row), static_cast<std::size_t>(block.width));
    return block;
}

void put_block(Page& page, int x, int y, const Block& block, BlockMode mode)
{
    if (block.width <= 0 || block.height <= 0 ||
        block.pixels.size() < static_cast<std::size_t>(block.width) * block.height)
        return;
    if (x >= screen_width || y >= screen_height || static_cast<long long>(x) + block.width <= 0 ||
        static_cast<long long>(y) + block.height <= 0)
        return;
    const int first_column = std::max(0, -x);
    const int last_column = std::min(block.width - 1, screen_width - 1 - x);
    const int first_row = std::max(0, -y);
    const int last_row = std::min(block.height - 1, screen_height - 1 - y);
    for (int row = first_row; row <= last_row; ++row) {
        const std::uint8_t* source = block.pixels.data() + static_cast<std::size_t>(row) * block.width;
        std::uint8_t* target = page.data() + pixel_index(0, y + row);
        for (int column = first_column; column <= last_column; ++column) {
            std::uint8_t& pixel = target[x + column];
            switch (mode) {
            case BlockMode::copy: pixel = source[column]; break;
            case BlockMode::bit_or: pixel |= source[column]; break;
            case BlockMode::bit_xor: pixel ^= source[column]; break;
            }
        }
    }
}

} // namespace drills
