// The calls only recorders need (which wait began, which key it took), beside the platform
// seam: a port implements Backend alone, and a backend that also records (the headless
// event log, say) implements Recorder too and offers itself through Backend::recorder().
// Every call does nothing unless overridden.
#pragma once

#include "services/events.h"

namespace drills {

class Recorder {
  public:
    virtual ~Recorder() = default;

    virtual void input_wait_started(WaitKind) {} // a key or line wait begins
    // A key wait or a line input took this key from the type-ahead: '\r' for Enter, '\b' for
    // Backspace, Caps Lock applied.
    virtual void key_taken(char) {}
};

} // namespace drills
