// The pictures of the colour-code drill: the title panel with its numbered colour swatches,
// sample resistor and band labels, and a resistor with three bands.
#pragma once

namespace drills {
class Display;
}

namespace drills::pellatch {

// A resistor body from (x, y) to (x + 180, y + 20) with leads left and right and three bands.
void draw_resistor(Display& display, int x, int y, int body, int band_1, int band_2, int band_3);

// The panel across rows 1-9 that stays for the whole run.
void draw_title_panel(Display& display);

} // namespace drills::pellatch
