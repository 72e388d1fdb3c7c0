// Opens the desktop, runs one drill on it, and turns every way of leaving into an exit status.
#include "services/backends/desktop/desktop.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "services/backends/desktop/desktop_backend.h"

namespace drills {

int run_on_desktop(std::string_view drill_name, int argc, char** argv,
                   void (*drill)(Display& display, const DrillOptions& options))
{
    std::string name(drill_name);
    std::vector<std::string_view> arguments(argv + (argc > 0), argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::printf("usage: %s [options]\n%s", name.c_str(), drill_options_usage(name).c_str());
        return 0;
    }
    DrillOptions options;
    try {
        options = parse_drill_arguments(name, arguments);
    } catch (const DrillOptionError& error) {
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", name.c_str(), error.what(),
                     name.c_str());
        return 2;
    }
    try {
        DesktopBackend backend(name);
        Display display(backend);
        drill(display, options);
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
