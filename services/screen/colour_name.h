// Plain names of the 64 display colours, for reading a colour aloud (a screen reader's text
// reads a block of colour by its name).
#pragma once

#include <string>

namespace drills {

// "black", "grey", "white", a hue ("red", "orange", "brown", "yellow", "green", "cyan",
// "blue", "violet", "magenta", "pink"), "dark " or "light " before it where the colour is.
std::string colour_name(int colour_number);

} // namespace drills
