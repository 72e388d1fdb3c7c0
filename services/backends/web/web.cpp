// Runs one drill in the page and hands its end to the page.
#include "services/backends/web/web.h"

#include "services/backends/web/web_backend.h"

namespace drills {

// Nothing in the page ends a drill from outside (closing the tab just stops it), and the
// browser build catches no exceptions: a drill runs until it returns.
int run_on_web(std::string_view, void (*drill)(Display& display))
{
    WebBackend backend;
    Display display(backend);
    drill(display);
    // The services present only before they wait; the drill's last screen comes after its last wait.
    backend.present(display.shown_frame());
    backend.set_caret(std::nullopt);
    backend.ended();
    return 0;
}

} // namespace drills
