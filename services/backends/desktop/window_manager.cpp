// Kept apart from the rest of the backend: Xlib's headers define names such as Display.
#include "services/backends/desktop/window_manager.h"

#include <SDL_syswm.h>

namespace drills {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

int ignore_x_error(::Display*, XErrorEvent*)
{
    return 0;
}

// The window that the property names on that window, or None.
Window named_window(::Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    Window named = None;
    int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                    &left, &data);
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

} // namespace

bool has_window_manager(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A running window manager names its check window on the root window, and that window
    // names itself; one that has gone leaves a name behind that no longer holds.
    ::Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Window named = named_window(display, DefaultRootWindow(display), check);
    if (named == None) return false;
    XSync(display, False);
    auto previous = XSetErrorHandler(ignore_x_error); // the named window may not exist
    bool running = named_window(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

#else

bool has_window_manager(SDL_Window*)
{
    return true;
}

#endif

} // namespace drills
