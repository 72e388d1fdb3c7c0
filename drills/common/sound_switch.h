// The F1 sound switch of the drills that have one. The flag belongs to the drill; these
// routines only flip it and make F1 flip it, so the drill reads it wherever a sound obeys it.
#pragma once

namespace drills {

class Display;

void toggle_sound(bool& sound_on); // sound_on becomes its opposite; nothing is shown or heard
// From now on F1 runs toggle_sound on this flag at any step, waits and tunes included, and is
// never delivered as a key. The switch's state goes to the display's recorders now and at each
// flip (a page shows it on its keypad). The flag must outlive the drill's use of the display.
void install_sound_switch(Display& display, bool& sound_on);

} // namespace drills
