// The title banner of the Ohm's-law drill: the orange frame band, the three drawn formulas
// I = E/R, E = IR and R = E/I with their unit labels, and the framed work area.
#pragma once

namespace drills {
class Display;
}

namespace drills::quastor {

// Leaves the text attribute at 8 and the work area (35,85)-(605,315) blank.
void draw_title_banner(Display& display);

} // namespace drills::quastor
