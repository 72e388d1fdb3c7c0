// The seam between the display services and a platform. A backend moves finished frames
// out, key events in, and tones out to a speaker; it never decides what a key, a pixel or
// a note means. The contract is written out in services/backends/BACKENDS.md.
#pragma once

#include <limits>
#include <optional>
#include <string>

#include "services/events.h"
#include "services/recorder.h"
#include "services/screen/screen.h"

namespace drills {

// Thrown out of a wait to end the drill at once: the window was closed, a signal came, or
// a scripted run used up its keys or its time. The program ends cleanly with `why`.
struct StopRun {
    std::string why;
};

// Where a line input waits for its next character: the text cell (row 1-25, column 1-80)
// and the entry's text attribute. A backend may show a caret there.
struct Caret {
    int row = 1;
    int column = 1;
    int attribute = 15;
    bool operator==(const Caret&) const = default;
};

constexpr double forever = std::numeric_limits<double>::infinity();

class Backend {
  public:
    virtual ~Backend() = default;

    virtual void present(const Frame& frame) = 0; // show this picture; called only when it changed
    // Block until an event or until now() reaches deadline (nullopt then). May throw StopRun.
    virtual std::optional<KeyEvent> wait_event(double deadline, WaitKind why) = 0;
    virtual double now() = 0;                       // monotonic seconds
    virtual double seconds_since_midnight() = 0;    // local time of day
    virtual void queue_tone(const Tone& tone) = 0;  // sounds after everything queued before it
    virtual double sound_pending() = 0;             // seconds of queued sound not yet played
    virtual bool host_caps_lock() { return false; } // the host's Caps Lock when the drill starts
    // A line input's caret moved to this cell, or (nullopt) the line input ended. A caret is
    // drawn over the presented frame, never into it; a backend without one ignores this.
    virtual void set_caret(std::optional<Caret>) {}
    // Where the services report what only recorders need; a backend that records returns itself.
    virtual Recorder& recorder()
    {
        static Recorder none;
        return none;
    }
};

} // namespace drills
