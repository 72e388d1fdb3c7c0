// Opens the desktop, runs one drill on it, and turns every way of leaving into an exit status.
#include "services/backends/desktop/desktop.h"

#include <cstdio>
#include <exception>
#include <string>

#include "services/backends/desktop/desktop_backend.h"

namespace drills {

int run_on_desktop(std::string_view drill_name, void (*drill)(Display& display))
{
    std::string name(drill_name);
    try {
        DesktopBackend backend(name);
        Display display(backend);
        drill(display);
    } catch (const StopRun&) {
        return 0;
    } catch (const WindowError& error) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", name.c_str(), error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        return 1;
    }
    return 0;
}

} // namespace drills
