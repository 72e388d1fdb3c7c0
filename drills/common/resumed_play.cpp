/*
 * Restores random, tune and sound-switch state from a resume state; when goes_on is false both
 * routines return early and change nothing.
 */
#include "drills/common/resumed_play.h"

#include "services/display.h"

namespace drills {

void take_up_play(Display& display, const ResumeState& state)
{
    if (!state.goes_on()) return;
    display.set_random_state(state.random);
    display.set_tune_state(state.tune);
}

void take_up_sound_switch(Display& display, const ResumeState& state, bool& sound_on)
{
    if (!state.goes_on()) return;
    sound_on = state.sound_on;
    display.report_sound_switch(sound_on);
}

} // namespace drills
