/*
 * Names a display colour from its RGB value: near-grey colours by brightness alone, the others by
 * hue band, then adjusted to brown, dark or light by the strongest and weakest channels.
 */
#include "services/screen/colour_name.h"

#include <algorithm>
#include <cmath>

#include "services/screen/screen.h"

namespace drills {

std::string colour_name(int colour_number)
{
    std::uint32_t rgb = colour_rgb(colour_number & 63);
    double red = (rgb >> 16 & 0xFF) / 255.0, green = (rgb >> 8 & 0xFF) / 255.0, blue = (rgb & 0xFF) / 255.0;
    double high = std::max({red, green, blue}), low = std::min({red, green, blue});
    double chroma = high - low;
    // Greys leave first, since the hue below divides by chroma, which is zero when all channels
    // are equal.
    if (chroma < 0.01)
        return high < 0.01 ? "black" : high < 0.5 ? "dark grey" : high < 0.9 ? "grey" : "white";

    // Hue in degrees, as in HSV.
    double hue = high == red     ? 60 * std::fmod((green - blue) / chroma + 6, 6)
                 : high == green ? 60 * ((blue - red) / chroma + 2)
                                 : 60 * ((red - green) / chroma + 4);
    // Red sits at both ends because hue wraps round at 360.
    std::string name = hue < 15    ? "red"
                       : hue < 45  ? "orange"
                       : hue < 75  ? "yellow"
                       : hue < 165 ? "green"
                       : hue < 195 ? "cyan"
                       : hue < 255 ? "blue"
                       : hue < 285 ? "violet"
                       : hue < 320 ? "magenta"
                       : hue < 335 ? "pink"
                                   : "red";
    // Must precede the dark test, so that an orange below 0.5 is still brown, not "dark orange".
    if (name == "orange" && high < 0.9) return "brown"; // a dark orange is brown
    if (high < 0.5) return "dark " + name;
    if (low > 0.3 && high > 0.9) return "light " + name;
    return name;
}

} // namespace drills
