#include "services/screen.h"

#include <cstring>

namespace drills {

void page_to_rgba(const Frame& frame, std::uint8_t* rgba)
{
    // One 32-bit word a pixel, in memory order R G B A whatever the machine's byte order.
    std::uint32_t lookup[16];
    for (int attribute = 0; attribute < 16; ++attribute) {
        std::uint32_t rgb = colour_rgb(frame.palette[attribute] & 63);
        std::uint8_t bytes[4] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
        std::memcpy(&lookup[attribute], bytes, 4);
    }
    for (std::uint8_t attribute : frame.page) {
        std::memcpy(rgba, &lookup[attribute & 15], 4);
        rgba += 4;
    }
}

void page_to_rgb(const Frame& frame, std::uint8_t* rgb)
{
    for (std::uint8_t attribute : frame.page) {
        std::uint32_t colour = colour_rgb(frame.palette[attribute & 15] & 63);
        *rgb++ = std::uint8_t(colour >> 16);
        *rgb++ = std::uint8_t(colour >> 8);
        *rgb++ = std::uint8_t(colour);
    }
}

} // namespace drills
