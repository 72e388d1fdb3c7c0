// What a resume state carries besides the deck and the answers, taken up by a drill once its
// title screen has passed, so that its screens and sound go on as they would have: the random
// generator's state, the tune settings, and the drill's sound switch where it has one. A state
// from before any graded question carries none of them: the drill keeps its own seeding and
// the settings of its start.
#pragma once

#include "services/results/round.h"

namespace drills {

class Display;

void take_up_play(Display& display, const ResumeState& state);
void take_up_sound_switch(Display& display, const ResumeState& state, bool& sound_on); // F1's flag

} // namespace drills
