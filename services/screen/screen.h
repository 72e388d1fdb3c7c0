// Screen memory: pages of 640 x 350 attribute numbers, the 16-entry palette that maps
// attributes to the 64 display colours, and the conversion of a page to RGB pixels.
#pragma once

#include <array>
#include <cstdint>

namespace drills {

constexpr int screen_width = 640;
constexpr int screen_height = 350;
constexpr int text_rows = 25;
constexpr int text_columns = 80;
constexpr int cell_width = 8;
constexpr int cell_height = 14;

using Page = std::array<std::uint8_t, screen_width * screen_height>; // one attribute (0-15) a pixel
using Palette = std::array<std::uint8_t, 16>;                        // attribute -> colour number 0-63

constexpr Palette default_palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

constexpr bool on_screen(int x, int y)
{
    return x >= 0 && y >= 0 && x < screen_width && y < screen_height;
}
constexpr int pixel_index(int x, int y)
{
    return y * screen_width + x;
}

// 0xRRGGBB of a colour number: bits 0-2 add 0xAA of blue, green, red; bits 3-5 add 0x55 of each.
constexpr std::uint32_t colour_rgb(int colour_number)
{
    auto channel = [colour_number](int strong_bit, int weak_bit) -> std::uint32_t {
        return ((colour_number >> strong_bit) & 1) * 0xAA + ((colour_number >> weak_bit) & 1) * 0x55;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

// What a backend shows: the shown page seen through the palette in force.
struct Frame {
    const Page& page;
    const Palette& palette;
};

// Writes 640 * 350 * 4 bytes, R G B A in that order, A = 255.
void page_to_rgba(const Frame& frame, std::uint8_t* rgba);
// The same bytes without the processor's vector instructions (what other processors run).
void page_to_rgba_portable(const Frame& frame, std::uint8_t* rgba);
// Writes 640 * 350 * 3 bytes, R G B.
void page_to_rgb(const Frame& frame, std::uint8_t* rgb);

} // namespace drills
