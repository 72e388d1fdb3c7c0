// Runs a drill in a web page: the canvas, the keyboard and WebAudio of the page it was built
// into. A drill's page main is one call to run_on_web.
#pragma once

#include <string_view>

#include "services/display.h"
#include "services/options/drill_options.h"
#include "services/results/round.h"

namespace drills {

// Runs the drill, with the options of the page's URL query and the resume state the page holds
// (a state that is none of round, the drill's rules, is one console warning and a fresh start),
// to its end, then shows its last (cleared) screen and the page's line to start it again or go
// back to the list. Returns 0. The page's title names the drill.
int run_on_web(std::string_view drill_name, void (*drill)(Display& display, const DrillOptions& options),
               const RoundRules& round);

} // namespace drills
