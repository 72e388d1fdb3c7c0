// The draw-string interpreter: U D L R E F G H moves with counts, M absolute and relative,
// the B and N prefixes, C colour, P flood, TA rotation and S scale.
#pragma once

#include <string_view>

#include "services/screen/screen.h"

namespace drills {

// What carries over from one draw string to the next. x, y are the graphics position.
struct PathState {
    int x = screen_width / 2;
    int y = screen_height / 2;
    int attribute = 15; // draw attribute; `C` sets it
    int scale = 4;      // `S`: a unit is scale / 4 pixels
    int angle = 0;      // `TA`: degrees counter-clockwise
};

// Runs the commands on the page. Direction moves and M with a sign before x are offsets in
// units: turned by the TA angle (counter-clockwise as seen on the screen), then scale / 4 pixels
// a unit, rounded to the nearest pixel with halves away from zero. M x,y without that sign is a
// point in pixels. Blanks and ';' are ignored, letters may be lower case. A malformed string
// never crashes and never draws outside the page: what cannot be read is skipped, and the pen
// stays within 16-bit coordinates.
void draw_path(Page& page, PathState& state, std::string_view commands);

} // namespace drills
