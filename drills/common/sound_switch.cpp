/*
 * F1 flips the drill's own flag through a captured reference, then reports the new value; the
 * starting value is reported first.
 */
#include "drills/common/sound_switch.h"

#include "services/display.h"

namespace drills {

void toggle_sound(bool& sound_on)
{
    sound_on = !sound_on;
}

void install_sound_switch(Display& display, bool& sound_on)
{
    display.report_sound_switch(sound_on);
    display.on_function_key([&display, &sound_on] {
        toggle_sound(sound_on);
        display.report_sound_switch(sound_on);
    });
}

} // namespace drills
