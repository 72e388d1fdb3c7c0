/*
 * Sets palette entries one by one, so a later entry for the same attribute wins.
 */
#include "drills/common/palette.h"

#include "services/display.h"

namespace drills {

void set_palette_entries(Display& display, std::span<const PaletteEntry> entries)
{
    for (const PaletteEntry& entry : entries) display.set_palette(entry.attribute, entry.colour_number);
}

} // namespace drills
