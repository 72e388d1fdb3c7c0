// Runs one drill in the page and hands its end (or its failure) to the page.
#include "services/backends/web/web.h"

#include <exception>
#include <string>

#include "services/backends/web/web_backend.h"

namespace drills {

int run_on_web(std::string_view drill_name, void (*drill)(Display& display))
{
    WebBackend backend;
    Display display(backend);
    std::string failure;
    try {
        drill(display);
    } catch (const StopRun&) {
    } catch (const std::exception& error) {
        failure = std::string(drill_name) + " stopped: " + error.what();
    }
    // The services present only before they wait; the drill's last screen comes after its last wait.
    backend.present(display.shown_frame());
    backend.set_caret(std::nullopt);
    backend.ended(failure);
    return 0;
}

} // namespace drills
