// Whether a window manager will act on SDL's full-screen request for a window.
#pragma once

#include <SDL.h>

namespace drills {

// False on an X display without a window manager that follows the EWMH (a bare X session, a
// kiosk, Xvfb alone): there nobody acts on SDL's full-screen request, though SDL sizes the
// window's surface for the whole screen all the same. True everywhere else.
bool has_window_manager(SDL_Window* window);

} // namespace drills
