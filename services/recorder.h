// The calls only recorders need (which wait began, which key it took, which question was
// graded, how the session ended), beside the platform
// seam: a port implements Backend alone, and a backend that also records (the headless
// event log, say) implements Recorder too and offers itself through Backend::recorder().
// Every call does nothing unless overridden.
#pragma once

#include "services/events.h"

namespace drills {

struct QuestionResult;
struct SessionRecord;

class Recorder {
  public:
    virtual ~Recorder() = default;

    // A key or line wait begins, taking these keys.
    virtual void input_wait_started(WaitKind, const WaitKeys&) {}
    // A key wait or a line input took this key from the type-ahead: '\r' for Enter, '\b' for
    // Backspace, Caps Lock applied.
    virtual void key_taken(char) {}
    // A drill graded a question, once, when its outcome is final (services/results.h).
    virtual void question_graded(const QuestionResult&) {}
    // The run around the drill ended; the last call.
    virtual void session_ended(const SessionRecord&) {}
};

} // namespace drills
