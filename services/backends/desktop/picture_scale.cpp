/*
 * Works out once for each axis which one or two picture pixels a box pixel comes from and in what
 * mix. The constructor fills these tables for columns and rows, and scale reads them to draw a
 * rectangle of the box, first across, then down. reach searches the same tables the other way, so
 * a change in the picture can be redrawn on its own. The tables belong to one box size; another
 * size needs another object.
 */
#include "services/backends/desktop/picture_scale.h"

#include <algorithm>
#include <cmath>

#include "services/screen/screen.h"

namespace drills {

namespace {

// a blended with b by weight/256 (0-255), each byte on its own, two bytes at a time.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight)
{
    if (weight == 0 || a == b) return a;
    const std::uint32_t keep = std::uint32_t(256 - weight);
    const std::uint32_t take = std::uint32_t(weight);
    // Each byte has 16 bits to itself, and the sum is at most 255 * 256 = 65280, so nothing
    // carries into its neighbour. The odd bytes are shifted down first for the same room.
    std::uint32_t even = (((a & 0x00FF00FF) * keep + (b & 0x00FF00FF) * take) >> 8) & 0x00FF00FF;
    std::uint32_t odd = ((((a >> 8) & 0x00FF00FF) * keep + ((b >> 8) & 0x00FF00FF) * take) >> 8) & 0x00FF00FF;
    return even | odd << 8;
}

} // namespace

std::vector<PictureScale::Tap> PictureScale::taps(int picture_size, int box_size)
{
    std::vector<Tap> taps(std::size_t(std::max(box_size, 0)));
    // The whole factor: the largest that fits, but 2 where the box is less than twice the
    // picture, so that the linear step only shrinks there rather than blurring every edge.
    int factor = box_size % picture_size == 0   ? box_size / picture_size
                 : box_size >= 2 * picture_size ? box_size / picture_size
                 : box_size > picture_size      ? 2
                                                : 1;
    // A box of size 0 counts as a whole multiple and gives factor 0.
    factor = std::max(factor, 1);
    const int middle = picture_size * factor; // the size after the nearest-neighbour step
    for (int i = 0; i < box_size; ++i) {
        // Pixel centres are matched, hence the halves. For 640 in 960, factor is 2 and middle
        // 1280: box pixel 0 falls at 0.17, within picture pixel 0; box pixel 1 falls at 1.5 and
        // mixes picture pixels 0 and 1 with weight 128.
        double at = std::clamp((i + 0.5) * middle / box_size - 0.5, 0.0, double(middle - 1));
        int below = int(std::floor(at));
        int above = std::min(below + 1, middle - 1);
        Tap& tap = taps[std::size_t(i)];
        tap.first = below / factor;
        tap.second = above / factor;
        // Rounding can give 256, one past the range blend takes.
        tap.weight = std::min(int(std::lround((at - below) * 256)), 255);
        if (tap.first == tap.second) tap.weight = 0;
    }
    return taps;
}

PictureScale::PictureScale(int box_width, int box_height)
    : m_columns(taps(screen_width, box_width)), m_rows(taps(screen_height, box_height))
{
}

void PictureScale::scale(const std::uint32_t* picture, std::uint32_t* box, int pitch, BoxArea area) const
{
    const int x_end = std::min(area.x + area.width, box_width());
    const int y_end = std::min(area.y + area.height, box_height());
    const int x_begin = std::max(area.x, 0);
    const int y_begin = std::max(area.y, 0);
    if (x_begin >= x_end || y_begin >= y_end) return;
    const int width = x_end - x_begin;

    // Picture rows scaled across, two at a time: each serves the box rows that blend it.
    std::vector<std::uint32_t> across[2] = {std::vector<std::uint32_t>(std::size_t(width)),
                                            std::vector<std::uint32_t>(std::size_t(width))};
    int held[2] = {-1, -1};
    auto scaled_row = [&](int row) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == row) return across[k].data();
        // This keeps upper valid while lower is scaled: a second row not yet held is first + 1,
        // and the other row held then comes before first.
        int k = held[0] < held[1] ? 0 : 1; // rows come in order: replace the older one
        const std::uint32_t* source = picture + std::size_t(row) * screen_width;
        for (int x = 0; x < width; ++x) {
            const Tap& tap = m_columns[std::size_t(x_begin + x)];
            across[k][std::size_t(x)] = blend(source[tap.first], source[tap.second], tap.weight);
        }
        held[k] = row;
        return across[k].data();
    };

    for (int y = y_begin; y < y_end; ++y) {
        const Tap& tap = m_rows[std::size_t(y)];
        const std::uint32_t* upper = scaled_row(tap.first);
        const std::uint32_t* lower = tap.weight ? scaled_row(tap.second) : upper;
        std::uint32_t* out = box + std::size_t(y) * std::size_t(pitch) + x_begin;
        if (tap.weight == 0)
            std::copy(upper, upper + width, out);
        else
            for (int x = 0; x < width; ++x) out[x] = blend(upper[x], lower[x], tap.weight);
    }
}

BoxArea PictureScale::reach(int x, int y, int width, int height) const
{
    auto span = [](const std::vector<Tap>& taps, int begin, int end, int& from, int& size) {
        int first = -1;
        int last = -1;
        for (int i = 0; i < int(taps.size()); ++i) {
            const Tap& tap = taps[std::size_t(i)];
            // scale does not read a second pixel of weight 0. For 640 in 960, picture pixel 1
            // reaches box pixels 1 and 2.
            bool reached = (tap.first >= begin && tap.first < end) ||
                           (tap.weight > 0 && tap.second >= begin && tap.second < end);
            if (!reached) continue;
            if (first < 0) first = i;
            last = i;
        }
        // Where nothing is reached the size is 0, and scale returns at once.
        from = std::max(first, 0);
        size = first < 0 ? 0 : last - first + 1;
    };
    BoxArea area;
    span(m_columns, x, x + width, area.x, area.width);
    span(m_rows, y, y + height, area.y, area.height);
    return area;
}

} // namespace drills
