// What a window manager does for the drill's window: whether there is one to act on a
// full-screen request, and the request itself, made the window manager's way.
#pragma once

#include <SDL.h>

namespace drills {

// False on an X display without a window manager that follows the EWMH (a bare X session, a
// kiosk, Xvfb alone): there nobody acts on SDL's full-screen request, though SDL sizes the
// window's surface for the whole screen all the same. True everywhere else.
bool has_window_manager(SDL_Window* window);

// Asks the X window manager for full screen or a window through _NET_WM_STATE: set on the
// window itself while it is hidden (so that it is mapped full screen at once), sent to the
// root window once it is shown. False where the window is not an X11 one.
bool ask_window_manager_full_screen(SDL_Window* window, bool on);

// Before SDL starts its video: X errors about a window that is already gone are let pass.
// SDL wakes its event wait with an event sent to its window over a second connection; one
// sent as the window is destroyed reaches the server after it, and the error comes back when
// SDL closes that connection, after it has put back the handler found at its start. Xlib's
// own handler would end the drill there with status 1. So are errors of a request on the
// drill's own window (see watch_for_window_gone) once another client has destroyed it. Every
// other X error still ends the drill.
void let_pass_errors_of_a_gone_window();

// From now on window_gone tells whether the X window of window has been destroyed by another
// client (a window manager's or session tool's close without asking). Turns SDL's system
// window events on, which carry the X server's notice of it.
void watch_for_window_gone(SDL_Window* window);

// Whether the watched window is gone, as the event (a system window event, or none) or an X
// error about it showed. Always false where the window is not an X11 one.
bool window_gone(const SDL_Event* event);

// From now on a lost connection to the X server (the server ended, the client killed, as
// xkill does) calls lost, which ends the process, in place of Xlib's message and exit status 1.
// Xlib allows no way back into the program from there: the connection is gone, and Xlib ends
// the process itself when lost returns. Nothing where the window is not an X11 one.
void on_x_connection_lost(SDL_Window* window, void (*lost)());

} // namespace drills
