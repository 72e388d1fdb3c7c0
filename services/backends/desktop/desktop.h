// Runs a drill on the desktop: a full-screen window titled with the drill's name, the keyboard
// and the speaker. A drill's main is one call to run_on_desktop.
#pragma once

#include <string_view>

#include "services/display.h"

namespace drills {

// Returns the program's exit status: 0 when the drill ends or the window is closed (or
// SIGINT, SIGTERM, the desktop's quit), 1 with one line on stderr when no window can open.
int run_on_desktop(std::string_view drill_name, void (*drill)(Display& display));

} // namespace drills
