// Runs a drill on the desktop: a full-screen window titled with the drill's menu name, the
// keyboard and the speaker. A drill's main is one call to run_on_desktop.
#pragma once

#include <string_view>

#include "services/display.h"
#include "services/options/drill_options.h"
#include "services/results/round.h"

namespace drills {

// Takes the drill's options from the command line (argv as main has it) and runs the drill
// (with --resume STATE, going on with the round of the drill's rules, round, from that state);
// with --results FILE each graded question is appended to FILE under the student's name
// (--student NAME, else the account's), a row that cannot be written shown at once on stderr
// and in the window's title, and at the end the summary of the questions graded (if any)
// goes to stdout as "NAME: 9 questions, ..." (with the rows saved and lost, if any was),
// followed by the command that goes on with the round ("NAME: to go on with this round: NAME
// --resume 'STATE'").
// Returns the program's exit status: 0 when the drill ends or the window is closed or
// destroyed (or SIGINT, SIGTERM, SIGHUP, the desktop's quit), 1 with one line on stderr when
// no window can open or a result could not be written, 2 with one line on stderr for
// options the drill does not take, a resume state that is none of its round or a results
// file it cannot write (before any window opens), or a results file whose first write fails.
int run_on_desktop(std::string_view drill_name, int argc, char** argv,
                   void (*drill)(Display& display, const DrillOptions& options), const RoundRules& round);

} // namespace drills
