// Runs one drill in the page and hands its end to the page.
#include "services/backends/web/web.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "services/backends/web/web_backend.h"

namespace drills {

namespace {

DrillOptions page_options(std::string_view drill_name)
{
    std::vector<std::string> ignored;
    DrillOptions options =
        parse_drill_query(drill_name, emscripten_run_script_string("location.search"), ignored);
    for (const std::string& name : ignored)
        emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "%s: the page takes no option '%s'; ignored",
                       std::string(drill_name).c_str(), name.c_str());
    return options;
}

} // namespace

// Nothing in the page ends a drill from outside (closing the tab just stops it), and the
// browser build catches no exceptions: a drill runs until it returns.
int run_on_web(std::string_view drill_name, void (*drill)(Display& display, const DrillOptions& options))
{
    DrillOptions options = page_options(drill_name);
    WebBackend backend;
    Display display(backend);
    drill(display, options);
    // The services present only before they wait; the drill's last screen comes after its last wait.
    backend.present(display.shown_frame());
    backend.set_caret(std::nullopt);
    backend.ended();
    return 0;
}

} // namespace drills
