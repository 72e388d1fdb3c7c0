// A drill's palette: the attributes it maps to colours of its own at start-up, set in the
// order listed.
#pragma once

#include <span>

namespace drills {

class Display;

struct PaletteEntry {
    int attribute;
    int colour_number; // 0-63
};

void set_palette_entries(Display& display, std::span<const PaletteEntry> entries);

} // namespace drills
