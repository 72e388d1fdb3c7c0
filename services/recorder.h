// The calls only recorders need (which wait began, which key it took, which question was
// graded, how the session ended, and the words a screen reader says), beside the platform
// seam: a port implements Backend alone, and a backend that also records (the headless
// event log, say) implements Recorder too and offers itself through Backend::recorder().
// Every call does nothing unless overridden.
#pragma once

#include <string_view>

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
    // A drill graded a question, once, when its outcome is final (services/results/results.h).
    virtual void question_graded(const QuestionResult&) {}
    // Words for a screen reader, in UTF-8, never drawn: what the picture shows now (each time
    // it changes; empty when there is nothing to describe), something to say at once (a try's
    // outcome, the face's meaning; assertive for a wrong try), the entry line's text as typed so
    // far (at the start of a line input and at each change), and the drill's own sound switch
    // (when it is installed and each time it flips).
    virtual void picture_described(std::string_view) {}
    virtual void announced(std::string_view, bool /*assertive*/) {}
    virtual void entry_changed(std::string_view) {}
    virtual void sound_switch_changed(bool /*on*/) {}
    // The run around the drill ended; the last call.
    virtual void session_ended(const SessionRecord&) {}
};

} // namespace drills
