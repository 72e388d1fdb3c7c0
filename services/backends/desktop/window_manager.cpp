// Kept apart from the rest of the backend: Xlib's headers define names such as Display.
#include "services/backends/desktop/window_manager.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

#include <cstdlib>
#include <vector>

namespace drills {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

int ignore_x_error(::Display*, XErrorEvent*)
{
    return 0;
}

XErrorHandler handler_before_ours = nullptr;
Window watched_window = None; // the drill's own window, once it has one
bool watched_window_gone = false;

int pass_errors_of_a_gone_window(::Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    // Whatever request met it, a window or drawable that no longer exists and is the drill's
    // own means another client destroyed it: the drill ends as when its window is closed.
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && watched_window != None &&
        error->resourceid == watched_window) {
        watched_window_gone = true;
        return 0;
    }
    return handler_before_ours ? handler_before_ours(display, error) : 0;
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

void (*x_connection_lost)() = nullptr;

int end_on_lost_connection(::Display*)
{
    if (x_connection_lost) x_connection_lost();
    std::_Exit(1); // only where lost came back, which it must not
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

void let_pass_errors_of_a_gone_window()
{
    XErrorHandler previous = XSetErrorHandler(pass_errors_of_a_gone_window);
    if (previous != pass_errors_of_a_gone_window) handler_before_ours = previous;
}

void watch_for_window_gone(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched_window = info.info.x11.window;
    watched_window_gone = false;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool window_gone(const SDL_Event* event)
{
    if (event && event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x_event = event->syswm.msg->msg.x11.event;
        if (x_event.type == DestroyNotify && x_event.xdestroywindow.window == watched_window)
            watched_window_gone = true;
    }
    return watched_window_gone;
}

void on_x_connection_lost(SDL_Window* window, void (*lost)())
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    x_connection_lost = lost;
    XSetIOErrorHandler(end_on_lost_connection);
}

bool ask_window_manager_full_screen(SDL_Window* window, bool on)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* display = info.info.x11.display;
    Window x_window = info.info.x11.window;
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = x_window;
        event.xclient.message_type = state;
        event.xclient.format = 32;
        event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        event.xclient.data.l[1] = long(full_screen);
        event.xclient.data.l[3] = 1; // from an application
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display);
        return true;
    }
    // Hidden, the window's own list of states is what the window manager reads when it maps it:
    // the states SDL wrote there stay, apart from hidden, which mapping ends anyway.
    Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, x_window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left,
                           &data) == Success &&
        type == XA_ATOM && format == 32)
        for (unsigned long i = 0; i < count; ++i) {
            Atom atom = reinterpret_cast<Atom*>(data)[i];
            if (atom != hidden && atom != full_screen) states.push_back(atom);
        }
    if (data) XFree(data);
    if (on) states.push_back(full_screen);
    XChangeProperty(display, x_window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), int(states.size()));
    return true;
}

#else

bool has_window_manager(SDL_Window*)
{
    return true;
}

bool ask_window_manager_full_screen(SDL_Window*, bool)
{
    return false;
}

void let_pass_errors_of_a_gone_window() {}

void watch_for_window_gone(SDL_Window*) {}

bool window_gone(const SDL_Event*)
{
    return false;
}

void on_x_connection_lost(SDL_Window*, void (*)()) {}

#endif

} // namespace drills
