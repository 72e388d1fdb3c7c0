#include "services/screen.h"

namespace drills {

namespace {
template <int channels> void convert(const Frame& frame, std::uint8_t* out)
{
    std::array<std::array<std::uint8_t, 4>, 16> lookup{};
    for (int attribute = 0; attribute < 16; ++attribute) {
        std::uint32_t rgb = colour_rgb(frame.palette[attribute] & 63);
        lookup[attribute] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
    }
    for (std::uint8_t attribute : frame.page) {
        const auto& colour = lookup[attribute & 15];
        for (int c = 0; c < channels; ++c)
            *out++ = colour[c];
    }
}
} // namespace

void page_to_rgba(const Frame& frame, std::uint8_t* rgba) { convert<4>(frame, rgba); }
void page_to_rgb(const Frame& frame, std::uint8_t* rgb) { convert<3>(frame, rgb); }

} // namespace drills
